#include "wren/math/RGBA.h"

#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace wren::math {

namespace {
namespace rgba_reflection {

// The packed colour's class as the registry sees it: its tables and scratch values are listed
// among its statics, and none of them is reachable by name.
class RGBA_Impl_ : public runtime::Object {
    RUNTIME_CLASS(RGBA_Impl_);
};

}  // namespace rgba_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(rgba_reflection::RGBA_Impl_, "wren.math._RGBA.RGBA_Impl_", runtime::Object) {
    for (const char* name : {"__alpha16", "__clamp", "a16", "unmult"}) {
        c.staticField(name, [name]() -> runtime::Value { throw runtime::Exception("Invalid field:" + std::string(name)); });
    }
}

}  // namespace wren::math
