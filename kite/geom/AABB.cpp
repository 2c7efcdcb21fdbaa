#include "kite/geom/AABB.h"

#include "kite/geom/Vec2.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_AABB.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::geom::AABB, "kite.geom.AABB", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::AABB& o) { return kite_impl::innerHandle(o, &kite::geom::AABB::ki_inner); });
    using B = kite::geom::AABB;
    c.constructor([](runtime::Args a) {
        return runtime::make<B>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                runtime::argOr(a, 3, 0.0));
    });
    c.method("toString", &B::toString);
}

namespace kite::geom {

using kite_impl::geom::KI_AABB;

AABB::AABB(double x, double y, double width, double height) {
    ki_inner = KI_AABB::get(x, y, x + width, y + height);
    ki_inner->outer = this;
}

AABB::~AABB() {
    if (ki_inner && ki_inner->outer == this) KI_AABB::free(ki_inner);
}

double AABB::set_x(double x) {
    KI_AABB* r = ki_inner;
    if (r->_validate) r->_validate();
    if (x != r->minx) {
        r->maxx = x - r->minx + r->maxx;
        r->minx = x;
        if (r->_invalidate) r->_invalidate(r);
    }
    if (r->_validate) r->_validate();
    return r->minx;
}

double AABB::set_y(double y) {
    KI_AABB* r = ki_inner;
    if (r->_validate) r->_validate();
    if (y != r->miny) {
        r->maxy = y - r->miny + r->maxy;
        r->miny = y;
        if (r->_invalidate) r->_invalidate(r);
    }
    if (r->_validate) r->_validate();
    return r->miny;
}

runtime::Ref<Vec2> AABB::get_min() { return runtime::Ref<Vec2>(ki_inner->getmin()); }
runtime::Ref<Vec2> AABB::get_max() { return runtime::Ref<Vec2>(ki_inner->getmax()); }

std::string AABB::toString() const {
    if (ki_inner->_validate) ki_inner->_validate();
    return ki_inner->toString();
}

}  // namespace kite::geom
