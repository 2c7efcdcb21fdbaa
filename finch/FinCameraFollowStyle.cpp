#include "finch/FinCameraFollowStyle.h"

namespace finch {

RUNTIME_REGISTER_ENUM(finCameraFollowStyleEnum, "finch.FinCameraFollowStyle",
                      {{"LOCKON", 0},
                       {"PLATFORMER", 0},
                       {"TOPDOWN", 0},
                       {"TOPDOWN_TIGHT", 0},
                       {"SCREEN_BY_SCREEN", 0},
                       {"NO_DEAD_ZONE", 0}});

}  // namespace finch
