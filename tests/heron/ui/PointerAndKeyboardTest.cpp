#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "heron/ui/Keyboard.h"
#include "heron/ui/Mouse.h"
#include "heron/ui/_MouseCursor/MouseCursor_Impl_.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

using heron::ui::Keyboard;
using heron::ui::Mouse;
using wren::ui::MouseCursor;

TEST(Keyboard, CharCodes) {
    struct Case {
        int32_t key;
        bool shift;
        int32_t code;
    };
    const Case cases[] = {
        {65, false, 97}, {65, true, 65}, {90, false, 122}, {49, true, 33}, {48, true, 41}, {50, true, 64},
        {55, false, 55}, {105, false, 57}, {96, true, 48}, {8, true, 8}, {9, false, 9}, {9, true, 0},
        {13, true, 13}, {27, true, 0}, {46, false, 127}, {106, false, 42}, {107, true, 43}, {108, false, 44},
        {109, false, 0}, {112, false, 0}, {186, false, 59}, {186, true, 58}, {187, true, 43}, {188, true, 60},
        {189, true, 95}, {190, false, 46}, {191, true, 63}, {192, true, 126}, {219, false, 91}, {220, true, 124},
        {221, false, 93}, {222, true, 34},
        // Keypad decimal and divide type "." and "/"; Space types a space with Shift held.
        {110, false, 46}, {110, true, 46}, {111, false, 47}, {111, true, 47}, {32, false, 32}, {32, true, 32},
    };
    // The same through the class's static by name; shift left out counts as false.
    const runtime::Value byName = runtime::ClassInfo::forName("heron.ui.Keyboard")->getStatic("__getCharCode");
    for (const Case& c : cases) {
        EXPECT_EQ(Keyboard::__getCharCode(c.key, c.shift), c.code) << c.key << " " << c.shift;
        const runtime::Value args[] = {runtime::Value(c.key), runtime::Value(c.shift)};
        EXPECT_EQ(byName.call(args), runtime::Value(c.code)) << c.key << " " << c.shift;
    }
    const runtime::Value keyOnly[] = {runtime::Value(105.0)};
    EXPECT_EQ(byName.call(keyOnly), runtime::Value(57));
}

TEST(MouseCursorNames, ToApplicationCursors) {
    using heron::ui::_MouseCursor::MouseCursor_Impl_;
    struct Case {
        std::optional<std::string> name;
        MouseCursor cursor;
    };
    const Case cases[] = {
        {"arrow", MouseCursor::ARROW},       {"button", MouseCursor::POINTER},     {"crosshair", MouseCursor::CROSSHAIR},
        {"custom", MouseCursor::CUSTOM},     {"hand", MouseCursor::MOVE},          {"ibeam", MouseCursor::TEXT},
        {"resize_nesw", MouseCursor::RESIZE_NESW}, {"resize_ns", MouseCursor::RESIZE_NS},
        {"resize_nwse", MouseCursor::RESIZE_NWSE}, {"resize_we", MouseCursor::RESIZE_WE},
        {"wait", MouseCursor::WAIT},         {"waitarrow", MouseCursor::WAIT_ARROW}, {"auto", MouseCursor::DEFAULT},
        {std::nullopt, MouseCursor::DEFAULT}, {"Arrow", MouseCursor::DEFAULT},
    };
    // By name the answer is the application layer's cursor value.
    const runtime::Value byName =
        runtime::ClassInfo::forName("heron.ui._MouseCursor.MouseCursor_Impl_")->getStatic("toWrenCursor");
    for (const Case& c : cases) {
        EXPECT_EQ(MouseCursor_Impl_::toWrenCursor(c.name), c.cursor) << c.name.value_or("null");
        const runtime::Value args[] = {c.name ? runtime::Value(*c.name) : runtime::Value()};
        const runtime::Value cursor = byName.call(args);
        ASSERT_TRUE(cursor.isEnum());
        EXPECT_EQ(cursor.asEnum()->type, &wren::ui::mouseCursorEnum());
        EXPECT_EQ(cursor.asEnum()->index, static_cast<int32_t>(c.cursor)) << c.name.value_or("null");
    }
    EXPECT_EQ(wren::ui::toString(MouseCursor::WAIT_ARROW), "MouseCursor.WAIT_ARROW");
}

TEST(Mouse, HideShowAndCursorReachEveryWindow) {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto app = runtime::make<wren::app::Application>();
    wren::app::Application::current = app.get();
    runtime::Value attributes = runtime::Value::object();
    attributes.setField("width", 16);
    attributes.setField("height", 16);
    auto window = runtime::make<wren::ui::Window>(app.get(), attributes);
    app->addWindow_(window);
    auto cursor = [&] { return window->__backend->cursor; };

    Mouse::hide();
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(Mouse::set_cursor(std::string("button")), std::optional<std::string>("button"));
    EXPECT_EQ(cursor(), std::nullopt) << "hidden: the name is kept, no window changes";
    Mouse::show();
    EXPECT_EQ(cursor(), MouseCursor::POINTER);
    EXPECT_EQ(Mouse::__cursor, std::optional<std::string>("button"));
    EXPECT_EQ(Mouse::set_cursor(std::nullopt), std::optional<std::string>("auto"));
    EXPECT_EQ(cursor(), MouseCursor::POINTER) << "auto leaves the cursor to the stage";
    EXPECT_EQ(Mouse::set_cursor(std::string("Arrow")), std::optional<std::string>("Arrow"));
    EXPECT_EQ(cursor(), MouseCursor::POINTER);
    Mouse::set_cursor(std::string("ibeam"));
    EXPECT_EQ(cursor(), MouseCursor::TEXT);
    Mouse::set_cursor(std::string("auto"));
    EXPECT_FALSE(Mouse::__hidden);

    // The framework's mouse reaches the same operations by name.
    const auto& info = *runtime::ClassInfo::forName("heron.ui.Mouse");
    info.getStatic("hide").call();
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(info.getStatic("set_cursor").call(std::vector<runtime::Value>{runtime::Value("wait")}),
              runtime::Value("wait"));
    EXPECT_EQ(cursor(), std::nullopt);
    info.getStatic("show").call();
    EXPECT_EQ(cursor(), MouseCursor::WAIT);
    Mouse::set_cursor(std::string("auto"));
}
