// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/Contact.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/dynamics/InteractionGroup.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/ClassInfo.h"

namespace kite_impl::dynamics {

namespace {

KITE_RECORD_CLASS(KI_Arbiter, "kite_impl.dynamics.KI_Arbiter") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::Arbiter>(h.rec().outer)); });
    c.read("id", &R::id);
    c.read("di", &R::di);
    c.read("stamp", &R::stamp);
    c.read("up_stamp", &R::up_stamp);
    c.read("sleep_stamp", &R::sleep_stamp);
    c.read("endGenerated", &R::endGenerated);
    c.read("active", &R::active);
    c.read("cleared", &R::cleared);
    c.read("sleeping", &R::sleeping);
    c.read("present", &R::present);
    c.read("intchange", &R::intchange);
    c.read("presentable", &R::presentable);
    c.read("continuous", &R::continuous);
    c.read("fresh", &R::fresh);
    c.read("immState", &R::immState);
    c.read("invalidated", &R::invalidated);
    c.read("type", &R::type);
    // An arbiter lets go of its bodies when it retires, and a body leaves its space, retiring its
    // arbiters, before it can end: followed again at each access, the link never leads to a
    // body that is gone.
    c.link("b1", &R::b1);
    c.link("b2", &R::b2);
    c.link("colarb", &R::colarb);
    c.link("fluidarb", &R::fluidarb);
    c.link("sensorarb", &R::sensorarb);
    c.staticField("COL", [] { return runtime::Value(R::COL); });
    c.staticField("SENS", [] { return runtime::Value(R::SENS); });
    c.staticField("FLUID", [] { return runtime::Value(R::FLUID); });
    c.staticField("internal", &R::internal);
    c.method("wrapper", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().wrapper()); });
}

KITE_RECORD_CLASS(KI_ColArbiter, "kite_impl.dynamics.KI_ColArbiter") {
    c.field("outer_zn",
            [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::CollisionArbiter>(h.rec().outer_zn)); });
    // The solver's numbers and the material choices are only ever computed with: any value,
    // NaN and infinity too, gives at worst a body whose box is not finite, which the broad
    // phase leaves out. The flags that say which contacts exist are read only.
    c.readWrite("dyn_fric", &R::dyn_fric);
    c.readWrite("stat_fric", &R::stat_fric);
    c.readWrite("restitution", &R::restitution);
    c.readWrite("rfric", &R::rfric);
    c.readWrite("userdef_dyn_fric", &R::userdef_dyn_fric);
    c.readWrite("userdef_stat_fric", &R::userdef_stat_fric);
    c.readWrite("userdef_restitution", &R::userdef_restitution);
    c.readWrite("userdef_rfric", &R::userdef_rfric);
    c.readWrite("nx", &R::nx);
    c.readWrite("ny", &R::ny);
    c.readWrite("kMassa", &R::kMassa);
    c.readWrite("kMassb", &R::kMassb);
    c.readWrite("kMassc", &R::kMassc);
    c.readWrite("Ka", &R::Ka);
    c.readWrite("Kb", &R::Kb);
    c.readWrite("Kc", &R::Kc);
    c.readWrite("rMass", &R::rMass);
    c.readWrite("jrAcc", &R::jrAcc);
    c.readWrite("rn1a", &R::rn1a);
    c.readWrite("rt1a", &R::rt1a);
    c.readWrite("rn1b", &R::rn1b);
    c.readWrite("rt1b", &R::rt1b);
    c.readWrite("rn2a", &R::rn2a);
    c.readWrite("rt2a", &R::rt2a);
    c.readWrite("rn2b", &R::rn2b);
    c.readWrite("rt2b", &R::rt2b);
    c.readWrite("k1x", &R::k1x);
    c.readWrite("k1y", &R::k1y);
    c.readWrite("k2x", &R::k2x);
    c.readWrite("k2y", &R::k2y);
    c.readWrite("surfacex", &R::surfacex);
    c.readWrite("surfacey", &R::surfacey);
    c.readWrite("ptype", &R::ptype);
    c.readWrite("lnormx", &R::lnormx);
    c.readWrite("lnormy", &R::lnormy);
    c.readWrite("lproj", &R::lproj);
    c.readWrite("radius", &R::radius);
    c.readWrite("rev", &R::rev);
    c.readWrite("biasCoef", &R::biasCoef);
    c.read("__ref_vertex", &R::__ref_vertex);
    c.link("oc1", &R::oc1);
    c.link("c2", &R::c2);
    c.link("oc2", &R::oc2);
    c.read("hc2", &R::hc2);
    c.read("hpc2", &R::hpc2);
    c.link("next", &R::next);
    c.read("stat", &R::stat);
    c.readWrite("pre_dt", &R::pre_dt);
    c.poolHead(&R::ki_pool);
    c.field("contacts", [](H& h) {
        return handleValue<KI_Contact>(
            [s = runtime::Ref<H>(&h)] {
                R* r = s->peek();
                return r ? &r->contacts : nullptr;
            },
            nullptr);
    });
    c.field("innards", [](H& h) {
        return handleValue<KI_IContact>(
            [s = runtime::Ref<H>(&h)] {
                R* r = s->peek();
                return r ? &r->innards : nullptr;
            },
            nullptr);
    });
    c.link("c1", &R::c1);
}

KITE_RECORD_CLASS(KI_Contact, "kite_impl.dynamics.KI_Contact") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::Contact>(h.rec().outer)); });
    c.readWrite("px", &R::px);
    c.readWrite("py", &R::py);
    c.link("arbiter", &R::arbiter);
    c.link("inner", &R::inner);
    c.read("active", &R::active);
    c.read("posOnly", &R::posOnly);
    c.read("stamp", &R::stamp);
    c.read("hash", &R::hash);
    c.read("fresh", &R::fresh);
    c.readWrite("dist", &R::dist);
    c.readWrite("elasticity", &R::elasticity);
    c.link("next", &R::next);
    c.read("_inuse", &R::_inuse);
    c.read("modified", &R::modified);
    c.read("pushmod", &R::pushmod);
    c.read("length", &R::length);
    c.poolHead(&R::ki_pool);
    c.staticField("internal", &R::internal);
    c.method("wrapper", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().wrapper()); });
}

KITE_RECORD_CLASS(KI_FluidArbiter, "kite_impl.dynamics.KI_FluidArbiter") {
    c.field("outer_zn",
            [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::FluidArbiter>(h.rec().outer_zn)); });
    c.link("next", &R::next);
    c.readWrite("centroidx", &R::centroidx);
    c.readWrite("centroidy", &R::centroidy);
    c.readWrite("overlap", &R::overlap);
    c.readWrite("r1x", &R::r1x);
    c.readWrite("r1y", &R::r1y);
    c.readWrite("r2x", &R::r2x);
    c.readWrite("r2y", &R::r2y);
    c.readWrite("nodrag", &R::nodrag);
    c.readWrite("wMass", &R::wMass);
    c.readWrite("adamp", &R::adamp);
    c.readWrite("agamma", &R::agamma);
    c.readWrite("vMassa", &R::vMassa);
    c.readWrite("vMassb", &R::vMassb);
    c.readWrite("vMassc", &R::vMassc);
    c.readWrite("dampx", &R::dampx);
    c.readWrite("dampy", &R::dampy);
    c.readWrite("lgamma", &R::lgamma);
    c.readWrite("nx", &R::nx);
    c.readWrite("ny", &R::ny);
    c.readWrite("buoyx", &R::buoyx);
    c.readWrite("buoyy", &R::buoyy);
    c.readWrite("pre_dt", &R::pre_dt);
    c.poolHead(&R::ki_pool);
}

KITE_RECORD_CLASS(KI_IContact, "kite_impl.dynamics.KI_IContact") {
    c.readWrite("r1x", &R::r1x);
    c.readWrite("r1y", &R::r1y);
    c.readWrite("r2x", &R::r2x);
    c.readWrite("r2y", &R::r2y);
    c.readWrite("nMass", &R::nMass);
    c.readWrite("tMass", &R::tMass);
    c.readWrite("bounce", &R::bounce);
    c.readWrite("friction", &R::friction);
    c.readWrite("jnAcc", &R::jnAcc);
    c.readWrite("jtAcc", &R::jtAcc);
    c.readWrite("lr1x", &R::lr1x);
    c.readWrite("lr1y", &R::lr1y);
    c.readWrite("lr2x", &R::lr2x);
    c.readWrite("lr2y", &R::lr2y);
    c.link("next", &R::next);
    c.read("_inuse", &R::_inuse);
    c.read("modified", &R::modified);
    c.read("pushmod", &R::pushmod);
    c.read("length", &R::length);
}

KITE_RECORD_CLASS(KI_InteractionFilter, "kite_impl.dynamics.KI_InteractionFilter") {
    c.field("outer",
            [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::InteractionFilter>(h.rec().outer)); });
    c.readWrite("collisionGroup", &R::collisionGroup);
    c.readWrite("collisionMask", &R::collisionMask);
    c.readWrite("sensorGroup", &R::sensorGroup);
    c.readWrite("sensorMask", &R::sensorMask);
    c.readWrite("fluidGroup", &R::fluidGroup);
    c.readWrite("fluidMask", &R::fluidMask);
}

KITE_RECORD_CLASS(KI_InteractionGroup, "kite_impl.dynamics.KI_InteractionGroup") {
    c.field("outer",
            [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::InteractionGroup>(h.rec().outer)); });
    c.readWrite("ignore", &R::ignore);
    c.read("depth", &R::depth);
}

KITE_RECORD_CLASS(KI_SensorArbiter, "kite_impl.dynamics.KI_SensorArbiter") {
    c.link("next", &R::next);
    c.poolHead(&R::ki_pool);
}

}  // namespace

}  // namespace kite_impl::dynamics
