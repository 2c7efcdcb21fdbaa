// Windows asked for at sizes no window may have: each is made, held to the longest side SDL makes
// (and a GL one to what its context draws), and a size from outside past that is held the same.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "NativeEntryCall.h"
#include "native/events/EventManagers.h"
#include "native/window/NativeWindow.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"

namespace {

namespace window_flag = runtime::native::window_flag;
using runtime::Value;
using testsupport::nativeEntry;

struct Size {
    int32_t width, height;
};

Size sizeOf(const Value& window) {
    return {nativeEntry<"oi">("wren_window_get_width")(window), nativeEntry<"oi">("wren_window_get_height")(window)};
}

}  // namespace

TEST(WindowSize, EveryTooLongSideIsHeldWhenTheWindowIsMade) {
    Value app = nativeEntry<"o">("wren_application_create")();
    constexpr int32_t kMost = native::window::NativeWindow::kLargestSide;
    const struct {
        int32_t width, height;
        bool hardware;
    } cases[] = {
        {16385, 600, true},       {32767, 600, true},     {INT32_MAX, 600, true},   {800, 16385, true},
        {800, 32767, true},       {800, INT32_MAX, true}, {16385, 16385, false},    {32767, 32767, false},
        {INT32_MAX, INT32_MAX, false}, {16385, 600, false}, {600, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.hardware ? " on GL" : " in software"));
        const int32_t flags = window_flag::Hidden | window_flag::Resizable | (c.hardware ? window_flag::Hardware : 0);
        Value window = nativeEntry<"oiiiso">("wren_window_create")(app, c.width, c.height, flags, "Held");
        ASSERT_TRUE(window.isObject()) << runtime::native::failureReason();
        EXPECT_EQ(nativeEntry<"oo">("wren_window_get_context_type")(window).toString(), c.hardware ? "opengl" : "software");
        Size most{kMost, kMost};
        if (c.hardware) {
            nativeEntry<"ov">("wren_window_context_make_current")(window);
            GLint renderbuffer = 0;
            std::array<GLint, 2> viewport{};
            glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport.data());
            most = {std::min({kMost, renderbuffer, viewport[0]}), std::min({kMost, renderbuffer, viewport[1]})};
        }
        const Size held = sizeOf(window);
        EXPECT_EQ(held.width, std::min(c.width, most.width));
        EXPECT_EQ(held.height, std::min(c.height, most.height));

        // The window system or the user asking for more later: held the same.
        auto* native = dynamic_cast<native::window::NativeWindow*>(window.asObject().get());
        ASSERT_NE(native, nullptr);
        int32_t width = 40000, height = 40000;
        native::window::capWindowSize(SDL_GetWindowID(native->sdlWindow()), width, height);
        EXPECT_EQ(width, most.width);
        EXPECT_EQ(height, most.height);
        nativeEntry<"ov">("wren_window_close")(window);
    }
    native::events::clearManagers();
}
