#include "wren/math/CairoMatrix3.h"

#include "runtime/ClassInfo.h"

namespace wren::math {

RUNTIME_REGISTER_CLASS(CairoMatrix3, "wren.math.CairoMatrix3", runtime::Object) {
    c.field("a", &CairoMatrix3::a).field("b", &CairoMatrix3::b).field("c", &CairoMatrix3::c);
    c.field("d", &CairoMatrix3::d).field("tx", &CairoMatrix3::tx).field("ty", &CairoMatrix3::ty);
    c.constructor([](runtime::Args a) {
        return runtime::make<CairoMatrix3>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                           runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0));
    });
}

}  // namespace wren::math
