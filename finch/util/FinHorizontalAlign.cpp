#include "finch/util/FinHorizontalAlign.h"

namespace finch::util {

RUNTIME_REGISTER_ENUM(finHorizontalAlignEnum, "finch.util.FinHorizontalAlign", {{"LEFT", 0}, {"CENTER", 0}, {"RIGHT", 0}});

}  // namespace finch::util
