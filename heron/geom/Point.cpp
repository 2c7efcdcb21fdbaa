#include "heron/geom/Point.h"

namespace heron::geom {

const runtime::Ref<wren::math::Vector2>& Point::__toWrenVector2() const {
    if (!__wrenVector2) __wrenVector2 = runtime::make<wren::math::Vector2>(0, 0);
    __wrenVector2->x = x;
    __wrenVector2->y = y;
    return __wrenVector2;
}

}  // namespace heron::geom
