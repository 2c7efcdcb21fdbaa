#include "wren/ui/GamepadAxis.h"

#include <array>

namespace wren::ui {

std::string GamepadAxis::toString(int32_t code) {
    static constexpr std::array<const char*, 6> names{"LEFT_X", "LEFT_Y", "RIGHT_X", "RIGHT_Y", "TRIGGER_LEFT",
                                                      "TRIGGER_RIGHT"};
    return code >= 0 && code < 6 ? std::string(names[static_cast<size_t>(code)])
                                : "UNKNOWN (" + std::to_string(code) + ")";
}

}  // namespace wren::ui
