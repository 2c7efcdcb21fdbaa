#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DisplayApplicationFixture.h"
#include "NativeEntryCall.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/NativeWindow.h"
#include "heron/display/NativeWindowInitOptions.h"
#include "heron/display/Window.h"
#include "heron/events/InvokeEvent.h"
#include "heron/filesystem/File.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/RenderContext.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"
#include "wren/utils/Log.h"

using heron::desktop::NativeApplication;
using heron::display::Stage;
using heron::events::Event;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

using DisplayApplication = testsupport::DisplayApplicationFixture;

TEST_F(DisplayApplication, TheFirstApplicationKeepsItsPlaceAndEveryOneGivesTheRootFreshLoadInformation) {
    EXPECT_EQ(heron::Lib::get_application(), app.get());
    heron::display::MovieClip* root = heron::Lib::get_current();
    // Held, so that the fresh information cannot be made in its place in memory.
    const runtime::Ref<heron::display::LoaderInfo> first = root->__loaderInfo;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->content, root);

    auto second = make<heron::display::Application>();
    EXPECT_EQ(heron::Lib::get_application(), app.get());
    EXPECT_EQ(heron::Lib::get_current(), root);
    ASSERT_TRUE(root->__loaderInfo);
    EXPECT_NE(root->__loaderInfo, first);
    EXPECT_EQ(root->__loaderInfo->content, root);
    EXPECT_EQ(heron::Lib::classInfo().getStatic("application").asObject().get(), app.get());
}

TEST_F(DisplayApplication, WindowAttributesShapeTheStage) {
    struct Case {
        const char* name;
        Value attributes;
        std::optional<int32_t> color;  // null: a transparent stage
        int32_t logicalWidth, logicalHeight;
        std::optional<int32_t> scaleMode;
    };
    const Value noParameters;
    const Case cases[] = {
        {"no context: white", record({{"width", 64}, {"height", 48}}), 0xFFFFFF, 64, 48, 2},
        // The window backend writes its own default into the record before the stage is made.
        {"a context without a background: white", record({{"context", record({{"vsync", false}})}}), 0xFFFFFF, 0, 0,
         2},
        {"black background", record({{"context", record({{"background", 0}})}}), 0x000000, 0, 0, 2},
        {"null background", record({{"context", record({{"background", Value()}})}}), std::nullopt, 0, 0, 2},
        {"coloured, float size",
         record({{"width", 100.9}, {"height", 50.2}, {"context", record({{"background", 0x336699}})}}), 0x336699, 100,
         50, 2},
        {"resizable", record({{"resizable", true}}), 0xFFFFFF, 0, 0, 2},
        {"fixed size", record({{"resizable", false}, {"width", 64}, {"height", 48}}), 0xFFFFFF, 64, 48, 3},
        {"null resizable", record({{"resizable", Value()}}), 0xFFFFFF, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<wren::ui::Window> window = app->createWindow(c.attributes);
        Stage* stage = stageOf(window);
        ASSERT_TRUE(stage);
        EXPECT_TRUE(dynamic_cast<heron::display::Window*>(window.get()));
        EXPECT_EQ(stage->get_window(), window.get());
        EXPECT_EQ(stage->__transparent, !c.color.has_value());
        if (c.color) {
            EXPECT_EQ(stage->get_color(), static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(*c.color)));
        }
        EXPECT_EQ(stage->__logicalWidth, c.logicalWidth);
        EXPECT_EQ(stage->__logicalHeight, c.logicalHeight);
        EXPECT_EQ(stage->get_scaleMode(), c.scaleMode);
        EXPECT_NE(std::find(app->modules.begin(), app->modules.end(), stage), app->modules.end());
    }
    // Every window's stage after the first shares the root clip's load information; the
    // parameters of the last window with any are the ones kept.
    app->createWindow(record({{"parameters", record({{"level", 3}})}}));
    EXPECT_EQ(heron::Lib::get_current()->__loaderInfo->parameters.field("level").toInt32(), 3);
}

TEST_F(DisplayApplication, TheFirstWindowIsTheMainOneWithTheApplicationsHooksAndADesktopWindow) {
    auto first = app->createWindow(record({{"width", 64}, {"height", 48}}));
    auto second = app->createWindow(record({{"width", 32}, {"height", 32}}));
    EXPECT_EQ(app->__window, first.get());
    EXPECT_EQ(app->__windows, (std::vector<Ref<wren::ui::Window>>{first, second}));
    EXPECT_EQ(app->__windowByID.at(first->id), first);
    EXPECT_EQ(app->__windowByID.at(second->id), second);

    // The application's hook runs before the stage's listener on the main window only.
    EXPECT_EQ(first->onKeyDown->__listeners.size(), 2u);
    EXPECT_EQ(first->onKeyDown->__listeners.front()->listener.target(), static_cast<const void*>(app.get()));
    EXPECT_EQ(second->onKeyDown->__listeners.size(), 1u);
    for (const auto* list : {first->onMaximize.get(), first->onHide.get(), first->onShow.get()}) {
        for (const auto& registration : list->__listeners) EXPECT_NE(registration->listener.target(), app.get());
    }

    // One desktop window, following the main window, which the main stage knows.
    auto& opened = NativeApplication::get_nativeApplication()->__openedWindows;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->__window, first);
    EXPECT_EQ(stageOf(first)->nativeWindow.get(), opened[0].get());
    EXPECT_EQ(NativeApplication::get_nativeApplication()->__activeWindow, opened[0]);
}

TEST_F(DisplayApplication, ClosingWindowsAndTheEndOfTheProgram) {
    auto* desktop = NativeApplication::get_nativeApplication();
    auto first = app->createWindow(record({{"width", 64}, {"height", 48}}));
    auto second = app->createWindow(record({{"width", 32}, {"height", 32}}));
    int exiting = 0;
    bool preventExit = true;
    desktop->addEventListener("exiting", [&](Event& e) {
        ++exiting;
        if (preventExit) e.preventDefault();
    });

    // A close listener that cancels keeps the window, its listing and its stage.
    const wren::app::_Event_Void_Void::Listener veto = [&] { first->onClose->cancel(); };
    first->onClose->add(veto);
    first->close();
    EXPECT_TRUE(first->stage);
    EXPECT_EQ(app->__windows.size(), 2u);
    EXPECT_EQ(app->__window, first.get());
    first->onClose->remove(veto);

    // Closing one of two windows: no "exiting", the stage is released and no longer a module.
    Stage* firstStage = stageOf(first);
    first->close();
    EXPECT_FALSE(first->stage);
    EXPECT_EQ(std::find(app->modules.begin(), app->modules.end(), firstStage), app->modules.end());
    EXPECT_EQ(app->__windows, (std::vector<Ref<wren::ui::Window>>{second}));
    EXPECT_FALSE(app->__windowByID.contains(first->id));
    EXPECT_EQ(app->__window, nullptr);
    EXPECT_EQ(exiting, 0);

    // The last one, with "exiting" prevented: the program goes on without windows.
    second->close();
    EXPECT_TRUE(app->__windows.empty());
    EXPECT_EQ(exiting, 1);
    EXPECT_TRUE(exitCodes.empty());

    // With autoExit off, nothing is asked; with it on and nobody preventing, the program ends with 0.
    auto third = app->createWindow(Value());
    desktop->autoExit = false;
    third->close();
    EXPECT_EQ(exiting, 1);
    EXPECT_TRUE(exitCodes.empty());
    auto fourth = app->createWindow(Value());
    desktop->autoExit = true;
    preventExit = false;
    fourth->close();
    EXPECT_EQ(exiting, 2);
    EXPECT_EQ(exitCodes, (std::vector<int32_t>{0}));
}

TEST_F(DisplayApplication, ModuleExitClearsTheRunningApplicationUnlessCanceled) {
    app->onExit->canceled = true;
    app->__onModuleExit(0);
    EXPECT_EQ(heron::Lib::get_application(), app.get());
    app->onExit->canceled = false;
    app->__onModuleExit(0);
    EXPECT_EQ(heron::Lib::get_application(), nullptr);
}

TEST_F(DisplayApplication, InvokeIsAnnouncedOnceAtTheFirstUpdateToItsListeners) {
    auto* desktop = NativeApplication::get_nativeApplication();
    std::vector<Ref<heron::events::InvokeEvent>> invoked;
    desktop->addEventListener("invoke",
                              [&](Event& e) { invoked.emplace_back(dynamic_cast<heron::events::InvokeEvent*>(&e)); });
    int updates = 0;
    app->onUpdate->add([&](int32_t) {
        if (++updates == 3) app->__backend->exit();
    });
    app->exec();
    ASSERT_EQ(invoked.size(), 1u);
    const auto& event = *invoked[0];
    EXPECT_EQ(event.type, "invoke");
    EXPECT_FALSE(event.bubbles);
    EXPECT_FALSE(event.cancelable);
    EXPECT_EQ(event.arguments, wren::utils::Log::programArguments());
    auto* directory = dynamic_cast<heron::filesystem::File*>(event.currentDirectory.get());
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->get_nativePath(), std::filesystem::current_path().string() + "/");
    EXPECT_EQ(app->onUpdate->__listeners.size(), 2u) << "the one-shot listener is gone";
}

// A host that runs the loop a frame at a time enters it again and again: still one invoke.
TEST_F(DisplayApplication, InvokeIsAnnouncedOnceWhenTheLoopIsEnteredAgain) {
    int invoked = 0;
    NativeApplication::get_nativeApplication()->addEventListener("invoke", [&](Event&) { ++invoked; });
    int updates = 0;
    app->onUpdate->add([&](int32_t) {
        if (++updates % 2 == 0) app->__backend->exit();
    });
    for (int run = 0; run < 3; ++run) app->exec();
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(app->onUpdate->__listeners.size(), 2u);
}

TEST_F(DisplayApplication, WithoutAnInvokeListenerTheFirstUpdateDoesNothing) {
    app->onUpdate->add([&](int32_t) { app->__backend->exit(); });
    app->exec();
    // A listener added after the first update never hears of it.
    int invoked = 0;
    NativeApplication::get_nativeApplication()->addEventListener("invoke", [&](Event&) { ++invoked; });
    app->onUpdate->dispatch(16);
    EXPECT_EQ(invoked, 0);
}

// The stage clears the window to its background; read back in pixels before the frame is shown.
TEST_F(DisplayApplication, TheWindowShowsItsStageBackground) {
    auto window =
        app->createWindow(record({{"width", 64}, {"height", 48}, {"context", record({{"background", 0x336699}})}}));
    ASSERT_TRUE(window->context && window->context->gl);
    std::array<int32_t, 4> seen{};
    window->onRender->add(
        [&](const Ref<wren::graphics::RenderContext>&) {
            auto out = wren::utils::ArrayBufferView::_new(4, wren::utils::ArrayBufferView::UInt8);
            testsupport::nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(
                20, 20, 1, 1, 0x1908, 0x1401, wren::utils::DataPointer::fromArrayBufferView(out).toFloat());
            const uint8_t* b = out->bytes();
            seen = {b[0], b[1], b[2], b[3]};
        },
        false, -1);
    frame();
    EXPECT_EQ(seen, (std::array<int32_t, 4>{0x33, 0x66, 0x99, 0xFF}));
}

TEST_F(DisplayApplication, ReflectionHandsOutTheOperationsAndTheOptionsRecord) {
    const runtime::ClassInfo& application = heron::display::Application::classInfo();
    EXPECT_EQ(runtime::ClassInfo::forName("heron.display.Application"), &application);
    Value made = application.method(*app, "createWindow").call(std::vector<Value>{record({{"width", 40}})});
    EXPECT_TRUE(made.as<heron::display::Window>());
    EXPECT_TRUE(application.getField(*app, "__checkForAllWindowsClosed").isFunction());
    EXPECT_TRUE(application.getField(*app, "onWindowActivate").isFunction());  // the base's hooks
    EXPECT_TRUE(heron::display::Window::classInfo().getField(*made.asObject(), "close").isFunction());

    const runtime::ClassInfo& options = heron::display::NativeWindowInitOptions::classInfo();
    Ref<runtime::Object> record = runtime::ClassInfo::forName("heron.display.NativeWindowInitOptions")->create();
    EXPECT_TRUE(options.getField(*record, "owner").isNull());
    EXPECT_TRUE(options.getField(*record, "resizable").toBool());
    EXPECT_EQ(options.getField(*record, "systemChrome").toInt32(), 2);
    EXPECT_TRUE(options.getField(*record, "__window").isNull());
    EXPECT_TRUE(options.getField(*record, "transparent").isNull());
    EXPECT_THROW(options.setField(*record, "transparent", Value(true)), runtime::Exception);
    options.setField(*record, "__window", Value(make<heron::display::MovieClip>()));
    EXPECT_TRUE(options.getField(*record, "__window").isNull());
    options.setField(*record, "resizable", Value(0));
    EXPECT_FALSE(options.getField(*record, "resizable").toBool());
}

// A desktop window made without a window opens a hidden one through the application and joins
// its owner.
TEST_F(DisplayApplication, ADesktopWindowWithoutAWindowOpensOne) {
    auto main = app->createWindow(record({{"width", 64}, {"height", 48}}));
    auto& opened = NativeApplication::get_nativeApplication()->__openedWindows;
    Ref<heron::display::NativeWindow> owner = opened.at(0);
    auto options = make<heron::display::NativeWindowInitOptions>();
    options->owner = owner;
    options->systemChrome = Value(1);
    options->resizable = false;
    auto made = make<heron::display::NativeWindow>(options);
    ASSERT_TRUE(made->__window);
    EXPECT_EQ(app->__windows.size(), 2u);
    EXPECT_EQ(app->__window, main.get());
    EXPECT_EQ(made->__window->__attributes.field("borderless").toBool(), true);
    EXPECT_EQ(made->__window->__attributes.field("hidden").toBool(), true);
    EXPECT_EQ(made->__window->__attributes.field("width").toInt32(), 400);
    EXPECT_EQ(made->__window->__attributes.field("height").toInt32(), 228);
    EXPECT_EQ(stageOf(made->__window)->get_scaleMode(), std::optional<int32_t>(3));
    EXPECT_EQ(stageOf(made->__window)->nativeWindow.get(), made.get());
    EXPECT_EQ(owner->__ownedWindows->get_length(), 1);
    EXPECT_EQ(opened.size(), 2u);
    // Closed, it leaves its owner and the application's windows.
    made->close();
    EXPECT_EQ(owner->__ownedWindows->get_length(), 0);
    EXPECT_EQ(app->__windows.size(), 1u);
}

// ---- the program as a person runs it: a child process that opens a window and is closed

#ifdef QUOBBLER_DISPLAY_APP_CHILD
int runChild(const std::string& arguments) {
    const std::string command = std::string("'") + QUOBBLER_DISPLAY_APP_CHILD + "' " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DisplayApplicationProcess, ClosingTheLastWindowEndsTheProgramWithZeroAndPreventingExitingKeepsItRunning) {
    // The child exits with 0 only when its window showed the stage background, the preloader
    // reported progress and handed over exactly once, and the close ended the process.
    EXPECT_EQ(runChild("close"), 0);
    // 7: still updating after the prevented "exiting", without windows, then ended on purpose.
    EXPECT_EQ(runChild("keep"), 7);
}

// A caller by name closes the window however it can reach it: each ends the program as a
// person's close does, even where the application's own close listener or window list was
// written over first. Nothing the child does waits: it fails at once when the close returns.
TEST(DisplayApplicationProcess, ClosingTheLastWindowByNameEndsTheProgramWithZero) {
    for (const char* mode : {"close-by-name", "dispatch-by-name", "onclose-written", "windows-written"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(runChild(mode), 0);
    }
}

TEST(DisplayApplicationProcess, ReturningFromMainWithTheApplicationAliveEndsCleanly) {
    // The stage, kept by the desktop application's window list, goes at exit while the class-wide
    // device lists it unsubscribes from are still there; the sanitizers fail the child otherwise.
    EXPECT_EQ(runChild("return"), 0);
}

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The screen of a 640 x 480 virtual display showing the child in `mode`, as raw RGB; empty when
// the tools are missing.
std::vector<unsigned char> screenshotOf(const std::string& mode) {
    const char* data = std::getenv("QUOBBLER_TEST_DATA");
    if (!onPath("xvfb-run") || !onPath("import") || !data) return {};
    namespace fs = std::filesystem;
    const fs::path script = fs::path(data).parent_path().parent_path() / "scripts" / "window-screenshot.sh";
    const fs::path output = fs::temp_directory_path() / ("quobbler-display-" + std::to_string(::getpid()) + ".rgb");
    const std::string command = "bash '" + script.string() + "' '" + output.string() + "' 640x480 -- '" +
                                QUOBBLER_DISPLAY_APP_CHILD + "' " + mode;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(output, std::ios::binary);
    std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(output);
    EXPECT_EQ(pixels.size(), 640u * 480u * 3u);
    return pixels;
}

TEST(DisplayApplicationProcess, UnderXvfbTheScreenshotShowsTheWindowWithItsBackground) {
    const std::vector<unsigned char> pixels = screenshotOf("screenshot");
    if (pixels.empty()) GTEST_SKIP() << "needs xvfb-run, import and ctest's data path";
    size_t background = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        if (pixels[i] == 0x33 && pixels[i + 1] == 0x66 && pixels[i + 2] == 0x99) ++background;
    }
    // The 320 x 240 window less the preloader bar, and only the window.
    EXPECT_GE(background, 320u * 240u * 9 / 10);
    EXPECT_LT(background, 640u * 480u / 2);
}

TEST(DisplayApplicationProcess, EveryFrameWithTheSquareMovedIsPresented) {
    // The child fails unless each of its 40 moves reached a presented frame.
    EXPECT_EQ(runChild("moving"), 0);
}

TEST(DisplayApplicationProcess, UnderXvfbTheScreenshotShowsTheSquareAfterItsFortiethMove) {
    const std::vector<unsigned char> pixels = screenshotOf("moving");
    if (pixels.size() != 640u * 480u * 3u) GTEST_SKIP() << "needs xvfb-run, import and ctest's data path";
    // The window's top left is the first background pixel; the square is found relative to it.
    int32_t windowLeft = 640, windowTop = 480, squareLeft = 640, squareTop = 480;
    size_t square = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * 640 + x) * 3];
            if (p[0] == 0x33 && p[1] == 0x66 && p[2] == 0x99) {
                windowLeft = std::min(windowLeft, x);
                windowTop = std::min(windowTop, y);
            } else if (p[0] == 0xFF && p[1] == 0 && p[2] == 0) {
                squareLeft = std::min(squareLeft, x);
                squareTop = std::min(squareTop, y);
                ++square;
            }
        }
    }
    EXPECT_EQ(square, 16u * 16u);
    EXPECT_EQ(squareLeft - windowLeft, 80);
    EXPECT_EQ(squareTop - windowTop, 40);
}
#endif

}  // namespace
