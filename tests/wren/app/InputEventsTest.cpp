#include <string>
#include <tuple>
#include <vector>

#include "ShellFixture.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/MouseWheelMode.h"
#include "wren/ui/Touch.h"

using native::events::deliver;
using native::events::EventKind;
using runtime::Value;

// Events injected from inside the running loop reach the window, device and touch lists with
// their values; the loop is then asked to quit and exec returns its code.
TEST_F(ShellTest, InjectedEventsReachTheirListsWithTheirValues) {
    auto window = open(record({{"width", 320}, {"height", 200}, {"context", record({{"hardware", false}})}}));
    auto other = open(record({{"width", 32}, {"height", 32}, {"context", record({{"hardware", false}})}}));
    const int32_t id = window->id;
    std::vector<std::string> seen;
    auto note = [&](std::string s) { seen.push_back(std::move(s)); };

    window->onKeyDown->add([&](int32_t key, int32_t modifier) { note("down " + std::to_string(key) + " " + std::to_string(modifier)); });
    window->onKeyUp->add([&](int32_t key, int32_t modifier) { note("up " + std::to_string(key) + " " + std::to_string(modifier)); });
    window->onMouseDown->add([&](double x, double y, int32_t button) {
        note("mousedown " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " + std::to_string(button) +
             " clicks " + std::to_string(window->clickCount));
    });
    window->onMouseUp->add([&](double, double, int32_t button) { note("mouseup " + std::to_string(button)); });
    window->onMouseMove->add([&](double x, double y) { note("move " + std::to_string(int(x)) + " " + std::to_string(int(y))); });
    window->onMouseMoveRelative->add([&](double x, double y) { note("rel " + std::to_string(int(x)) + " " + std::to_string(int(y))); });
    window->onMouseWheel->add([&](double x, double y, wren::ui::MouseWheelMode mode) {
        note("wheel " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " + wren::ui::toString(mode));
    });
    window->onTextInput->add([&](const std::string& text) { note("text " + text); });
    window->onTextEdit->add([&](const std::string& text, int32_t start, int32_t length) {
        note("edit " + text + " " + std::to_string(start) + " " + std::to_string(length));
    });
    window->onResize->add([&](int32_t w, int32_t h) { note("resize " + std::to_string(w) + " " + std::to_string(h) + " cached " + std::to_string(window->__width)); });
    window->onMove->add([&](double x, double y) { note("moved " + std::to_string(int(x)) + " " + std::to_string(int(y))); });
    window->onMaximize->add([&] { note("maximize"); });
    window->onRestore->add([&] { note(std::string("restore max ") + (window->__maximized ? "kept" : "lost")); });
    window->onFocusIn->add([&] { note("focusin"); });
    window->onDropFile->add([&](const std::string& f) { note("drop " + f); });
    other->onDropFile->add([&](const std::string& f) { note("other drop " + f); });

    runtime::Ref<wren::ui::Gamepad> pad;
    auto onPad = wren::app::_Event_wren_ui_Gamepad_Void::Listener([&](const runtime::Ref<wren::ui::Gamepad>& g) {
        pad = g;
        note("pad " + std::to_string(g->id));
        g->onAxisMove->add([&](int32_t axis, double value) { note("axis " + std::to_string(axis) + " " + std::to_string(value)); });
        g->onButtonDown->add([&](int32_t button) { note("button " + std::to_string(button)); });
        g->onDisconnect->add([&, g = g.get()] {
            note(std::string("pad gone ") + (g->connected ? "connected" : "disconnected") +
                 (wren::ui::Gamepad::devices.contains(g->id) ? " listed" : " unlisted"));
        });
    });
    wren::ui::Gamepad::onConnect->add(onPad);
    auto onStick = wren::app::_Event_wren_ui_Joystick_Void::Listener([&](const runtime::Ref<wren::ui::Joystick>& j) {
        j->onHatMove->add([&](int32_t hat, int32_t position) { note("hat " + std::to_string(hat) + " " + std::to_string(position)); });
    });
    wren::ui::Joystick::onConnect->add(onStick);

    std::vector<wren::ui::Touch*> touches;
    auto onTouch = wren::app::_Event_wren_ui_Touch_Void::Listener([&](const runtime::Ref<wren::ui::Touch>& t) {
        touches.push_back(t.get());
        note("touch " + std::to_string(t->id) + " " + std::to_string(int(t->x)));
    });
    wren::ui::Touch::onStart->add(onTouch);
    wren::ui::Touch::onMove->add(onTouch);
    wren::ui::Touch::onEnd->add(onTouch);

    bool injected = false;
    app->onUpdate->add([&](int32_t) {
        if (injected) return;
        injected = true;
        auto key = [&](int type, double code, int modifier, int window = -1) {
            deliver(EventKind::Key, {{"type", type}, {"windowID", window < 0 ? id : window}, {"keyCode", code}, {"modifier", modifier}});
        };
        key(0, 65, 0x0001);
        key(1, 65, 0x0001);
        key(0, 1073741906.0, 0);
        key(0, 65, 0, 9999);  // no such window
        auto mouse = [&](int type, double x, double y, int button, int clicks, double mx = 0, double my = 0) {
            deliver(EventKind::Mouse, {{"type", type}, {"windowID", id}, {"x", x}, {"y", y}, {"button", button},
                                       {"movementX", mx}, {"movementY", my}, {"clickCount", clicks}});
        };
        mouse(0, 10, 20, 1, 2);
        note("clicks after " + std::to_string(window->clickCount));
        mouse(1, 10, 20, 1, 2);
        mouse(2, 11, 22, 0, 0, 1, 2);
        mouse(3, 0, -3, 0, 0);
        deliver(EventKind::Text, {{"type", 0}, {"windowID", id}, {"text", Value("h\xC3\xA9")}});
        deliver(EventKind::Text, {{"type", 1}, {"windowID", id}, {"text", Value("ab")}, {"start", 1}, {"length", 2}});
        auto windowEvent = [&](int type, int w = 0, int h = 0, int x = 0, int y = 0) {
            deliver(EventKind::Window, {{"type", type}, {"windowID", id}, {"width", w}, {"height", h}, {"x", x}, {"y", y}});
        };
        windowEvent(11, 640, 480);
        windowEvent(10, 0, 0, 7, 9);
        windowEvent(8);
        windowEvent(12);
        windowEvent(5);
        deliver(EventKind::Window, {{"type", 5}, {"windowID", 9999}});
        deliver(EventKind::Drop, {{"type", 0}, {"file", Value("/tmp/a b.txt")}});
        auto gamepad = [&](int type, int pid, int button = 0, int axis = 0, double value = 0) {
            deliver(EventKind::Gamepad, {{"type", type}, {"id", pid}, {"button", button}, {"axis", axis}, {"axisValue", value}});
        };
        gamepad(3, 7);
        gamepad(3, 7);
        gamepad(0, 7, 0, 3, 0.5);
        gamepad(1, 7, 11);
        gamepad(1, 8, 11);  // never connected
        gamepad(4, 7);
        deliver(EventKind::Joystick, {{"type", 5}, {"id", 4}});
        deliver(EventKind::Joystick, {{"type", 1}, {"id", 4}, {"index", 0}, {"eventValue", 8}});
        deliver(EventKind::Joystick, {{"type", 2}, {"id", 4}});
        deliver(EventKind::Joystick, {{"type", 6}, {"id", 4}});
        auto touch = [&](int type, int tid, double x) {
            deliver(EventKind::Touch, {{"type", type}, {"x", x}, {"y", 0.0}, {"id", tid}, {"dx", 0.0}, {"dy", 0.0},
                                       {"pressure", 1.0}, {"device", 1}});
        };
        touch(0, 5, 1);
        touch(2, 5, 2);
        touch(1, 5, 3);
        touch(2, 6, 4);  // never started
        touch(0, 9, 5);
        touch(1, 9, 6);
        app->__backend->exit();
    });
    EXPECT_EQ(app->exec(), 0);
    wren::ui::Gamepad::onConnect->remove(onPad);
    wren::ui::Joystick::onConnect->remove(onStick);
    wren::ui::Touch::onStart->remove(onTouch);
    wren::ui::Touch::onMove->remove(onTouch);
    wren::ui::Touch::onEnd->remove(onTouch);

    const std::vector<std::string> expected{
        "down 65 1", "up 65 1", "down 1073741906 0",
        "mousedown 10 20 1 clicks 2", "clicks after 0", "mouseup 1", "move 11 22", "rel 1 2",
        "wheel 0 -3 MouseWheelMode.UNKNOWN", "text h\xC3\xA9", "edit ab 1 2",
        "resize 640 480 cached 640", "moved 7 9", "maximize", "restore max kept", "focusin",
        "drop /tmp/a b.txt", "other drop /tmp/a b.txt",
        "pad 7", "axis 3 0.500000", "button 11", "pad gone disconnected unlisted",
        "hat 0 8",
        "touch 5 1", "touch 5 2", "touch 5 3", "touch 9 5", "touch 9 6",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(window->__x, 7);
    EXPECT_EQ(window->__height, 480);
    EXPECT_TRUE(window->__maximized);
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0], touches[2]);
    EXPECT_EQ(touches[0], touches[3]) << "a released touch is reused by the next start";
    EXPECT_TRUE(app->__backend->currentTouches.empty());
    EXPECT_EQ(app->__backend->unusedTouchesPool.size(), 1u);
    EXPECT_TRUE(wren::ui::Gamepad::devices.empty());
    EXPECT_TRUE(wren::ui::Joystick::devices.empty());
    EXPECT_FALSE(pad->connected);
    EXPECT_EQ(wren::app::Application::current, nullptr) << "the loop's end detached the application";
}

TEST_F(ShellTest, AltEnterTogglesFullScreenOncePerPress) {
    auto window = open(record({{"width", 64}, {"height", 48}}));
    auto& backend = *app->__backend;
    auto key = [&](int type, int modifier) {
        backend.keyEventInfo->type = type;
        backend.keyEventInfo->windowID = window->id;
        backend.keyEventInfo->keyCode = 13;
        backend.keyEventInfo->modifier = modifier;
        backend.handleKeyEvent();
        return window->__fullscreen;
    };
    int fullscreenEvents = 0;
    window->onFullscreen->add([&] { ++fullscreenEvents; });
    EXPECT_TRUE(key(0, 0x0100));
    EXPECT_TRUE(key(0, 0x0100)) << "a held key repeats without toggling back";
    EXPECT_TRUE(key(1, 0x0100));
    EXPECT_FALSE(key(0, 0x0200)) << "re-armed by the key-up";
    key(1, 0);
    for (int modifier : {0x0101, 0x0140, 0x0500, 0x0000}) EXPECT_FALSE(key(0, modifier)) << modifier;
    key(1, 0);
    bool cancel = true;
    window->onKeyDown->add([&](int32_t, int32_t) {
        if (cancel) window->onKeyDown->cancel();
    });
    EXPECT_FALSE(key(0, 0x0100)) << "a cancelled key-down does not toggle";
    cancel = false;
    EXPECT_FALSE(key(0, 0x0100)) << "and it disarmed the toggle";
    key(1, 0);
    EXPECT_TRUE(key(0, 0x0100));
    EXPECT_EQ(fullscreenEvents, 2);
    // An event for a window that does not exist leaves the arming alone.
    backend.keyEventInfo->windowID = 9999;
    backend.keyEventInfo->type = 1;
    backend.handleKeyEvent();
    EXPECT_FALSE(backend.toggleFullscreen);
}
