#include "heron/ui/_MouseCursor/MouseCursor_Impl_.h"

#include "runtime/ClassInfo.h"

#include <array>
#include <utility>

RUNTIME_REGISTER_CLASS(heron::ui::_MouseCursor::MouseCursor_Impl_, "heron.ui._MouseCursor.MouseCursor_Impl_",
                       runtime::Object) {
    using heron::ui::_MouseCursor::MouseCursor_Impl_;
    c.constructor([](runtime::Args) { return runtime::make<MouseCursor_Impl_>(); });
    c.staticMethod("toWrenCursor", 1, [](runtime::Args a) {
        const auto cursor = MouseCursor_Impl_::toWrenCursor(runtime::arg<std::optional<std::string>>(a, 0));
        return wren::ui::mouseCursorEnum().createByIndex(static_cast<int32_t>(cursor));
    });
}

namespace heron::ui::_MouseCursor {

std::optional<wren::ui::MouseCursor> MouseCursor_Impl_::fixedCursor_(const std::optional<std::string>& name) {
    using C = wren::ui::MouseCursor;
    static constexpr std::array<std::pair<const char*, C>, 12> kNames{{
        {"arrow", C::ARROW},
        {"button", C::POINTER},
        {"crosshair", C::CROSSHAIR},
        {"custom", C::CUSTOM},
        {"hand", C::MOVE},
        {"ibeam", C::TEXT},
        {"resize_nesw", C::RESIZE_NESW},
        {"resize_ns", C::RESIZE_NS},
        {"resize_nwse", C::RESIZE_NWSE},
        {"resize_we", C::RESIZE_WE},
        {"wait", C::WAIT},
        {"waitarrow", C::WAIT_ARROW},
    }};
    if (!name) return std::nullopt;
    for (const auto& [text, cursor] : kNames) {
        if (*name == text) return cursor;
    }
    return std::nullopt;
}

wren::ui::MouseCursor MouseCursor_Impl_::toWrenCursor(const std::optional<std::string>& name) {
    return fixedCursor_(name).value_or(wren::ui::MouseCursor::DEFAULT);
}

}  // namespace heron::ui::_MouseCursor
