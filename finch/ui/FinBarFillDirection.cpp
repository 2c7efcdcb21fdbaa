#include "finch/ui/FinBarFillDirection.h"

namespace finch::ui {

RUNTIME_REGISTER_ENUM(finBarFillDirectionEnum, "finch.ui.FinBarFillDirection",
                      {{"LEFT_TO_RIGHT", 0},
                       {"RIGHT_TO_LEFT", 0},
                       {"TOP_TO_BOTTOM", 0},
                       {"BOTTOM_TO_TOP", 0},
                       {"HORIZONTAL_INSIDE_OUT", 0},
                       {"HORIZONTAL_OUTSIDE_IN", 0},
                       {"VERTICAL_INSIDE_OUT", 0},
                       {"VERTICAL_OUTSIDE_IN", 0}});

FinBarFillDirection fillDirection(FinBarFillDirectionIndex index) {
    return finBarFillDirectionEnum().singleton(static_cast<int32_t>(index));
}

}  // namespace finch::ui
