#include "kite/geom/Vec2.h"

#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_PubPool.h"

namespace kite::geom {

using kite_impl::geom::KI_Vec2;
using kite_impl::util::KI_PubPool;

Vec2::Vec2(double x, double y) {
    ki_inner = KI_Vec2::get(x, y, false);
    ki_inner->outer = this;
}

Vec2::~Vec2() { __releaseInner(); }

void Vec2::__releaseInner() {
    KI_Vec2* r = ki_inner;
    if (!r) return;
    if (ki_ownsInner) {
        KI_Vec2::free(r);  // clears both links
    } else {
        if (r->outer == this) r->outer = nullptr;
        // Only reached while someone else holds this vector (dispose keeps itself alive).
        if (r->ki_view.get() == this) r->ki_view = nullptr;
        ki_inner = nullptr;
    }
    ki_ownsInner = true;
}

runtime::Ref<Vec2> Vec2::get(double x, double y, bool weak) {
    runtime::Ref<Vec2> v = KI_PubPool::take(KI_PubPool::poolVec2);
    if (!v) {
        v = runtime::make<Vec2>(x, y);
    } else if (!v->ki_inner) {
        v->ki_inner = KI_Vec2::get(x, y, false);
        v->ki_inner->outer = v.get();
        v->ki_ownsInner = true;
    } else {
        v->ki_inner->x = x;
        v->ki_inner->y = y;
    }
    v->ki_inner->weak = weak;
    return v;
}

void Vec2::dispose() {
    if (ki_pooled) throw runtime::Exception("Vec2 disposed twice");
    runtime::Ref<Vec2> self(this);
    __releaseInner();
    KI_PubPool::give(KI_PubPool::poolVec2, this);
}

KI_Vec2* Vec2::__record() const {
    if (!ki_inner) throw runtime::Exception("Vec2 used after it was disposed");
    return ki_inner;
}

double Vec2::get_x() const {
    KI_Vec2* r = __record();
    r->validate();
    return r->x;
}

double Vec2::get_y() const {
    KI_Vec2* r = __record();
    r->validate();
    return r->y;
}

double Vec2::set_x(double x) {
    KI_Vec2* r = __record();
    r->x = x;
    r->invalidate();
    return x;
}

double Vec2::set_y(double y) {
    KI_Vec2* r = __record();
    r->y = y;
    r->invalidate();
    return y;
}

std::string Vec2::toString() const {
    KI_Vec2* r = __record();
    r->validate();
    return r->toString();
}

void Vec2::bindView(KI_Vec2* record) {
    __releaseInner();
    ki_inner = record;
    ki_ownsInner = false;
    record->outer = this;
}

}  // namespace kite::geom
