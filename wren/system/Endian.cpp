#include "wren/system/Endian.h"

namespace wren::system {

RUNTIME_REGISTER_ENUM(endianEnum, "wren.system.Endian", {{"LITTLE_ENDIAN", 0}, {"BIG_ENDIAN", 0}});

}  // namespace wren::system
