#include "wren/system/CFFI.h"

namespace wren::system {

void CFFI::__init() {
    available = true;
    enabled = true;
}

}  // namespace wren::system
