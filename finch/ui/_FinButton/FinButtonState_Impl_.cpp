#include "finch/ui/_FinButton/FinButtonState_Impl_.h"

#include "runtime/ClassInfo.h"

namespace finch::ui::_FinButton {

const char* FinButtonState_Impl_::name(int32_t state) {
    switch (state) {
        case 0: return "normal";
        case 1: return "highlight";
        case 2: return "pressed";
        case 3: return "disabled";
        default: return nullptr;
    }
}

std::optional<std::string> FinButtonState_Impl_::toString(int32_t state) {
    const char* n = name(state);
    if (!n) return std::nullopt;
    return std::string(n);
}

}  // namespace finch::ui::_FinButton

RUNTIME_REGISTER_CLASS(finch::ui::_FinButton::FinButtonState_Impl_, "finch.ui._FinButton.FinButtonState_Impl_", runtime::Object) {
    using finch::ui::_FinButton::FinButtonState_Impl_;
    c.staticMethod("toInt", 1, [](runtime::Args a) { return runtime::Value(FinButtonState_Impl_::toInt(runtime::arg<int32_t>(a, 0))); });
    c.staticMethod("toString", 1, [](runtime::Args a) {
        return runtime::toValue(FinButtonState_Impl_::toString(runtime::arg<int32_t>(a, 0)));
    });
}
