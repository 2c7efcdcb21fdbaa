#include "kite/dynamics/Arbiter.h"

#include "kite/dynamics/Contact.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite/shape/Shape.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::Arbiter, "kite.dynamics.Arbiter", runtime::Object) {
    // The record as its kind, read by name; never written: the engine reaches this view from it.
    // Arbiter records are pooled for the program's life, so the handle needs no keeper.
    c.field("ki_inner", [](kite::dynamics::Arbiter& a) -> runtime::Value {
        using namespace kite_impl::dynamics;
        KI_Arbiter* r = a.ki_inner;
        if (!r) return {};
        if (r->colarb) return kite_impl::handleValue<KI_ColArbiter>([c = r->colarb] { return c; }, nullptr);
        if (r->fluidarb) return kite_impl::handleValue<KI_FluidArbiter>([f = r->fluidarb] { return f; }, nullptr);
        if (r->sensorarb) return kite_impl::handleValue<KI_SensorArbiter>([s = r->sensorarb] { return s; }, nullptr);
        return kite_impl::handleValue<KI_Arbiter>([r] { return r; }, nullptr);
    });
    c.method("toString", &kite::dynamics::Arbiter::toString);
}

RUNTIME_REGISTER_CLASS(kite::dynamics::CollisionArbiter, "kite.dynamics.CollisionArbiter", kite::dynamics::Arbiter) {
    using A = kite::dynamics::CollisionArbiter;
    c.method("normalImpulse", 2, [](A& arb, runtime::Args a) {
        // A null body gives the impulse along the normal itself.
        return runtime::Value(
            arb.normalImpulse(runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<bool>(a, 1, false)));
    });
}

RUNTIME_REGISTER_CLASS(kite::dynamics::FluidArbiter, "kite.dynamics.FluidArbiter", kite::dynamics::Arbiter) {}

namespace kite::dynamics {

using kite_impl::dynamics::KI_Arbiter;

std::string Arbiter::toString() const {
    if (!ki_inner) runtime::throwNullReference();
    const KI_Arbiter* a = ki_inner;
    const std::string kind = a->type == KI_Arbiter::COL     ? "CollisionArbiter"
                             : a->type == KI_Arbiter::FLUID ? "FluidArbiter"
                                                            : "SensorArbiter";
    if (a->cleared) return kind + "(object-pooled)";
    const kite_impl::shape::KI_Shape* lo = a->ws1;
    const kite_impl::shape::KI_Shape* hi = a->ws2;
    if (hi->id < lo->id) std::swap(lo, hi);
    std::string s = kind + "(" + lo->outer->toString() + "|" + hi->outer->toString() + ")";
    if (a->type == KI_Arbiter::COL) s += std::string("[") + (a->colarb->stat ? "SD" : "DD") + "]";
    const int32_t st = a->immState;
    return s + "<-" + (st == 5 ? "ACCEPT" : st == 1 ? "ACCEPT_ONCE" : st == 6 ? "IGNORE" : "IGNORE_ONCE");
}

runtime::Ref<kite::geom::Vec3> CollisionArbiter::normalImpulse(kite::phys::Body* body, bool freshOnly) {
    if (!ki_inner || !ki_inner->colarb) runtime::throwNullReference();
    const kite_impl::dynamics::KI_ColArbiter* a = ki_inner->colarb;
    double x = 0, y = 0, z = 0;
    // With freshOnly, a contact made in an earlier step counts nothing, whichever of the two it is.
    auto addContact = [&](kite_impl::dynamics::KI_Contact* c) {
        if (!c || (freshOnly && !c->fresh)) return;
        auto j = c->wrapper()->normalImpulse(body);
        x += j->get_x();
        y += j->get_y();
        z += j->get_z();
        j->dispose();
    };
    addContact(a->oc1);
    if (a->hc2) addContact(a->oc2);
    return kite::geom::Vec3::get(x, y, z);
}

}  // namespace kite::dynamics
