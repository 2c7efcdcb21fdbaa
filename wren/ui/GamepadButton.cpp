#include "wren/ui/GamepadButton.h"

#include <array>

namespace wren::ui {

std::string GamepadButton::toString(int32_t code) {
    static constexpr std::array<const char*, 15> names{
        "A",          "B",          "X",          "Y",         "BACK",     "GUIDE",     "START",     "LEFT_STICK",
        "RIGHT_STICK", "LEFT_SHOULDER", "RIGHT_SHOULDER", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT"};
    return code >= 0 && code < 15 ? std::string(names[static_cast<size_t>(code)])
                                 : "UNKNOWN (" + std::to_string(code) + ")";
}

}  // namespace wren::ui
