#include "kite/geom/Vec3.h"

#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Vec3.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::geom::Vec3, "kite.geom.Vec3", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::Vec3& o) { return kite_impl::innerHandle(o, &kite::geom::Vec3::ki_inner); });
    using V = kite::geom::Vec3;
    c.constructor([](runtime::Args a) {
        return runtime::make<V>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0));
    });
    // The pool's own link, kept alive by the pool: read by name, never written.
    c.field("ki_pool", [](V& v) { return runtime::Value(v.ki_pool); });
    c.method("setxyz", 3, [](V& v, runtime::Args a) {
        return runtime::Value(runtime::Ref<V>(v.setxyz(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1),
                                                       runtime::arg<double>(a, 2))));
    });
    c.method("dispose", &V::dispose);
    c.method("toString", &V::toString);
    c.staticMethod("get", 3, [](runtime::Args a) {
        return runtime::Value(V::get(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0)));
    });
}

namespace kite::geom {

using kite_impl::geom::KI_Vec3;
using kite_impl::util::KI_PubPool;

Vec3::Vec3(double x, double y, double z) : record_(std::make_unique<KI_Vec3>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    set_x(x);
    set_y(y);
    set_z(z);
}

Vec3::~Vec3() = default;

runtime::Ref<Vec3> Vec3::get(double x, double y, double z) {
    runtime::Ref<Vec3> v = KI_PubPool::take(KI_PubPool::poolVec3);
    if (!v) return runtime::make<Vec3>(x, y, z);
    // The old owner's hook goes first: run after the stores, it would refill the old owner's value.
    v->ki_inner->immutable = false;
    v->ki_inner->_validate = nullptr;
    v->set_x(x);
    v->set_y(y);
    v->set_z(z);
    return v;
}

void Vec3::dispose() { KI_PubPool::give(KI_PubPool::poolVec3, this); }

// The record stays attached while pooled, so a stale handle would silently read or overwrite the
// values of whoever gets it next.
KI_Vec3* Vec3::live_() const {
    if (ki_pooled) throw runtime::Exception("Vec3 used after it was disposed");
    return ki_inner;
}

Vec3* Vec3::setxyz(double x, double y, double z) {
    set_x(x);
    set_y(y);
    set_z(z);
    return this;
}

std::string Vec3::toString() const {
    const double x = get_x();
    const double y = get_y();
    const double z = get_z();
    return "{ x: " + runtime::formatFloat(x) + " y: " + runtime::formatFloat(y) + " z: " + runtime::formatFloat(z) + " }";
}

double Vec3::get_x() const {
    KI_Vec3* r = live_();
    if (r->_validate) r->_validate();
    return r->x;
}

double Vec3::get_y() const {
    KI_Vec3* r = live_();
    if (r->_validate) r->_validate();
    return r->y;
}

double Vec3::get_z() const {
    KI_Vec3* r = live_();
    if (r->_validate) r->_validate();
    return r->z;
}

double Vec3::set_x(double x) {
    live_()->x = x;
    if (ki_inner->_validate) ki_inner->_validate();
    return x;
}

double Vec3::set_y(double y) {
    live_()->y = y;
    if (ki_inner->_validate) ki_inner->_validate();
    return y;
}

double Vec3::set_z(double z) {
    live_()->z = z;
    if (ki_inner->_validate) ki_inner->_validate();
    return z;
}

}  // namespace kite::geom
