#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "NativeEntryCall.h"
#include "RecordRecorder.h"
#include "native/events/EventManagers.h"
#include "native/window/NativeWindow.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"

namespace window_flag = runtime::native::window_flag;

namespace {

using runtime::Value;
using testsupport::nativeEntry;

// A record's fields as written, in the order the native layer wrote them.
using testsupport::RecordRecorder;
using testsupport::Snapshot;

Value makeWindow(const Value& app, int32_t w, int32_t h, int32_t flags, const char* title) {
    return nativeEntry<"oiiiso">("wren_window_create")(app, w, h, flags, title);
}

}  // namespace

class NativeLoopTest : public ::testing::Test {
protected:
    void TearDown() override { native::events::clearManagers(); }
};

TEST_F(NativeLoopTest, HardwareWindowPumpsFramesAndDeliversInputRecordsInFieldOrder) {
    Value app = nativeEntry<"o">("wren_application_create")();
    ASSERT_TRUE(app.isObject());
    const int32_t flags = window_flag::Hardware | window_flag::DepthBuffer | window_flag::StencilBuffer |
                          window_flag::ColorDepth32;
    Value window = makeWindow(app, 320, 200, flags, "Loop");
    ASSERT_TRUE(window.isObject());
    EXPECT_EQ(nativeEntry<"oo">("wren_window_get_context_type")(window).toString(), "opengl");
    EXPECT_EQ(nativeEntry<"oi">("wren_window_get_width")(window), 320);
    EXPECT_EQ(nativeEntry<"oi">("wren_window_get_height")(window), 200);
    EXPECT_GT(nativeEntry<"od">("wren_window_get_scale")(window), 0.0);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input starts off";

    nativeEntry<"ov">("wren_window_context_make_current")(window);
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES"), std::string::npos) << version;
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    int alpha = 0;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
    EXPECT_EQ(alpha, 8) << "32-bit colour asks for an alpha channel";

    const int32_t id = nativeEntry<"oi">("wren_window_get_id")(window);
    RecordRecorder application, render, key, mouse, windowEvents;
    nativeEntry<"oov">("wren_application_event_manager_register")(application.handler(), application.record);
    nativeEntry<"oov">("wren_key_event_manager_register")(key.handler(), key.record);
    nativeEntry<"oov">("wren_mouse_event_manager_register")(mouse.handler(), mouse.record);
    nativeEntry<"oov">("wren_window_event_manager_register")(windowEvents.handler(), windowEvents.record);
    int frames = 0;
    uint8_t drawn[4] = {};
    nativeEntry<"oov">("wren_render_event_manager_register")(
        Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
            ++frames;
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glReadPixels(160, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, drawn);
            nativeEntry<"ov">("wren_window_context_flip")(window);
            if (frames == 3) nativeEntry<"oi">("wren_application_quit")(app);
            return {};
        })),
        render.record);
    nativeEntry<"odv">("wren_application_set_frame_rate")(app, 200.0);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = static_cast<Uint32>(id);
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = static_cast<Uint32>(id);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = 2;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = static_cast<Uint32>(id);
    e.motion.x = 11;
    e.motion.y = 22;
    e.motion.xrel = 3;
    e.motion.yrel = -4;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = static_cast<Uint32>(id);
    e.wheel.y = -3;
    e.wheel.preciseY = -3;
    SDL_PushEvent(&e);
    for (Uint8 focus : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}) {
        e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = static_cast<Uint32>(id);
        e.window.event = focus;
        SDL_PushEvent(&e);
    }

    EXPECT_EQ(nativeEntry<"oi">("wren_application_exec")(app), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(std::vector<int>(drawn, drawn + 4), (std::vector<int>{0, 255, 0, 255})) << "the frame was drawn";
    ASSERT_GE(application.seen.size(), 3u);
    for (const auto& s : application.seen) {
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0], (std::pair<std::string, std::string>("type", "0")));
        EXPECT_EQ(s[1].first, "deltaTime");
        EXPECT_GE(std::stoi(s[1].second), 0);
    }

    const std::string idText = std::to_string(id);
    ASSERT_EQ(key.seen.size(), 1u);
    EXPECT_EQ(key.seen[0], (Snapshot{{"type", "0"}, {"windowID", idText}, {"keyCode", "13"}, {"modifier", "256"}}));

    ASSERT_EQ(mouse.seen.size(), 3u);
    const std::vector<std::string> mouseFields = {"type", "windowID", "x", "y", "button", "movementX", "movementY",
                                                  "clickCount"};
    const std::vector<std::vector<std::string>> mouseValues = {
        {"0", idText, "10", "20", "2", "0", "0", "2"},   // right button, double click
        {"2", idText, "11", "22", "0", "3", "-4", "0"},  // move
        {"3", idText, "0", "-3", "0", "0", "0", "0"},    // wheel
    };
    for (size_t i = 0; i < mouseValues.size(); ++i) {
        Snapshot expected;
        for (size_t f = 0; f < mouseFields.size(); ++f) expected.emplace_back(mouseFields[f], mouseValues[i][f]);
        EXPECT_EQ(mouse.seen[i], expected) << i;
    }

    // Focus changes come in pairs: activate then focus in, deactivate then focus out.
    std::vector<std::string> codes;
    for (const auto& s : windowEvents.seen) {
        ASSERT_EQ(s.size(), 6u);
        EXPECT_EQ(s[1].first, "windowID");
        codes.push_back(s[0].second);
    }
    std::string joined;
    for (const auto& c : codes) joined += c + ",";
    EXPECT_NE(joined.find("0,5,2,6,"), std::string::npos) << joined;

    nativeEntry<"ov">("wren_window_close")(window);
    EXPECT_EQ(nativeEntry<"oi">("wren_window_get_width")(window), 0);
}

TEST_F(NativeLoopTest, SoftwareWindowLendsItsPixelsWithTheirLength) {
    Value app = nativeEntry<"o">("wren_application_create")();
    Value window = makeWindow(app, 64, 48, 0, "Soft");
    ASSERT_TRUE(window.isObject());
    EXPECT_EQ(nativeEntry<"oo">("wren_window_get_context_type")(window).toString(), "software");
    const int before = native::window::openWindowCount();

    Value lock = nativeEntry<"oo">("wren_window_context_lock")(window);
    ASSERT_TRUE(lock.isAnonymous());
    const double pixels = lock.field("pixels").toFloat();
    const int32_t width = lock.field("width").toInt32(), height = lock.field("height").toInt32();
    const int32_t pitch = lock.field("pitch").toInt32();
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_GE(pitch, 64 * 4);
    EXPECT_EQ(runtime::native::bytesAvailableAt(pixels), static_cast<size_t>(pitch) * height);
    EXPECT_EQ(runtime::native::bytesAvailableAt(pixels + pitch), static_cast<size_t>(pitch) * (height - 1));
    nativeEntry<"ov">("wren_window_context_unlock")(window);
    EXPECT_EQ(runtime::native::bytesAvailableAt(pixels), 0u) << "an unlocked surface is no longer lent";
    nativeEntry<"ov">("wren_window_context_flip")(window);

    nativeEntry<"obv">("wren_window_set_text_input_enabled")(window, true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    nativeEntry<"obv">("wren_window_set_text_input_enabled")(window, false);
    EXPECT_FALSE(SDL_IsTextInputActive());

    Value rect = Value::object();
    for (const char* f : {"x", "y", "width", "height"}) rect.setField(f, 8);
    nativeEntry<"oov">("wren_window_set_text_input_rect")(window, rect);
    // Hidden, then every cursor of the table; the offscreen driver may have none to show.
    for (int32_t cursor = 0; cursor <= 12; ++cursor) nativeEntry<"oiv">("wren_window_set_cursor")(window, cursor);
    EXPECT_FALSE(nativeEntry<"obb">("wren_window_set_fullscreen")(window, false));

    nativeEntry<"ov">("wren_window_close")(window);
    EXPECT_EQ(native::window::openWindowCount(), before - 1);
    // A closed or absent window answers harmlessly.
    EXPECT_TRUE(nativeEntry<"oo">("wren_window_context_lock")(window).isNull());
    EXPECT_TRUE(nativeEntry<"oo">("wren_window_get_context_type")(Value()).isNull());
    EXPECT_EQ(nativeEntry<"oi">("wren_window_get_id")(Value()), -1);
    EXPECT_TRUE(makeWindow(Value(), 10, 10, 0, "no application").isNull());
}

TEST_F(NativeLoopTest, CreationFlagsBecomeSdlWindowFlags) {
    Value app = nativeEntry<"o">("wren_application_create")();
    using namespace native::window;
    const struct {
        int32_t flags;
        Uint32 sdl;
    } cases[] = {
        {window_flag::Hidden, SDL_WINDOW_HIDDEN},
        {window_flag::Resizable, SDL_WINDOW_RESIZABLE},
        {window_flag::Borderless, SDL_WINDOW_BORDERLESS},
        {window_flag::AllowHighDpi, SDL_WINDOW_ALLOW_HIGHDPI},
        {window_flag::AlwaysOnTop, SDL_WINDOW_ALWAYS_ON_TOP},
        {window_flag::Hardware | window_flag::DepthBuffer, SDL_WINDOW_OPENGL},
    };
    for (const auto& c : cases) {
        Value window = makeWindow(app, 40, 30, c.flags, "Flags");
        ASSERT_TRUE(window.isObject()) << c.flags;
        SDL_Window* sdl = SDL_GetWindowFromID(static_cast<Uint32>(nativeEntry<"oi">("wren_window_get_id")(window)));
        ASSERT_NE(sdl, nullptr);
        EXPECT_EQ(SDL_GetWindowFlags(sdl) & c.sdl, c.sdl) << c.flags;
        if (!(c.flags & window_flag::Hardware)) {
            EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u) << c.flags;
        }
        nativeEntry<"ov">("wren_window_close")(window);
    }
}

TEST_F(NativeLoopTest, ClipboardTextRoundTrips) {
    nativeEntry<"sv">("wren_clipboard_set_text")("copied text");
    EXPECT_EQ(nativeEntry<"o">("wren_clipboard_get_text")().toString(), "copied text");
}

// A frame rate that sets no pace, or one raised by an input event while the loop waits out a very
// low one, keeps the frames coming. A second dropped file is the way out should the loop stop
// producing frames, so the test fails instead of hanging.
TEST_F(NativeLoopTest, FrameRateRaisedWhileWaitingTakesEffect) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double first, raised;
    } cases[] = {{nan, nan}, {0.0, 0.0}, {0.01, 200.0}, {1e-9, 200.0}, {1e-300, 200.0}};
    for (const auto& c : cases) {
        Value app = nativeEntry<"o">("wren_application_create")();
        int frames = 0;
        nativeEntry<"oov">("wren_application_event_manager_register")(
            Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
                if (++frames == 1) {
                    SDL_Event e{};
                    e.type = SDL_DROPFILE;
                    e.drop.file = SDL_strdup("raise");
                    SDL_PushEvent(&e);
                }
                if (frames == 3) nativeEntry<"oi">("wren_application_quit")(app);
                return {};
            })),
            Value::object());
        Value drop = Value::object();
        nativeEntry<"oov">("wren_drop_event_manager_register")(
            Value(runtime::DynamicFunction([&](std::span<const Value>) -> Value {
                if (drop.field("file").toString() == "raise") {
                    nativeEntry<"odv">("wren_application_set_frame_rate")(app, c.raised);
                } else {
                    nativeEntry<"oi">("wren_application_quit")(app);
                }
                return {};
            })),
            drop);
        nativeEntry<"odv">("wren_application_set_frame_rate")(app, c.first);
        SDL_TimerID wayOut = SDL_AddTimer(
            5000,
            [](Uint32, void*) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_DROPFILE;
                e.drop.file = SDL_strdup("way out");
                SDL_PushEvent(&e);
                return 0;
            },
            nullptr);
        nativeEntry<"oi">("wren_application_exec")(app);
        SDL_RemoveTimer(wayOut);
        EXPECT_EQ(frames, 3) << c.first << " raised to " << c.raised;
        native::events::clearManagers();
    }
}
