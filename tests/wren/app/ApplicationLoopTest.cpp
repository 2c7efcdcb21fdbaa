#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EndsWithin.h"
#include "ShellFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/graphics/RenderContext.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/graphics/opengl/GL.h"
#include "wren/system/System.h"

using runtime::Value;
using wren::_internal::backend::native::NativeCFFI;

TEST_F(ShellTest, SoftwareWindowFromTheCommandLine) {
    Value attributes = Value::object();
    attributes.setField("width", 1280);
    attributes.setField("height", 720);
    wren::system::System::__parseArguments(attributes, std::vector<std::string>{"--window-width=800", "--window-hardware=false"});
    auto window = open(attributes);
    EXPECT_GT(window->id, 0);
    EXPECT_EQ(window->__width, 800);
    EXPECT_EQ(window->__height, 720);
    EXPECT_FALSE(window->__backend->useHardware);
    ASSERT_TRUE(window->context);
    EXPECT_EQ(window->context->type, "cairo");
    EXPECT_EQ(window->context->version, "");
    EXPECT_TRUE(window->context->cairo) << "the first render made the drawing context";
    EXPECT_EQ(window->context->attributes.field("type"), Value("cairo"));
    EXPECT_EQ(window->context->attributes.field("hardware"), Value(false));
    EXPECT_FALSE(window->context->gl);
    EXPECT_EQ(window->context->window, window.get());
    EXPECT_EQ(app->__window, window.get());
    EXPECT_EQ(window->__title, "");
}

TEST_F(ShellTest, HardwareWindowHasAGLContextThatBecomesCurrent) {
    auto window = open(record({{"width", 320}, {"height", 200}, {"title", "GL"}}));
    EXPECT_TRUE(window->__backend->useHardware);
    ASSERT_TRUE(window->context && window->context->gl);
    EXPECT_EQ(window->context->type, "opengles");
    EXPECT_EQ(window->context->gl, window->context->gles2);
    EXPECT_EQ(window->context->gl, window->context->webgl);
    EXPECT_GE(std::stod(window->context->version), 2.0);
    if (window->context->gl->version >= 3) {
        EXPECT_EQ(window->context->gles3, window->context->gl);
    }
    EXPECT_TRUE(wren::graphics::opengl::GL::context);

    // Losing the context marks the GL object lost, clears the current context when it was this
    // one, drops the window's record; later frames skip the window; a restore carries null.
    auto gl = window->context->gl;
    wren::graphics::opengl::GL::context = gl;
    int lost = 0, renders = 0;
    runtime::Ref<wren::graphics::RenderContext> restored = window->context;
    window->onRenderContextLost->add([&] { ++lost; });
    window->onRender->add([&](const runtime::Ref<wren::graphics::RenderContext>&) { ++renders; });
    window->onRenderContextRestored->add([&](const runtime::Ref<wren::graphics::RenderContext>& c) { restored = c; });
    auto& backend = *app->__backend;
    for (int type : {0, 1, 0, 2}) {
        backend.renderEventInfo->type = type;
        backend.handleRenderEvent();
    }
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(gl->__isContextLost);
    EXPECT_FALSE(wren::graphics::opengl::GL::context);
    EXPECT_FALSE(window->context);
    EXPECT_FALSE(restored);
}

// The program's normal end: a hardware 1280 x 720 window gets updates at about its frame rate and
// render events, and the process ends with code 0 once a close event for the window arrives.
TEST_F(ShellTest, RunsFramesUntilTheWindowIsClosedThenExitsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [this] {
        auto window = open(record({{"width", 1280}, {"height", 720}, {"frameRate", 100}, {"title", "Loop"}}));
        if (window->__width != 1280 || window->__height != 720 || !window->__backend->useHardware) std::_Exit(3);
        int updates = 0, renders = 0, firstAt = 0, lastAt = 0;
        app->onUpdate->add([&](int32_t) {
            const int now = wren::system::System::getTimer();
            if (++updates == 1) firstAt = now;
            lastAt = now;
            if (updates == 20 && renders > 0) {
                native::events::deliver(native::events::EventKind::Window, {{"type", 1}, {"windowID", window->id}});
            }
        });
        window->onRender->add([&](const runtime::Ref<wren::graphics::RenderContext>& c) {
            if (c == window->context) ++renders;
        });
        app->onExit->add([&](int32_t code) {
            // 19 intervals of 10 ms at 100 frames a second; the loop never runs ahead of its rate.
            const bool rate = lastAt - firstAt >= 150;
            std::fprintf(stderr, "exit=%d updates=%d renders=%d rate=%s\n", code, updates, renders, rate ? "ok" : "fast");
        });
        testsupport::endsWithin(std::chrono::seconds(10), "the loop", [this] { app->exec(); });
        std::_Exit(4);  // the close must end the process before the loop returns
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "exit=0 updates=20 renders=[1-9][0-9]* rate=ok");
}

TEST_F(ShellTest, SoftwarePathFillsTheWindowSurfaceThroughCairo) {
    auto window = open(record({{"width", 64}, {"height", 48}, {"context", record({{"type", "cairo"}})}}));
    ASSERT_FALSE(window->__backend->useHardware);
    window->onRender->add([](const runtime::Ref<wren::graphics::RenderContext>& context) {
        context->cairo->setSourceRGB(1.0, 0.5, 0.0);
        context->cairo->paint();
    });
    app->__backend->renderEventInfo->type = 0;
    app->__backend->handleRenderEvent();

    // The frame was presented and the pixels unlocked; lock again and read them back.
    Value lock = NativeCFFI::wren_window_context_lock(window->__backend->handle);
    ASSERT_FALSE(lock.isNull());
    const auto* pixels = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(lock.field("pixels").toFloat()));
    const int pitch = lock.field("pitch").toInt32();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{30, 20}}) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, pixels + y * pitch + x * 4, 4);
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFF8000u) << x << "," << y;
    }
    NativeCFFI::wren_window_context_unlock(window->__backend->handle);
}

TEST_F(ShellTest, AFailedWindowIsLoggedWithItsReasonAndEveryNativeCallIsSkipped) {
    // Under the default log settings, where an error line would throw out of the constructor.
    ASSERT_TRUE(wren::utils::Log::throwErrors);
    testing::internal::CaptureStderr();
    runtime::Ref<wren::ui::Window> window;
    EXPECT_NO_THROW(window = runtime::make<wren::ui::Window>(app.get(), record({{"width", -5}, {"title", "Broken"}})));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(window);
    EXPECT_NE(logged.find("WARNING: Could not create a window of -5x600: the size is negative"), std::string::npos)
        << logged;
    EXPECT_EQ(window->id, -1);
    EXPECT_EQ(window->__width, 0);
    EXPECT_EQ(window->__title, "Broken");
    ASSERT_TRUE(window->context);
    EXPECT_EQ(window->context->type, "cairo");
    EXPECT_FALSE(window->context->cairo);
    window->__backend->render();
    window->__backend->contextFlip();
    EXPECT_EQ(window->set_cursor(wren::ui::MouseCursor::WAIT), wren::ui::MouseCursor::WAIT);
    EXPECT_TRUE(window->set_fullscreen(true)) << "the asked state comes back without a native window";
    EXPECT_EQ(window->__backend->setFrameRate(30), 30);
    int closes = 0;
    window->onClose->add([&] { ++closes; });
    window->close();
    window->close();
    EXPECT_EQ(closes, 1);
}

TEST_F(ShellTest, GLNamesReadBackGiveTheHandleThatMadeThem) {
    using wren::graphics::opengl::GLObject;
    auto window = open(record({{"width", 16}, {"height", 16}}));
    ASSERT_TRUE(window->__backend->useHardware);
    window->__backend->render();
    EXPECT_FALSE(wren::graphics::opengl::_GLBuffer::GLBuffer_Impl_::fromInt(0));
    auto buffer = wren::graphics::opengl::_GLBuffer::GLBuffer_Impl_::fromInt(77);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->id, 77);
    EXPECT_FALSE(buffer->ptr.isNull());
    EXPECT_EQ(wren::graphics::opengl::_GLBuffer::GLBuffer_Impl_::fromInt(77), buffer);
    EXPECT_NE(wren::graphics::opengl::_GLTexture::GLTexture_Impl_::fromInt(77), buffer) << "kinds are apart";
    NativeCFFI::wren_gl_object_deregister(buffer->ptr);
}

// The backend's mark of a close under way is read only by name: written true it would make every
// later close return at once, and a person could never close the window again.
TEST_F(ShellTest, AWindowsCloseUnderWayIsNotWrittenByName) {
    auto window = open(record({{"width", 16}, {"height", 16}}));
    auto other = open(record({{"width", 16}, {"height", 16}}));  // the program goes on without the first
    auto& backend = *window->__backend;
    const runtime::ClassInfo& info = *backend.getClass();
    for (const Value& v : {Value(true), Value(1), Value(false)}) {
        SCOPED_TRACE(v.toString());
        EXPECT_THROW(info.setField(backend, "closing", v), runtime::Exception);
        EXPECT_EQ(info.getField(backend, "closing"), Value(false));
    }
    int closes = 0;
    window->onClose->add([&] { ++closes; });
    window->close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(backend.handle.isNull());
    EXPECT_EQ(app->__windows, (std::vector<runtime::Ref<wren::ui::Window>>{other}));
}
