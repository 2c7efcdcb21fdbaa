#include "wren/utils/TAError.h"

namespace wren::utils {

RUNTIME_REGISTER_ENUM(taErrorEnum, "wren.utils.TAError", {{"RangeError", 0}});

}  // namespace wren::utils
