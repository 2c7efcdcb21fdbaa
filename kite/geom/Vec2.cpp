#include "kite/geom/Vec2.h"

#include <cmath>

#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::geom::Vec2, "kite.geom.Vec2", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::Vec2& o) { return kite_impl::innerHandle(o, &kite::geom::Vec2::ki_inner); });
    using V = kite::geom::Vec2;
    c.constructor([](runtime::Args a) { return runtime::make<V>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)); });
    // The pool's own link, kept alive by the pool: read by name, never written.
    c.field("ki_pool", [](V& v) { return runtime::Value(v.ki_pool); });
    c.method("lsq", &V::lsq);
    c.method("subeq", 1, [](V& v, runtime::Args a) { return runtime::Value(runtime::Ref<V>(v.subeq(runtime::arg<V*>(a, 0)))); });
    c.method("rotate", 1, [](V& v, runtime::Args a) { return runtime::Value(runtime::Ref<V>(v.rotate(runtime::arg<double>(a, 0)))); });
    c.method("toString", &V::toString);
}

namespace kite::geom {

using kite_impl::geom::KI_Vec2;
using kite_impl::util::KI_PubPool;

Vec2::Vec2(double x, double y) {
    ki_inner = KI_Vec2::get(x, y, false);
    ki_inner->outer = this;
}

Vec2::~Vec2() { releaseInner_(); }

void Vec2::releaseInner_() {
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
    releaseInner_();
    KI_PubPool::give(KI_PubPool::poolVec2, this);
}

KI_Vec2* Vec2::record_() const {
    if (!ki_inner) throw runtime::Exception("Vec2 used after it was disposed");
    return ki_inner;
}

double Vec2::get_x() const {
    KI_Vec2* r = record_();
    r->validate();
    return r->x;
}

double Vec2::get_y() const {
    KI_Vec2* r = record_();
    r->validate();
    return r->y;
}

// NaN never equals itself, so a NaN is always written.
double Vec2::set_x(double x) {
    KI_Vec2* r = record_();
    r->validate();
    if (r->x != x) {
        r->x = x;
        r->invalidate();
    }
    r->validate();
    return r->x;
}

double Vec2::set_y(double y) {
    KI_Vec2* r = record_();
    r->validate();
    if (r->y != y) {
        r->y = y;
        r->invalidate();
    }
    r->validate();
    return r->y;
}

Vec2* Vec2::setxy(double x, double y) {
    KI_Vec2* r = record_();
    r->validate();
    if (r->x == x) {
        r->validate();
        if (r->y == y) return this;
    }
    r->x = x;
    r->y = y;
    r->invalidate();
    return this;
}

double Vec2::get_length() const { return std::sqrt(get_x() * get_x() + get_y() * get_y()); }

double Vec2::set_angle(double angle) {
    const double l = get_length();
    setxy(l * std::cos(angle), l * std::sin(angle));
    return angle;
}

double Vec2::lsq() const { return get_y() * get_y() + get_x() * get_x(); }

Vec2* Vec2::rotate(double angle) {
    KI_Vec2* r = record_();
    if (std::fmod(angle, 2 * 3.141592653589793) == 0) return this;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double x = r->x;
    const double y = r->y;
    r->y = y * c + x * s;
    r->x = x * c - y * s;
    r->invalidate();
    return this;
}

Vec2* Vec2::subeq(Vec2* vector) {
    if (!vector) runtime::throwNullReference();
    const double ax = get_x();
    const double bx = vector->get_x();
    const double nx = ax - bx;
    const double ay = get_y();
    const double by = vector->get_y();
    setxy(nx, ay - by);
    vector->disposeIfWeak();
    return this;
}

bool Vec2::isWeak() const { return ki_inner && ki_inner->weak; }

void Vec2::disposeIfWeak() {
    if (isWeak()) dispose();
}

std::string Vec2::toString() const {
    KI_Vec2* r = record_();
    r->validate();
    return r->toString();
}

void Vec2::bindView(KI_Vec2* record) {
    releaseInner_();
    ki_inner = record;
    ki_ownsInner = false;
    record->outer = this;
}

}  // namespace kite::geom
