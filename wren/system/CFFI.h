// Switches of the native route: whether the native entry points exist on this platform and whether
// native routines may be used. The image layer reads `enabled` before each native pixel operation
// and before decoding an image file natively.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace wren::system {

class CFFI : public runtime::Object {
    RUNTIME_CLASS(CFFI);

    CFFI() = delete;

    static inline bool available = false;
    static inline bool enabled = false;

    // Class initialisation; runs before the entry-point table binds.
    static void __init();
};

}  // namespace wren::system
