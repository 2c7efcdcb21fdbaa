#include "wren/math/Vector4.h"

#include "runtime/ClassInfo.h"

namespace wren::math {

RUNTIME_REGISTER_CLASS(Vector4, "wren.math.Vector4", runtime::Object) {
    c.field("w", &Vector4::w).field("x", &Vector4::x).field("y", &Vector4::y).field("z", &Vector4::z);
    c.constructor([](runtime::Args a) {
        return runtime::make<Vector4>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                      runtime::argOr(a, 3, 0.0));
    });
}

}  // namespace wren::math
