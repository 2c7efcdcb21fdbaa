#include "finch/util/FinVerticalAlign.h"

namespace finch::util {

RUNTIME_REGISTER_ENUM(finVerticalAlignEnum, "finch.util.FinVerticalAlign", {{"TOP", 0}, {"CENTER", 0}, {"BOTTOM", 0}});

}  // namespace finch::util
