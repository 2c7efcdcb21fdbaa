#include "heron/ui/Mouse.h"

#include "heron/ui/_MouseCursor/MouseCursor_Impl_.h"
#include "runtime/Nullable.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::ui::Mouse, "heron.ui.Mouse", runtime::Object) {
    using heron::ui::Mouse;
    c.staticField("__cursor", &Mouse::__cursor)
        .staticField("__hidden", &Mouse::__hidden)
        .staticMethod("hide", &Mouse::hide)
        .staticMethod("show", &Mouse::show)
        .staticMethod("set_cursor", &Mouse::set_cursor);
    c.constructor([](runtime::Args) { return runtime::make<Mouse>(); });
}

namespace heron::ui {

runtime::Nullable<std::string> Mouse::__cursor = "auto";
bool Mouse::__hidden = false;

namespace {
namespace mouse_detail {

void setEveryWindow(wren::ui::OptionalCursor cursor) {
    auto* application = wren::app::Application::current;
    if (!application) return;
    for (size_t i = 0; i < application->__windows.size(); ++i) {
        runtime::Ref<wren::ui::Window> window = application->__windows[i];
        if (window) window->set_cursor(cursor);
    }
}

}  // namespace mouse_detail
}  // namespace

void Mouse::hide() {
    __hidden = true;
    mouse_detail::setEveryWindow(std::nullopt);
}

void Mouse::show() {
    const auto cursor = __cursor;
    __hidden = false;
    __cursor = std::nullopt;
    set_cursor(cursor);
}

std::optional<std::string> Mouse::set_cursor(const std::optional<std::string>& value) {
    const std::string name = value.value_or("auto");
    if (auto cursor = _MouseCursor::MouseCursor_Impl_::fixedCursor_(name); cursor && !__hidden) {
        mouse_detail::setEveryWindow(*cursor);
    }
    __cursor = name;
    return name;
}

}  // namespace heron::ui
