#include "finch/FinG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinState.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/FinSwipe.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "runtime/Exception.h"
#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"

namespace finch {

runtime::Ref<input::gamepad::FinGamepadManager> FinG::gamepads;
runtime::Ref<input::keyboard::FinKeyboard> FinG::keys;
runtime::Ref<system::frontEnds::SoundFrontEnd> FinG::sound;
runtime::Ref<input::mouse::FinMouse> FinG::mouse;
std::vector<runtime::Ref<input::FinSwipe>> FinG::swipes;

heron::display::Stage* FinG::get_stage() { return heron::Lib::get_current()->stage; }

FinState* FinG::get_state() {
    FinGame* g = game.get();
    return g ? g->_state.get() : nullptr;
}

runtime::Ref<util::FinSave> FinG::save = runtime::make<util::FinSave>();
runtime::Ref<system::frontEnds::PluginFrontEnd> FinG::plugins;

void FinG::warn_(const std::string& text, const wren::utils::PosInfos& position) {
    log->advanced(runtime::Value(text), system::debug::log::LogStyle::WARNING.get(), true, position);
}

void FinG::warnOnce_(const std::string& text, const wren::utils::PosInfos& position) {
    static std::set<std::string> logged;
    if (logged.insert(text).second) warn_(text, position);
}

void FinG::takeDown_() {
    if (FinGame* g = game.get()) {
        if (const runtime::Ref<FinState> state = std::move(g->_state)) state->destroy();
    }
    if (const runtime::Ref<system::frontEnds::SoundFrontEnd> front = std::move(sound)) front->destroy(true);
    camera = nullptr;
    if (cameras) {
        // The cameras listed as the take-down begins, the last first, each once: a listener of the
        // removal may add another, which would keep a walk until the list is empty going for good.
        const std::vector<runtime::Ref<FinCamera>> listed = cameras->list;
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            auto& list = cameras->list;
            if (*it && std::find(list.begin(), list.end(), *it) != list.end()) cameras->remove(*it);
        }
        std::erase_if(cameras->list, [](const runtime::Ref<FinCamera>& camera) { return !camera; });
    }
    if (bitmap) bitmap->reset();
}

void FinG::takeDownAtExit_() {
    static const bool registered = std::atexit([] { takeDown_(); }) == 0;
    (void)registered;
}

void FinG::init(FinGame* newGame, int32_t newWidth, int32_t newHeight) {
    if (!newGame) runtime::throwNullReference();
    takeDownAtExit_();
    game = newGame;
    width = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{newWidth}), INT32_MAX));
    height = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{newHeight}), INT32_MAX));
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    heron::display::Stage* stage = get_stage();
    scaleMode->onMeasure(stage ? stage->stageWidth : 0, stage ? stage->stageHeight : 0);
    keys = runtime::Ref<input::keyboard::FinKeyboard>(inputs->addInput(runtime::make<input::keyboard::FinKeyboard>()));
    set_mouse(runtime::Ref<input::mouse::FinMouse>(inputs->addInput(runtime::make<input::mouse::FinMouse>(newGame->_inputContainer))));
    gamepads = runtime::Ref<input::gamepad::FinGamepadManager>(inputs->addInput(runtime::make<input::gamepad::FinGamepadManager>()));
    initSave();
    plugins = runtime::make<system::frontEnds::PluginFrontEnd>();
    vcr = runtime::make<system::frontEnds::VCRFrontEnd>();
    sound = runtime::make<system::frontEnds::SoundFrontEnd>();
}

void FinG::initSave() {
    if (util::save::indexOf(save->status, util::finSaveStatusEnum()) == util::save::BOUND) return;
    std::optional<std::string> file;
    wren::app::Application* application = nullptr;
    if (heron::display::Stage* stage = get_stage()) application = stage->application.get();
    if (!application) application = wren::app::Application::current;
    if (application) {
        if (auto it = application->meta.find("file"); it != application->meta.end()) file = it->second;
    }
    // Only a slot that bound has data to merge into: the merge would refuse one that did not, and
    // say again why, after the store told it where it found the file.
    if (save->bind(util::FinSave::validate(file)) && save->isEmpty())
        save->mergeDataFrom(std::string("finch"), std::nullopt, false, false);
}

void FinG::initRenderMethod() {
    std::string type;
    if (heron::display::Stage* stage = get_stage()) {
        wren::ui::Window* window = stage->window.get();
        if (window && window->context) type = window->context->type;
    }
    renderMethod = type == "opengl" || type == "opengles" || type == "webgl" ? FinRenderMethod::DRAW_TILES
                                                                             : FinRenderMethod::BLITTING;
    renderBlit = renderMethod == FinRenderMethod::BLITTING;
    renderTile = renderMethod == FinRenderMethod::DRAW_TILES;
    FinObject::defaultPixelPerfectPosition = renderBlit;
}

void FinG::reset() {
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    if (sound) sound->destroy(true);
    elapsed = 0;
    timeScale = 1.0;
    animationTimeScale = 1.0;
    maxElapsed = 0.1;
    autoPause = true;
    fixedTimestep = true;
    worldBounds->set(-10, -10, width + 20.0, height + 20.0);  // the sizes are statics written by name
    worldDivisions = 6;
}

int32_t FinG::set_updateFramerate(int32_t value) {
    if (value == 0) {
        warn_("FinG.updateFramerate: 0 is refused, the update framerate stays " + std::to_string(updateFramerate) + ".",
              wren::utils::PosInfos("finch.FinG", "set_updateFramerate"));
        return value;
    }
    if (value < drawFramerate) {
        warn_(std::string("FinG.framerate: the game's framerate shouldn't be smaller than the display framerate,") +
                  " since it can stop your game from updating.",
              wren::utils::PosInfos("finch.FinG", "set_updateFramerate"));
    }
    updateFramerate = value;
    if (FinGame* g = game.get()) {
        g->_stepMS = std::abs(1000.0 / value);
        g->_stepSeconds = g->_stepMS / 1000;
        if (g->_stepMS > g->_maxAccumulation) g->_maxAccumulation = g->_stepMS;
    }
    return value;
}

int32_t FinG::set_drawFramerate(int32_t value) {
    if (value == 0) {
        warn_("FinG.drawFramerate: 0 is refused, the draw framerate stays " + std::to_string(drawFramerate) + ".",
              wren::utils::PosInfos("finch.FinG", "set_drawFramerate"));
        return value;
    }
    if (value > updateFramerate) {
        warn_(std::string("FinG.drawFramerate: the update framerate shouldn't be smaller than the draw framerate,") +
                  " since it can stop your game from updating.",
              wren::utils::PosInfos("finch.FinG", "set_drawFramerate"));
    }
    drawFramerate = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{value}), INT32_MAX));
    if (FinGame* g = game.get()) {
        if (g->stage) g->stage->set_frameRate(drawFramerate);
        g->_maxAccumulation = 2000.0 / drawFramerate - 1;
        if (g->_stepMS > g->_maxAccumulation) g->_maxAccumulation = g->_stepMS;
    }
    return value;
}

bool FinG::set_fullscreen(bool value) {
    if (heron::display::Stage* stage = get_stage()) stage->set_displayState(value ? 0 : 2);
    return value;
}

input::mouse::FinMouse* FinG::set_mouse(const runtime::Ref<input::mouse::FinMouse>& value) {
    if (!mouse) {
        mouse = runtime::Ref<input::mouse::FinMouse>(inputs->addUniqueType(value));
    } else if (value != mouse) {
        if (input::mouse::FinMouse* replaced = inputs->replace(mouse.get(), value, true)) mouse = runtime::Ref<input::mouse::FinMouse>(replaced);
    }
    return mouse.get();
}

void FinG::switchState(const runtime::Value& nextState) {
    runtime::Ref<FinState> current(get_state());
    if (!current) return;
    runtime::Weak<FinState> remembered(current);
    current->startOutro([remembered, nextState] {
        FinState* now = get_state();
        if (now && now == remembered.get()) {
            if (FinGame* g = game.get()) g->_nextState = nextState;
        } else {
            warn_("`onOutroComplete` was called after the state was switched. This will be ignored",
                  wren::utils::PosInfos("finch.FinG", "switchState"));
        }
    });
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinG, "finch.FinG", runtime::Object) {
    using finch::FinG;
    using runtime::Args;
    using runtime::Value;
    c.staticField("autoPause", &FinG::autoPause);
    c.staticField("gamepads", &FinG::gamepads);
    c.staticField("keys", &FinG::keys);
    c.staticField("sound", &FinG::sound);
    c.staticField(
        "mouse", [] { return Value(FinG::mouse); },
        [](const Value& v) {
            if (auto m = v.as<finch::input::mouse::FinMouse>()) FinG::set_mouse(m);
        });
    c.staticField("swipes", &FinG::swipes);
    c.staticField("fixedTimestep", &FinG::fixedTimestep);
    c.staticField("timeScale", &FinG::timeScale);
    c.staticField("animationTimeScale", &FinG::animationTimeScale);
    c.staticField(
        "updateFramerate", [] { return Value(FinG::updateFramerate); },
        [](const Value& v) { FinG::set_updateFramerate(v.toInt32()); });
    c.staticField(
        "drawFramerate", [] { return Value(FinG::drawFramerate); },
        [](const Value& v) { FinG::set_drawFramerate(v.toInt32()); });
    c.staticField("elapsed", &FinG::elapsed);
    c.staticField("maxElapsed", &FinG::maxElapsed);
    c.staticField("worldDivisions", &FinG::worldDivisions);
    c.staticField("width", &FinG::width);
    c.staticField("height", &FinG::height);
    c.staticField("initialWidth", &FinG::initialWidth);
    c.staticField("initialHeight", &FinG::initialHeight);
    c.staticField("renderMethod", [] {
        return FinG::renderMethod
                   ? Value(finch::finRenderMethodEnum().singleton(static_cast<int32_t>(*FinG::renderMethod)))
                   : Value();
    });
    c.staticField("renderBlit", &FinG::renderBlit);
    c.staticField("renderTile", &FinG::renderTile);
    c.staticField("worldBounds", &FinG::worldBounds);
    c.staticField("game", [] { return Value(FinG::game.get()); });
    c.staticField("random", &FinG::random);
    c.staticField("scaleMode", &FinG::scaleMode);
    c.staticField("inputs", [] { return Value(FinG::inputs); });
    c.staticField("log", [] { return Value(FinG::log); });
    c.staticField("signals", [] { return Value(FinG::signals); });
    c.staticField("assets", [] { return Value(FinG::assets); });
    c.staticField("save", &FinG::save);
    c.staticField("plugins", &FinG::plugins);
    c.staticField("debugger", [] { return Value(FinG::debugger); });
    c.staticField("vcr", &FinG::vcr);
    c.staticField("cameras", [] { return Value(FinG::cameras); });
    c.staticField("camera", &FinG::camera);
    c.staticField("stage", [] { return Value(FinG::get_stage()); });
    c.staticField("state", [] { return Value(FinG::get_state()); });
    c.staticMethod("init", 3, [](Args a) {
        FinG::init(runtime::arg<finch::FinGame*>(a, 0), runtime::arg<int32_t>(a, 1), runtime::arg<int32_t>(a, 2));
        return Value();
    });
    c.staticMethod("initRenderMethod", &FinG::initRenderMethod);
    c.staticMethod("initSave", &FinG::initSave);
    c.staticMethod("reset", &FinG::reset);
    c.staticMethod("set_updateFramerate", &FinG::set_updateFramerate);
    c.staticMethod("set_drawFramerate", &FinG::set_drawFramerate);
    c.staticMethod("set_fullscreen", &FinG::set_fullscreen);
    c.staticMethod("switchState", 1, [](Args a) {
        FinG::switchState(runtime::arg<Value>(a, 0));
        return Value();
    });
}
