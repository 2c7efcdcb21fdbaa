#include "kite/geom/AABB.h"

#include "kite_impl/geom/KI_AABB.h"

namespace kite::geom {

using kite_impl::geom::KI_AABB;

AABB::AABB(double x, double y, double width, double height) {
    ki_inner = KI_AABB::get(x, y, x + width, y + height);
    ki_inner->outer = this;
}

AABB::~AABB() {
    if (ki_inner && ki_inner->outer == this) KI_AABB::free(ki_inner);
}

}  // namespace kite::geom
