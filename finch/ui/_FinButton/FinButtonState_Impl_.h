// The functions of the button statuses as they are reached by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::ui::_FinButton {

class FinButtonState_Impl_ : public runtime::Object {
    RUNTIME_CLASS(FinButtonState_Impl_);

    FinButtonState_Impl_() = default;

    [[nodiscard]] static int32_t toInt(int32_t state) { return state; }
    // "normal", "highlight", "pressed" or "disabled"; null for any other value.
    [[nodiscard]] static const char* name(int32_t state);
    [[nodiscard]] static std::optional<std::string> toString(int32_t state);
};

}  // namespace finch::ui::_FinButton
