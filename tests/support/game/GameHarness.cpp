#include "game/GameHarness.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ApplicationMain.h"
#include "Eventually.h"
#include "FinInputs.h"
#include "NativeEntryCall.h"
#include "TinyPng.h"
#include "finch/FinG.h"
#include "finch/FinCamera.h"
#include "finch/FinGame.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/FinState.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinSave.h"
#include "finch/input/keyboard/FinKey.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/Application.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/utils/_internal/Lib.h"
#include "native/events/EventManagers.h"
#include "source/Ctrl.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Event.h"
#include "wren/ui/Window.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace testsupport {

namespace {
namespace game_harness_detail {

using CFFI = wren::_internal::backend::native::NativeCFFI;

decltype(CFFI::wren_window_context_flip) savedFlip = nullptr;

// The SDL key of a framework key code.
SDL_Keycode sdlKey(int32_t finKey) {
    using finch::input::keyboard::FinKey;
    if (finKey >= FinKey::A && finKey <= FinKey::Z) return finKey + ('a' - 'A');
    if (finKey >= FinKey::ZERO && finKey <= FinKey::NINE) return finKey;
    switch (finKey) {
        case FinKey::LEFT: return SDLK_LEFT;
        case FinKey::RIGHT: return SDLK_RIGHT;
        case FinKey::UP: return SDLK_UP;
        case FinKey::DOWN: return SDLK_DOWN;
        case FinKey::ESCAPE: return SDLK_ESCAPE;
        case FinKey::SPACE: return SDLK_SPACE;
        case FinKey::ENTER: return SDLK_RETURN;
        default: throw std::invalid_argument("GameHarness: no SDL key for key code " + std::to_string(finKey));
    }
}

void push(SDL_Event& event) {
    if (SDL_PushEvent(&event) != 1) throw std::runtime_error(std::string("GameHarness: SDL_PushEvent: ") + SDL_GetError());
}

}  // namespace game_harness_detail
}  // namespace

// As in a fresh process: the game's controls unbound.
static void forgetControls() {
    Ctrl::actions = nullptr;
    for (Ctrl::Action* action : {&Ctrl::moveLeft, &Ctrl::moveRight, &Ctrl::aimUp, &Ctrl::aimDown, &Ctrl::jump,
                                 &Ctrl::chargeStart, &Ctrl::charging, &Ctrl::fire, &Ctrl::menu})
        *action = nullptr;
}

struct GameHarness::Pads {
    std::vector<SDL_Joystick*> open;
    ~Pads() {
        for (SDL_Joystick* joystick : open) {
            if (!joystick) continue;
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
            }
        }
    }
};

GameHarness::GameHarness() : pads_(std::make_unique<Pads>()) {
    using namespace game_harness_detail;
    if (running_) throw std::logic_error("GameHarness: one at a time");
    running_ = this;
    heron::Lib::current_ = nullptr;
    heron::utils::_internal::Lib::application = nullptr;
    heron::desktop::NativeApplication::__nativeApplication = nullptr;
    CFFI::__init();
    clock_ = 0;
    heron::Lib::timer_ = &GameHarness::readClock;
    savedFlip = CFFI::wren_window_context_flip;
    CFFI::wren_window_context_flip = &GameHarness::flipAndReadBack;
    // Set again after each game start or reset, which draws a fresh seed, before the first state
    // is made.
    onReset_ = runtime::Value(runtime::DynamicFunction([](runtime::Args) {
        finch::FinG::random->initialSeed = kSeed;
        finch::FinG::random->internalSeed = kSeed;
        return runtime::Value();
    }));
    finch::FinG::signals->postGameReset->add(*onReset_.asFunction());
    savedSave_ = finch::FinG::save;
    finch::FinG::save = runtime::make<finch::util::FinSave>();
    dropInputManagers();
    forgetControls();
}

GameHarness::~GameHarness() {
    using namespace game_harness_detail;
    finch::FinG::signals->postGameReset->remove(*onReset_.asFunction());
    // The game registered its own keyboard, mouse, gamepad and action managers.
    dropInputManagers();
    forgetControls();
    finch::FinG::save = savedSave_;
    pads_.reset();
    if (app_) {
        // The application keeps its modules as plain pointers: each stage leaves before its window.
        for (const auto& window : app_->__windows) {
            if (auto* stage = dynamic_cast<heron::display::Stage*>(window->stage.get())) app_->removeModule(stage);
        }
    }
    heron::desktop::NativeApplication::__nativeApplication = nullptr;
    shownWindow_ = runtime::Value();
    app_ = nullptr;
    heron::utils::_internal::Lib::application = nullptr;
    native::events::clearManagers();
    CFFI::wren_window_context_flip = savedFlip;
    heron::Lib::timer_ = nullptr;
    heron::Lib::current_ = nullptr;
    heron::display::Sprite::__constructor = nullptr;
    heron::display::DisplayObject::__initStage = nullptr;
    running_ = nullptr;
}

bool GameHarness::start(int timeLimitSeconds, const std::vector<std::string>& arguments, const std::string& root) {
    open(arguments, root);
    // The asset libraries load on worker threads: the wait is bounded by time, not frames, and by
    // time that a busy machine does not shorten.
    return eventually(
        [this] {
            finch::FinGame* made = game();
            return made && made->_state;
        },
        [this] { frames(1); }, std::chrono::seconds(timeLimitSeconds), std::chrono::milliseconds(1));
}

void GameHarness::open(const std::vector<std::string>& arguments, const std::string& root) {
    runtime::Value config = runtime::Value::object();
    config.setField("rootPath", root.empty() ? std::string(QUOBBLER_GAME_BIN) : root);
    app_ = ApplicationMain::build_(config, arguments);
    // Each frame ends the native loop once its render has begun; the loop's end is not the
    // program's, so the exit it announces goes no further.
    app_->onExit->add(
        [this](int32_t) {
            if (!closing_) app_->onExit->cancel();
        },
        false, 1000000);
    shownWindow_ = runtime::Value(runtime::Ref<wren::ui::Window>(app_->__window));
}

void GameHarness::switchTo(const runtime::Value& maker) {
    finch::FinG::switchState(maker);
    frames(1);
}

void GameHarness::advanceClock() {
    if (clockHeld_) return;
    finch::FinGame* running = game();
    if (!running || !running->stage) {
        clock_ += 17;
        return;
    }
    // Just past one step's worth in the game's accumulator: one step, and the remainder carried
    // stays under a millisecond, so the clock keeps to the steps' own time.
    // The game's clock fields may have been written by name with anything: no step is then due,
    // and the sum wraps as the game's own clock arithmetic does.
    const double missing = running->_stepMS - running->_accumulator;
    const int32_t delta = missing > 0 && missing < 1e6 ? static_cast<int32_t>(std::ceil(missing)) : 0;
    clock_ = running->_startTime + running->_total + delta;
}

void GameHarness::frames(int count) {
    for (int i = 0; i < count; ++i) {
        advanceClock();
        // The frame ends once its render has begun, or, when it will not render the window
        // (closed, or out of the application's list), after its update, last of all. Both ends are
        // registered for this frame alone and taken out after it: a write by name before the frame
        // (to a list's listeners, or to its flags, which can make every registration one-shot)
        // would otherwise leave the frame, and the loop, without an end. Each captures the harness
        // alone, which a listener holds without allocating: what a frame allocates is the game's.
        const runtime::Ref<wren::ui::Window> shown = shownWindow_.as<wren::ui::Window>();
        runtime::Ref<wren::app::_Event_wren_graphics_RenderContext_Void> renders;
        if (shown) renders = shown->onRender;
        const runtime::Ref<wren::app::_Event_Int_Void> updates = app_->onUpdate;
        const wren::app::_Event_wren_graphics_RenderContext_Void::Listener endAtRender =
            [this](const runtime::Ref<wren::graphics::RenderContext>&) {
                game_harness_detail::CFFI::wren_application_quit(app_->__backend->handle);
            };
        const wren::app::_Event_Int_Void::Listener endWithoutRender = [this](int32_t) {
            const runtime::Ref<wren::ui::Window> showing = shownWindow_.as<wren::ui::Window>();
            const auto& windows = app_->__windows;
            if (!showing || !showing->context || std::find(windows.begin(), windows.end(), showing) == windows.end()) {
                game_harness_detail::CFFI::wren_application_quit(app_->__backend->handle);
            }
        };
        if (renders) renders->add(endAtRender, true, 1000000);
        if (updates) updates->add(endWithoutRender, true, INT32_MIN);
        app_->exec();
        if (renders) renders->remove(endAtRender);
        if (updates) updates->remove(endWithoutRender);
        ++stepped_;
    }
}

void GameHarness::seconds(double time) { frames(static_cast<int>(std::lround(time * 60))); }

wren::ui::Window& GameHarness::window() const { return *app_->__window; }

heron::display::Stage* GameHarness::stage() const {
    // A closed window has left the application, and its stage went with it.
    wren::ui::Window* shown = app_ ? app_->__window : nullptr;
    return shown ? dynamic_cast<heron::display::Stage*>(shown->stage.get()) : nullptr;
}

finch::FinGame* GameHarness::game() const { return finch::FinG::game.get(); }

void GameHarness::pushKey(int32_t finKey, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = static_cast<Uint32>(window().id);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = game_harness_detail::sdlKey(finKey);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    game_harness_detail::push(e);
}

void GameHarness::keyDown(int32_t finKey) { pushKey(finKey, true); }
void GameHarness::keyUp(int32_t finKey) { pushKey(finKey, false); }

void GameHarness::windowKey(int32_t windowKeyCode, int32_t modifiers) {
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = static_cast<Uint32>(window().id);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = windowKeyCode;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(windowKeyCode);
        e.key.keysym.mod = static_cast<Uint16>(modifiers);
        game_harness_detail::push(e);
    }
}

bool GameHarness::typeText(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = static_cast<Uint32>(window().id);
    if (text.size() >= sizeof e.text.text) throw std::invalid_argument("GameHarness: text too long for one event");
    std::copy(text.begin(), text.end(), e.text.text);
    return SDL_PushEvent(&e) == 1;
}

void GameHarness::mouseWheel(int32_t notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = static_cast<Uint32>(window().id);
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    game_harness_detail::push(e);
}

void GameHarness::mouseMove(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = static_cast<Uint32>(window().id);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - mouseX_;
    e.motion.yrel = y - mouseY_;
    mouseX_ = x;
    mouseY_ = y;
    game_harness_detail::push(e);
}

void GameHarness::pushMouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = static_cast<Uint32>(window().id);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = mouseX_;
    e.button.y = mouseY_;
    game_harness_detail::push(e);
}

void GameHarness::mouseDown() { pushMouseButton(true); }

void GameHarness::focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = static_cast<Uint32>(window().id);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    game_harness_detail::push(e);
}
void GameHarness::mouseUp() { pushMouseButton(false); }

void GameHarness::closeWindow() {
    closing_ = true;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = static_cast<Uint32>(window().id);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    game_harness_detail::push(e);
    frames(1);
    closing_ = false;
}

int GameHarness::connectPad(const std::string& name) {
    // SDL drops the input of pads while no window of the program has the keyboard focus, and the
    // offscreen window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis in SDL's controller order: the controller mapping follows them.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) throw std::runtime_error(std::string("GameHarness: virtual pad: ") + SDL_GetError());
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) throw std::runtime_error(std::string("GameHarness: virtual pad: ") + SDL_GetError());
    pads_->open.push_back(joystick);
    const int pad = static_cast<int>(pads_->open.size()) - 1;
    // A trigger's axis rests at its low end.
    padAxis(pad, PAD_LEFT_TRIGGER, 0);
    padAxis(pad, PAD_RIGHT_TRIGGER, 0);
    return pad;
}

void GameHarness::disconnectPad(int pad) {
    SDL_Joystick*& joystick = pads_->open.at(static_cast<size_t>(pad));
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void GameHarness::padButton(int pad, PadButton button, bool down) {
    if (SDL_JoystickSetVirtualButton(pads_->open.at(static_cast<size_t>(pad)), button, down ? SDL_PRESSED : SDL_RELEASED) != 0)
        throw std::runtime_error(std::string("GameHarness: pad button: ") + SDL_GetError());
}

void GameHarness::padAxis(int pad, PadAxis axis, double value) {
    const bool trigger = axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER;
    const double raw = trigger ? -32768.0 + value * 65535.0 : value * 32767.0;
    if (SDL_JoystickSetVirtualAxis(pads_->open.at(static_cast<size_t>(pad)), axis,
                                   static_cast<Sint16>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, raw))))) != 0)
        throw std::runtime_error(std::string("GameHarness: pad axis: ") + SDL_GetError());
}

void GameHarness::flipAndReadBack(const runtime::Value& handle) {
    GameHarness* self = running_;
    if (self && self->readBack_ && self->app_ && self->app_->__window &&
        handle == self->app_->__window->__backend->handle) {
        self->picturePending_ = true;
        ++self->presented_;
    }
    game_harness_detail::savedFlip(handle);
}

void GameHarness::readPicture() const {
    using game_harness_detail::CFFI;
    if (!picturePending_) return;
    picturePending_ = false;
    // Once the window has closed there is no context to read from; the last picture read stays.
    if (!app_ || !app_->__window) return;
    // The whole window, whatever its size: a window of another shape than the game's shows what
    // lies around the game's picture too.
    const wren::ui::Window& window = *app_->__window;
    const auto width = static_cast<int32_t>(std::lround(window.__width * window.__scale));
    const auto height = static_cast<int32_t>(std::lround(window.__height * window.__scale));
    if (width <= 0 || height <= 0) return;
    if (!picture_ || width != pictureWidth_ || height != pictureHeight_) {
        picture_ = wren::utils::ArrayBufferView::_new(width * height * 4, wren::utils::ArrayBufferView::UInt8);
        pictureWidth_ = width;
        pictureHeight_ = height;
    }
    // Between frames a test may have drawn into an offscreen target: the presented picture is the
    // window's own framebuffer, and the binding is put back for the renderer, which tracks it.
    constexpr int32_t kFramebuffer = 0x8D40, kFramebufferBinding = 0x8CA6;
    const int32_t bound = CFFI::wren_gl_get_integer(kFramebufferBinding);
    if (bound != 0) CFFI::wren_gl_bind_framebuffer(kFramebuffer, 0);
    nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(0, 0, width, height, 0x1908, 0x1401,
                                                  wren::utils::DataPointer::fromArrayBufferView(picture_).toFloat());
    if (bound != 0) CFFI::wren_gl_bind_framebuffer(kFramebuffer, bound);
}

void GameHarness::readBack(bool on) {
    // A frame presented while reading was on is kept, as if it had been read at its flip.
    readPicture();
    readBack_ = on;
}

uint32_t GameHarness::pixel(int32_t x, int32_t y) const {
    readPicture();
    if (!picture_ || x < 0 || y < 0 || x >= pictureWidth_ || y >= pictureHeight_) return 0;
    // GL's rows run from the bottom.
    const uint8_t* p =
        picture_->bytes() + (static_cast<size_t>(pictureHeight_ - 1 - y) * static_cast<size_t>(pictureWidth_) + x) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

int32_t GameHarness::pictureWidth() const {
    readPicture();
    return picture_ ? pictureWidth_ : 0;
}

int32_t GameHarness::pictureHeight() const {
    readPicture();
    return picture_ ? pictureHeight_ : 0;
}

void GameHarness::savePicture(const std::string& path) const {
    const int32_t width = pictureWidth();
    const int32_t height = pictureHeight();
    std::vector<uint32_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t argb = pixel(x, y);
            rgba[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = (argb << 8) | (argb >> 24);
        }
    }
    const std::vector<uint8_t> png = TinyPng::make(width, height, rgba);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
}

}  // namespace testsupport
