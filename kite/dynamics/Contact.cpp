#include "kite/dynamics/Contact.h"

#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::Contact, "kite.dynamics.Contact", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::dynamics::Contact& o) { return kite_impl::innerHandle(o, &kite::dynamics::Contact::ki_inner); });
    using C = kite::dynamics::Contact;
    // A null body gives the impulse along the normal itself.
    c.method("normalImpulse", 1, [](C& k, runtime::Args a) {
        return runtime::Value(k.normalImpulse(runtime::argOr<kite::phys::Body*>(a, 0, nullptr)));
    });
    c.method("toString", &C::toString);
}

namespace kite::dynamics {

runtime::Ref<kite::geom::Vec3> Contact::normalImpulse(kite::phys::Body* body) {
    if (!ki_inner) runtime::throwNullReference();
    const kite_impl::dynamics::KI_Contact* c = ki_inner;
    const kite_impl::dynamics::KI_ColArbiter* a = c->arbiter;
    // A contact back in its pool has no arbiter: a kept view reaches nothing through it.
    if (!a) runtime::throwNullReference();
    const double jn = c->inner->jnAcc;
    const double nx = a->nx, ny = a->ny;
    if (!body) return kite::geom::Vec3::get(nx * jn, ny * jn, 0);
    if (a->b1 && body == a->b1->outer) {
        const double r1n = c->inner->r1x * ny - c->inner->r1y * nx;
        return kite::geom::Vec3::get(-nx * jn, -ny * jn, -r1n * jn);
    }
    const double r2n = c->inner->r2x * ny - c->inner->r2y * nx;
    return kite::geom::Vec3::get(nx * jn, ny * jn, r2n * jn);
}

std::string Contact::toString() const {
    const kite_impl::dynamics::KI_Contact* c = ki_inner;
    return !c || !c->arbiter || c->arbiter->cleared ? "{object-pooled}" : "{Contact}";
}

}  // namespace kite::dynamics
