#include "kite/geom/Mat23.h"

#include <cmath>

#include "kite/Config.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::geom::Mat23, "kite.geom.Mat23", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::Mat23& o) { return kite_impl::innerHandle(o, &kite::geom::Mat23::ki_inner); });
    using M = kite::geom::Mat23;
    c.constructor([](runtime::Args a) {
        return runtime::make<M>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0));
    });
    c.method("singular", &M::singular).method("equiorthogonal", &M::equiorthogonal).method("toString", &M::toString);
}

namespace kite::geom {

using kite_impl::geom::KI_Mat23;

Mat23::Mat23(double a, double b, double c, double d, double tx, double ty) {
    ki_inner = KI_Mat23::get();
    ki_inner->outer = this;
    set_a(a);
    set_b(b);
    set_tx(tx);
    set_c(c);
    set_d(d);
    set_ty(ty);
}

// The record is this handle's alone and dies with it.
Mat23::~Mat23() { delete ki_inner; }

double Mat23::write_(double KI_Mat23::*entry, double v) {
    ki_inner->*entry = v;
    if (ki_inner->_invalidate) ki_inner->_invalidate();
    return v;
}

double Mat23::get_a() const { return ki_inner->a; }
double Mat23::get_b() const { return ki_inner->b; }
double Mat23::get_c() const { return ki_inner->c; }
double Mat23::get_d() const { return ki_inner->d; }
double Mat23::get_tx() const { return ki_inner->tx; }
double Mat23::get_ty() const { return ki_inner->ty; }
double Mat23::set_a(double v) { return write_(&KI_Mat23::a, v); }
double Mat23::set_b(double v) { return write_(&KI_Mat23::b, v); }
double Mat23::set_c(double v) { return write_(&KI_Mat23::c, v); }
double Mat23::set_d(double v) { return write_(&KI_Mat23::d, v); }
double Mat23::set_tx(double v) { return write_(&KI_Mat23::tx, v); }
double Mat23::set_ty(double v) { return write_(&KI_Mat23::ty, v); }

bool Mat23::singular() const {
    const KI_Mat23& m = *ki_inner;
    const double norm = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    return norm > kite::Config::illConditionedThreshold * std::fabs(m.a * m.d - m.b * m.c);
}

bool Mat23::equiorthogonal() const {
    if (singular()) return false;
    const KI_Mat23& m = *ki_inner;
    const double e = kite::Config::epsilon;
    const double skew = m.a * m.b + m.c * m.d;
    if (!(skew * skew < e)) return false;
    const double stretch = m.a * m.a + m.b * m.b - m.c * m.c - m.d * m.d;
    return stretch * stretch < e;
}

std::string Mat23::toString() const {
    using runtime::formatFloat;
    const KI_Mat23& m = *ki_inner;
    return "{ a: " + formatFloat(m.a) + " b: " + formatFloat(m.b) + " c: " + formatFloat(m.c) + " d: " +
           formatFloat(m.d) + " tx: " + formatFloat(m.tx) + " ty: " + formatFloat(m.ty) + " }";
}

}  // namespace kite::geom
