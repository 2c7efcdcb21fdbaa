#include "wren/system/CFFI.h"

#include "runtime/ClassInfo.h"

namespace wren::system {

RUNTIME_REGISTER_CLASS(CFFI, "wren.system.CFFI", runtime::Object) {
    c.staticField("available", &CFFI::available).staticField("enabled", &CFFI::enabled);
}

void CFFI::__init() {
    available = true;
    enabled = true;
}

}  // namespace wren::system
