// The four statuses of a framework button, held as plain integers. Their names are also the names
// of the button's four animations.
#pragma once

#include <cstdint>

namespace finch::ui {

struct FinButtonState {
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;
    static constexpr int32_t DISABLED = 3;
};

}  // namespace finch::ui
