// Framework input text in tests: a stage on an offscreen window with the framework's root clip on
// it, a game object (its mouse, its plugin front end and so its input-text manager, the global
// one), one camera over the window, the embedded default font and an empty bitmap cache. Keys and
// typed text go in as the window reports them (its key-down and text-input lists, which the stage
// and the manager listen to); the mouse as the window reports it, taken up by the framework mouse
// in `step`, which then updates every input text as the game's step does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinInputs.h"
#include "FinTextFixture.h"
#include "StageFixture.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/ui/Mouse.h"
#include "runtime/Ref.h"

namespace testsupport {

struct FinInputTextFixture : FinTextTestBase<StageFixture> {
    // Window key codes and modifier bits.
    static constexpr int32_t BACKSPACE = 8, RETURN = 13, TAB = 9, ESCAPE = 27, DELETE = 127;
    static constexpr int32_t HOME = 0x4000004A, END = 0x4000004D, RIGHT = 0x4000004F, LEFT = 0x40000050;
    static constexpr int32_t DOWN = 0x40000051, UP = 0x40000052, KP_ENTER = 0x40000058;
    static constexpr int32_t SHIFT = 0x1, CTRL = 0x40, ALT = 0x100, META = 0x400;

    FinInputTextFixture() : FinTextTestBase<StageFixture>(true) {}

    void SetUp() override {
        FinTextTestBase<StageFixture>::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        stage->addChild(heron::Lib::get_current());
        game = runtime::make<finch::FinGame>(0, 0, runtime::Value(), 60, 60, true);
        heron::Lib::get_current()->addChild(game.get());
        game->ticks = 10000;
        mouse = finch::FinG::mouse;
        camera = runtime::make<finch::FinCamera>(0, 0, 400, 300, 1);
        finch::FinG::camera = camera;
        cameras = runtime::make<finch::CameraList>();
        cameras->items.push_back(camera);
        manager = finch::text::FinInputText::globalManager;
    }
    void TearDown() override {
        for (const auto& t : texts) {
            if (t->textField) t->destroy();
        }
        texts.clear();
        if (manager) manager->destroy();
        manager = nullptr;
        finch::text::FinInputText::globalManager = nullptr;
        finch::FinG::camera = nullptr;
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        mouse = nullptr;
        finch::FinG::plugins = nullptr;
        finch::FinG::updateFramerate = 0;
        finch::FinG::drawFramerate = 0;
        while (!finch::FinG::cameras->list.empty()) finch::FinG::cameras->remove(finch::FinG::cameras->list.front());
        dropInputManagers();
        heron::ui::Mouse::show();
        FinTextTestBase<StageFixture>::TearDown();
    }

    // An input text seen by the test's camera, destroyed at the end of the test.
    runtime::Ref<finch::text::FinInputText> input(double x, double y, double fieldWidth, const std::string& text,
                                                  int32_t size = 8) {
        auto t = runtime::make<finch::text::FinInputText>(x, y, fieldWidth, text, size);
        t->set_cameras(cameras);
        texts.push_back(t);
        return t;
    }

    void key(int32_t code, int32_t modifiers = 0) {
        window->onKeyDown->dispatch(code, modifiers);
        window->onKeyUp->dispatch(code, modifiers);
    }
    void type(const std::string& text) { window->onTextInput->dispatch(text); }

    void moveTo(double x, double y) {
        pointerX = x;
        pointerY = y;
        window->onMouseMove->dispatch(x, y);
    }
    void press() { window->onMouseDown->dispatch(pointerX, pointerY, 0); }
    void release() { window->onMouseUp->dispatch(pointerX, pointerY, 0); }
    void wheel(double deltaY) { window->onMouseWheel->dispatch(0, deltaY, static_cast<wren::ui::MouseWheelMode>(1)); }
    // One update step of `ms` milliseconds: the pending pointer move, the mouse, every input text.
    void step(int32_t ms = 16) {
        stage->__dispatchPendingMouseEvent();
        finch::FinG::swipes.clear();
        mouse->update();
        game->ticks += ms;
        const std::vector<runtime::Ref<finch::text::FinInputText>> now = texts;
        for (const auto& t : now) {
            if (t->exists && t->active && t->textField) t->update(ms / 1000.0);
        }
    }

    runtime::Ref<finch::FinGame> game;
    runtime::Ref<finch::input::mouse::FinMouse> mouse;
    runtime::Ref<finch::FinCamera> camera;
    runtime::Ref<finch::CameraList> cameras;
    runtime::Ref<finch::text::FinInputTextManager> manager;
    std::vector<runtime::Ref<finch::text::FinInputText>> texts;
    double pointerX = 0;
    double pointerY = 0;
};

}  // namespace testsupport
