#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ShellFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/graphics/RenderContext.h"
#include "wren/math/Rectangle.h"
#include "wren/system/Clipboard.h"
#include "wren/system/System.h"
#include "wren/system/Timer.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Joystick.h"
#include "wren/ui/MouseCursor.h"

using runtime::Value;
using wren::system::System;
using wren::system::Timer;

TEST_F(ShellTest, TimerPassFiresDueTimersOnceAndDropsStoppedOnes) {
    Timer::runningTimers.clear();
    std::string fired;
    runtime::Ref<Timer> late, stopper, victim, spawned;
    late = runtime::make<Timer>([&] { fired += "L"; });
    stopper = runtime::make<Timer>([&] {
        fired += "S";
        victim->stop();
        spawned->start(0);
    });
    victim = runtime::make<Timer>([&] { fired += "V"; });
    spawned = runtime::make<Timer>([&] { fired += "N"; });
    late->start(100);
    stopper->start(1000);
    victim->start(1000);
    const double now = System::getTimer();
    late->nextFireTime = now - 250;
    stopper->nextFireTime = now - 1;

    auto& backend = *app->__backend;
    int updates = 0;
    app->onUpdate->add([&](int32_t delta) { updates += delta; });
    backend.applicationEventInfo->type = 0;
    backend.applicationEventInfo->deltaTime = 16;
    backend.handleApplicationEvent();
    EXPECT_EQ(fired, "LS") << "one firing per pass; a stopped timer is skipped; a new one waits";
    EXPECT_EQ(late->nextFireTime, now - 150);
    EXPECT_EQ(updates, 16);
    ASSERT_EQ(Timer::runningTimers.size(), 3u);
    EXPECT_EQ(Timer::runningTimers[0], late);
    EXPECT_EQ(Timer::runningTimers[1], stopper);
    EXPECT_EQ(Timer::runningTimers[2], spawned);

    // A pause between deactivation and activation moves every timer on by its length.
    auto window = open(record({{"width", 16}, {"height", 16}, {"context", record({{"hardware", false}})}}));
    const double before = stopper->nextFireTime;
    backend.windowEventInfo->windowID = window->id;
    backend.windowEventInfo->type = 2;
    backend.handleWindowEvent();
    EXPECT_GE(backend.pauseTimer, 0);
    backend.pauseTimer = 0;  // as if the window went inactive when the clock started
    const int pause = System::getTimer();
    backend.windowEventInfo->type = 0;
    backend.handleWindowEvent();
    // Between the two readings of the clock around the activation, however long that took.
    EXPECT_GE(stopper->nextFireTime - before, pause);
    EXPECT_LE(stopper->nextFireTime - before, System::getTimer());
    EXPECT_EQ(backend.pauseTimer, -1);
    Timer::runningTimers.clear();
}

TEST_F(ShellTest, ClosingOneOfTwoWindowsKeepsTheProgramAndForgetsTheMainWindow) {
    auto first = open(record({{"width", 16}, {"height", 16}, {"context", record({{"hardware", false}})}}));
    auto second = open(record({{"width", 16}, {"height", 16}, {"context", record({{"hardware", false}})}}));
    bool cancel = true;
    first->onClose->add([&] {
        if (cancel) first->onClose->cancel();
    });
    first->close();
    EXPECT_EQ(app->__windows.size(), 2u) << "a cancelled close keeps the window";
    cancel = false;
    first->close();
    EXPECT_EQ(app->__windows.size(), 1u);
    EXPECT_EQ(app->__window, nullptr);
    EXPECT_TRUE(first->__backend->handle.isNull());
    app->__removeWindow(first.get());
    EXPECT_EQ(app->__windows.front(), second);
}

TEST_F(ShellTest, ExitListenersRunInPriorityOrderAndACancelKeepsTheProgram) {
    const auto& listeners = app->onExit->__priorities;
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0], 0);
    EXPECT_EQ(listeners[1], -1000);
    app->onExit->add([&](int32_t) { app->onExit->cancel(); });
    System::exit(3);  // returns: the exit was cancelled
    EXPECT_EQ(wren::app::Application::current, app.get());
}

// The process ends at once: what was logged is out, but no teardown runs (static destructors would
// join the worker threads and wait for their jobs). The child is a fresh process: a fork of a
// program whose earlier tests left worker threads would have the exit's leak check read their
// unscanned stacks as leaks.
TEST(SystemExit, EndsAtOnceAfterFlushingTheLog) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // stdout becomes a buffered pipe, as under a launcher
            std::atexit([] { std::fputs("teardown ran\n", stderr); });
            wren::utils::Log::info("last words", wren::utils::PosInfos("test.Exit"));
            System::exit(3);
        },
        ::testing::ExitedWithCode(3), ::testing::AllOf(::testing::HasSubstr("[test.Exit] last words"),
                                                       ::testing::Not(::testing::HasSubstr("teardown ran"))));
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(ShellTest, DevicesConnectedBeforeTheApplicationAreRelayed) {
    wren::ui::Gamepad::__connect(41);
    struct Probe : wren::app::Application {
        int buttons = 0;
        void onGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>&, int32_t) override { ++buttons; }
    };
    auto probe = runtime::make<Probe>();
    EXPECT_EQ(wren::ui::Gamepad::devices[41]->onButtonDown->__listeners.size(), 2u) << "ours and the first app's";
    wren::ui::Gamepad::devices[41]->onButtonDown->dispatch(3);
    EXPECT_EQ(probe->buttons, 1);
    wren::ui::Gamepad::__connect(41);
    EXPECT_EQ(wren::ui::Gamepad::devices.size(), 1u);
    wren::ui::Gamepad::__disconnect(41);
}

TEST_F(ShellTest, HotPluggedDevicesLeaveNothingBehind) {
    // The application relays each device's events; once a device is gone, nothing of it stays.
    std::vector<runtime::Weak<runtime::Object>> lists;
    for (int i = 0; i < 20; ++i) {
        wren::ui::Gamepad::__connect(42);
        wren::ui::Joystick::__connect(43);
        lists.emplace_back(wren::ui::Gamepad::devices[42]->onAxisMove);
        lists.emplace_back(wren::ui::Joystick::devices[43]->onHatMove);
        wren::ui::Gamepad::__disconnect(42);
        wren::ui::Joystick::__disconnect(43);
    }
    for (const auto& list : lists) EXPECT_EQ(list.get(), nullptr);
}

TEST(NativeWindowFlags, FromWindowAndContextAttributes) {
    using wren::_internal::backend::native::NativeWindow;
    auto rec = [](std::initializer_list<std::pair<const char*, Value>> fields) {
        Value r = Value::object();
        for (const auto& [k, v] : fields) r.setField(k, v);
        return r;
    };
    struct Case {
        Value attributes;
        Value context;
        int32_t flags;
    };
    const Case cases[] = {
        {rec({}), rec({}), 0},
        {rec({{"fullscreen", true}, {"borderless", 1}, {"resizable", 1.5}}), rec({}), 0x7},
        {rec({{"resizable", 0.5}, {"hidden", "true"}, {"maximized", Value()}}), rec({}), 0},
        {rec({{"allowHighDPI", true}, {"hidden", true}, {"minimized", true}, {"maximized", true}, {"alwaysOnTop", true}}),
         rec({}), 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000},
        {rec({}), rec({{"antialiasing", 4}}), 0x60},
        {rec({}), rec({{"antialiasing", 3}}), 0x20},
        {rec({}), rec({{"antialiasing", 1}}), 0},
        {rec({}), rec({{"antialiasing", "8"}}), 0},
        {rec({}), rec({{"colorDepth", 32}}), 0x10000},
        {rec({}), rec({{"colorDepth", 24}}), 0},
        {rec({}), rec({{"depth", true}, {"hardware", true}, {"stencil", true}, {"vsync", true}}), 0x8 | 0x10 | 0x200 | 0x400},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(NativeWindow::flags_(cases[i].attributes, cases[i].context), cases[i].flags) << i;
    }
}

TEST_F(ShellTest, WindowDefaultsWriteTheContextRecord) {
    auto window = open(record({{"width", 16}, {"height", 16}}));
    const Value context = window->context->attributes;
    for (auto [key, value] : {std::pair{"antialiasing", Value(0)}, std::pair{"background", Value(0)},
                              std::pair{"colorDepth", Value(24)}, std::pair{"depth", Value(true)},
                              std::pair{"hardware", Value(true)}, std::pair{"stencil", Value(true)},
                              std::pair{"vsync", Value(false)}}) {
        EXPECT_EQ(context.field(key), value) << key;
    }
    EXPECT_EQ(context.field("type"), Value(window->context->type));
    EXPECT_FALSE(window->__attributes.hasField("context"));
    EXPECT_EQ(window->__backend->getFrameRate(), 60);
    EXPECT_EQ(window->gamepadMappings_().size(), 46u);
    EXPECT_EQ(window->set_cursor(wren::ui::MouseCursor::DEFAULT), wren::ui::MouseCursor::DEFAULT);
    EXPECT_EQ(window->set_cursor(std::nullopt), std::nullopt);
    EXPECT_EQ(wren::_internal::backend::native::NativeWindow::cursorId_(wren::ui::MouseCursor::CUSTOM), 3);
    EXPECT_EQ(wren::_internal::backend::native::NativeWindow::cursorId_(std::nullopt), 0);
}

TEST_F(ShellTest, ClipboardCachesAndAnnouncesChanges) {
    using wren::system::Clipboard;
    int updates = 0;
    auto listener = wren::app::_Event_Void_Void::Listener([&] { ++updates; });
    Clipboard::onUpdate->add(listener);
    Clipboard::set_text(std::string("first"));
    EXPECT_EQ(updates, 1);
    Clipboard::set_text(std::string("first"));
    EXPECT_EQ(updates, 1) << "the same text dispatches nothing";
    EXPECT_EQ(Clipboard::get_text(), std::optional<std::string>("first"));
    Clipboard::__update();
    EXPECT_EQ(updates, 1) << "the system holds what we set";
    Clipboard::set_text(std::nullopt);
    EXPECT_EQ(updates, 2);
    Clipboard::onUpdate->remove(listener);
}

TEST_F(ShellTest, SystemServices) {
    EXPECT_GE(System::getTimer(), 0);
    EXPECT_EQ(System::get_endianness(), wren::system::Endian::LITTLE);
    auto applicationDirectory = System::get_applicationDirectory();
    ASSERT_TRUE(applicationDirectory);
    EXPECT_EQ(*applicationDirectory,
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
    EXPECT_EQ(System::get_fontsDirectory(), std::optional<std::string>("/usr/share/fonts/"));

    const auto home = std::filesystem::temp_directory_path() / ("quobbler-store-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    auto* running = wren::app::Application::current;
    wren::app::Application::current = nullptr;
    System::__directories.erase(1);
    System::__applicationStorageDirectory.reset();
    EXPECT_EQ(System::get_applicationStorageDirectory(), (home / "MyCompany" / "MyApplication").string() + "/")
        << "without an application the folder takes the default words";
    wren::app::Application::current = running ? running : app.get();
    app->meta["company"] = "Vettaruse";
    app->meta["file"] = "quobbler";
    System::__directories.erase(1);
    System::__applicationStorageDirectory.reset();
    EXPECT_EQ(System::get_applicationStorageDirectory(), (home / "Vettaruse" / "quobbler").string() + "/");
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}

// Other layers reach the backends, the window and the clipboard by name and call them that way.
TEST_F(ShellTest, ShellObjectsAndOperationsByName) {
    const auto& applicationBackend = *runtime::ClassInfo::forName("wren._internal.backend.native.NativeApplication");
    auto made = applicationBackend.create(std::vector<Value>{Value(app)});
    ASSERT_TRUE(made);
    EXPECT_EQ(applicationBackend.getField(*made, "parent"), Value(app));
    EXPECT_EQ(applicationBackend.getField(*made, "pauseTimer"), Value(-1));
    EXPECT_EQ(applicationBackend.getField(*made, "toggleFullscreen"), Value(true));
    EXPECT_FALSE(applicationBackend.getField(*made, "handle").isNull());
    EXPECT_THROW((void)applicationBackend.create(std::vector<Value>{Value()}), runtime::Exception)
        << "a backend without its application is refused";

    auto window = open(record({{"width", 32}, {"height", 24}}));
    const auto& windowClass = *runtime::ClassInfo::forName("wren.ui.Window");
    const auto& backendClass = *runtime::ClassInfo::forName("wren._internal.backend.native.NativeWindow");
    const auto& clipboardClass = *runtime::ClassInfo::forName("wren.system.Clipboard");
    // A cursor is written as its enumeration value or index and reads as the value.
    const Value text(static_cast<int32_t>(wren::ui::MouseCursor::TEXT));
    const Value textValue(wren::ui::mouseCursorEnum().singleton(static_cast<int32_t>(wren::ui::MouseCursor::TEXT)));

    EXPECT_EQ(windowClass.method(*window, "set_cursor").call(std::vector<Value>{text}), textValue);
    EXPECT_EQ(window->__backend->cursor, wren::ui::MouseCursor::TEXT);
    EXPECT_EQ(backendClass.getField(*window->__backend, "cursor"), textValue);
    EXPECT_EQ(windowClass.method(*window, "set_cursor").call(std::vector<Value>{textValue}), textValue);
    EXPECT_TRUE(backendClass.method(*window->__backend, "setCursor").call(std::vector<Value>{Value()}).isNull());
    EXPECT_EQ(window->__backend->cursor, std::nullopt) << "null hides the pointer";
    EXPECT_EQ(backendClass.getField(*window->__backend, "primarySurface"), window->__backend->primarySurface.handle);
    auto rect = runtime::make<wren::math::Rectangle>(1, 2, 3, 4);
    EXPECT_EQ(backendClass.method(*window->__backend, "setTextInputRect").call(std::vector<Value>{Value(rect)}),
              Value(rect));

    clipboardClass.getStatic("set_text").call(std::vector<Value>{Value("by name")});
    EXPECT_EQ(clipboardClass.getStatic("get_text").call(), Value("by name"));
    clipboardClass.getStatic("__update").call();
    EXPECT_TRUE(clipboardClass.getStatic("__updated").toBool());
    EXPECT_EQ(wren::system::Clipboard::_text, std::optional<std::string>("by name"));
}
