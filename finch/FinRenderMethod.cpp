#include "finch/FinRenderMethod.h"

namespace finch {

RUNTIME_REGISTER_ENUM(finRenderMethodEnum, "finch.FinRenderMethod", {{"DRAW_TILES", 0}, {"BLITTING", 0}});

}  // namespace finch
