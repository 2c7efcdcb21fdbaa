#include "wren/math/Vector2.h"

#include "runtime/ClassInfo.h"

namespace wren::math {

RUNTIME_REGISTER_CLASS(Vector2, "wren.math.Vector2", runtime::Object) {
    c.field("x", &Vector2::x).field("y", &Vector2::y);
    c.method("offset", &Vector2::offset);
    c.constructor([](runtime::Args a) { return runtime::make<Vector2>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)); });
}

}  // namespace wren::math
