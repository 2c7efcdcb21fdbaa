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

using util::KI_HandleFields;
using util::linkedHandle;
using util::registerHandleClass;

[[maybe_unused]] const runtime::ClassInfo& arbiterClass = registerHandleClass<KI_HandleFor<KI_Arbiter>>(
    "kite_impl.dynamics.KI_Arbiter", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Arbiter>>& c) {
        using H = KI_HandleFor<KI_Arbiter>;
        using R = KI_Arbiter;
        KI_HandleFields<H> f{c};
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::Arbiter>(h.rec().outer)); });
        f.read("id", &R::id);
        f.read("di", &R::di);
        f.read("stamp", &R::stamp);
        f.read("up_stamp", &R::up_stamp);
        f.read("sleep_stamp", &R::sleep_stamp);
        f.read("endGenerated", &R::endGenerated);
        f.read("active", &R::active);
        f.read("cleared", &R::cleared);
        f.read("sleeping", &R::sleeping);
        f.read("present", &R::present);
        f.read("intchange", &R::intchange);
        f.read("presentable", &R::presentable);
        f.read("continuous", &R::continuous);
        f.read("fresh", &R::fresh);
        f.read("immState", &R::immState);
        f.read("invalidated", &R::invalidated);
        f.read("type", &R::type);
        // An arbiter lets go of its bodies when it retires, and a body leaves its space, retiring its
        // arbiters, before it can end: followed again at each access, the link never leads to a
        // body that is gone.
        c.field("b1", [](H& h) { return linkedHandle<phys::KI_Body>(h, &R::b1); });
        c.field("b2", [](H& h) { return linkedHandle<phys::KI_Body>(h, &R::b2); });
        c.field("colarb", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_ColArbiter>(h, &R::colarb); });
        c.field("fluidarb", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_FluidArbiter>(h, &R::fluidarb); });
        c.field("sensorarb",
                [](H& h) { return linkedHandle<kite_impl::dynamics::KI_SensorArbiter>(h, &R::sensorarb); });
        c.staticField("COL", [] { return runtime::Value(R::COL); });
        c.staticField("SENS", [] { return runtime::Value(R::SENS); });
        c.staticField("FLUID", [] { return runtime::Value(R::FLUID); });
        c.staticField("internal", &R::internal);
        c.method("wrapper", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().wrapper()); });
    });

[[maybe_unused]] const runtime::ClassInfo& colarbiterClass = registerHandleClass<KI_HandleFor<KI_ColArbiter>>(
    "kite_impl.dynamics.KI_ColArbiter", &KI_HandleFor<kite_impl::dynamics::KI_Arbiter>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_ColArbiter>>& c) {
        using H = KI_HandleFor<KI_ColArbiter>;
        using R = KI_ColArbiter;
        KI_HandleFields<H> f{c};
        c.field("outer_zn",
                [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::CollisionArbiter>(h.rec().outer_zn)); });
        // The solver's numbers and the material choices are only ever computed with: any value,
        // NaN and infinity too, gives at worst a body whose box is not finite, which the broad
        // phase leaves out. The flags that say which contacts exist are read only.
        f.readWrite("dyn_fric", &R::dyn_fric);
        f.readWrite("stat_fric", &R::stat_fric);
        f.readWrite("restitution", &R::restitution);
        f.readWrite("rfric", &R::rfric);
        f.readWrite("userdef_dyn_fric", &R::userdef_dyn_fric);
        f.readWrite("userdef_stat_fric", &R::userdef_stat_fric);
        f.readWrite("userdef_restitution", &R::userdef_restitution);
        f.readWrite("userdef_rfric", &R::userdef_rfric);
        f.readWrite("nx", &R::nx);
        f.readWrite("ny", &R::ny);
        f.readWrite("kMassa", &R::kMassa);
        f.readWrite("kMassb", &R::kMassb);
        f.readWrite("kMassc", &R::kMassc);
        f.readWrite("Ka", &R::Ka);
        f.readWrite("Kb", &R::Kb);
        f.readWrite("Kc", &R::Kc);
        f.readWrite("rMass", &R::rMass);
        f.readWrite("jrAcc", &R::jrAcc);
        f.readWrite("rn1a", &R::rn1a);
        f.readWrite("rt1a", &R::rt1a);
        f.readWrite("rn1b", &R::rn1b);
        f.readWrite("rt1b", &R::rt1b);
        f.readWrite("rn2a", &R::rn2a);
        f.readWrite("rt2a", &R::rt2a);
        f.readWrite("rn2b", &R::rn2b);
        f.readWrite("rt2b", &R::rt2b);
        f.readWrite("k1x", &R::k1x);
        f.readWrite("k1y", &R::k1y);
        f.readWrite("k2x", &R::k2x);
        f.readWrite("k2y", &R::k2y);
        f.readWrite("surfacex", &R::surfacex);
        f.readWrite("surfacey", &R::surfacey);
        f.readWrite("ptype", &R::ptype);
        f.readWrite("lnormx", &R::lnormx);
        f.readWrite("lnormy", &R::lnormy);
        f.readWrite("lproj", &R::lproj);
        f.readWrite("radius", &R::radius);
        f.readWrite("rev", &R::rev);
        f.readWrite("biasCoef", &R::biasCoef);
        f.read("__ref_vertex", &R::__ref_vertex);
        c.field("oc1", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_Contact>(h, &R::oc1); });
        c.field("c2", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_IContact>(h, &R::c2); });
        c.field("oc2", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_Contact>(h, &R::oc2); });
        f.read("hc2", &R::hc2);
        f.read("hpc2", &R::hpc2);
        c.field("next", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_ColArbiter>(h, &R::next); });
        f.read("stat", &R::stat);
        f.readWrite("pre_dt", &R::pre_dt);
        c.staticField("ki_pool", [] {
            return handleValue<kite_impl::dynamics::KI_ColArbiter>([] { return R::ki_pool; }, nullptr);
        });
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
        c.field("c1", [](H& h) { return linkedHandle<KI_IContact>(h, &R::c1); });
    });

[[maybe_unused]] const runtime::ClassInfo& contactClass = registerHandleClass<KI_HandleFor<KI_Contact>>(
    "kite_impl.dynamics.KI_Contact", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Contact>>& c) {
        using H = KI_HandleFor<KI_Contact>;
        using R = KI_Contact;
        KI_HandleFields<H> f{c};
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::Contact>(h.rec().outer)); });
        f.readWrite("px", &R::px);
        f.readWrite("py", &R::py);
        c.field("arbiter", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_ColArbiter>(h, &R::arbiter); });
        c.field("inner", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_IContact>(h, &R::inner); });
        f.read("active", &R::active);
        f.read("posOnly", &R::posOnly);
        f.read("stamp", &R::stamp);
        f.read("hash", &R::hash);
        f.read("fresh", &R::fresh);
        f.readWrite("dist", &R::dist);
        f.readWrite("elasticity", &R::elasticity);
        c.field("next", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_Contact>(h, &R::next); });
        f.read("_inuse", &R::_inuse);
        f.read("modified", &R::modified);
        f.read("pushmod", &R::pushmod);
        f.read("length", &R::length);
        c.staticField("ki_pool",
                      [] { return handleValue<kite_impl::dynamics::KI_Contact>([] { return R::ki_pool; }, nullptr); });
        c.staticField("internal", &R::internal);
        c.method("wrapper", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().wrapper()); });
    });

[[maybe_unused]] const runtime::ClassInfo& fluidarbiterClass = registerHandleClass<KI_HandleFor<KI_FluidArbiter>>(
    "kite_impl.dynamics.KI_FluidArbiter", &KI_HandleFor<kite_impl::dynamics::KI_Arbiter>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_FluidArbiter>>& c) {
        using H = KI_HandleFor<KI_FluidArbiter>;
        using R = KI_FluidArbiter;
        KI_HandleFields<H> f{c};
        c.field("outer_zn",
                [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::FluidArbiter>(h.rec().outer_zn)); });
        c.field("next", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_FluidArbiter>(h, &R::next); });
        f.readWrite("centroidx", &R::centroidx);
        f.readWrite("centroidy", &R::centroidy);
        f.readWrite("overlap", &R::overlap);
        f.readWrite("r1x", &R::r1x);
        f.readWrite("r1y", &R::r1y);
        f.readWrite("r2x", &R::r2x);
        f.readWrite("r2y", &R::r2y);
        f.readWrite("nodrag", &R::nodrag);
        f.readWrite("wMass", &R::wMass);
        f.readWrite("adamp", &R::adamp);
        f.readWrite("agamma", &R::agamma);
        f.readWrite("vMassa", &R::vMassa);
        f.readWrite("vMassb", &R::vMassb);
        f.readWrite("vMassc", &R::vMassc);
        f.readWrite("dampx", &R::dampx);
        f.readWrite("dampy", &R::dampy);
        f.readWrite("lgamma", &R::lgamma);
        f.readWrite("nx", &R::nx);
        f.readWrite("ny", &R::ny);
        f.readWrite("buoyx", &R::buoyx);
        f.readWrite("buoyy", &R::buoyy);
        f.readWrite("pre_dt", &R::pre_dt);
        c.staticField("ki_pool", [] {
            return handleValue<kite_impl::dynamics::KI_FluidArbiter>([] { return R::ki_pool; }, nullptr);
        });
    });

[[maybe_unused]] const runtime::ClassInfo& icontactClass = registerHandleClass<KI_HandleFor<KI_IContact>>(
    "kite_impl.dynamics.KI_IContact", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_IContact>>& c) {
        using H = KI_HandleFor<KI_IContact>;
        using R = KI_IContact;
        KI_HandleFields<H> f{c};
        f.readWrite("r1x", &R::r1x);
        f.readWrite("r1y", &R::r1y);
        f.readWrite("r2x", &R::r2x);
        f.readWrite("r2y", &R::r2y);
        f.readWrite("nMass", &R::nMass);
        f.readWrite("tMass", &R::tMass);
        f.readWrite("bounce", &R::bounce);
        f.readWrite("friction", &R::friction);
        f.readWrite("jnAcc", &R::jnAcc);
        f.readWrite("jtAcc", &R::jtAcc);
        f.readWrite("lr1x", &R::lr1x);
        f.readWrite("lr1y", &R::lr1y);
        f.readWrite("lr2x", &R::lr2x);
        f.readWrite("lr2y", &R::lr2y);
        c.field("next", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_IContact>(h, &R::next); });
        f.read("_inuse", &R::_inuse);
        f.read("modified", &R::modified);
        f.read("pushmod", &R::pushmod);
        f.read("length", &R::length);
    });

[[maybe_unused]] const runtime::ClassInfo& interactionfilterClass =
    registerHandleClass<KI_HandleFor<KI_InteractionFilter>>(
        "kite_impl.dynamics.KI_InteractionFilter", nullptr,
        [](runtime::ClassBuilder<KI_HandleFor<KI_InteractionFilter>>& c) {
            using H = KI_HandleFor<KI_InteractionFilter>;
            using R = KI_InteractionFilter;
            KI_HandleFields<H> f{c};
            c.field("outer", [](H& h) {
                return runtime::Value(runtime::Ref<kite::dynamics::InteractionFilter>(h.rec().outer));
            });
            f.readWrite("collisionGroup", &R::collisionGroup);
            f.readWrite("collisionMask", &R::collisionMask);
            f.readWrite("sensorGroup", &R::sensorGroup);
            f.readWrite("sensorMask", &R::sensorMask);
            f.readWrite("fluidGroup", &R::fluidGroup);
            f.readWrite("fluidMask", &R::fluidMask);
        });

[[maybe_unused]] const runtime::ClassInfo& interactiongroupClass =
    registerHandleClass<KI_HandleFor<KI_InteractionGroup>>(
        "kite_impl.dynamics.KI_InteractionGroup", nullptr,
        [](runtime::ClassBuilder<KI_HandleFor<KI_InteractionGroup>>& c) {
            using H = KI_HandleFor<KI_InteractionGroup>;
            using R = KI_InteractionGroup;
            KI_HandleFields<H> f{c};
            c.field("outer",
                    [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::InteractionGroup>(h.rec().outer)); });
            f.readWrite("ignore", &R::ignore);
            f.read("depth", &R::depth);
        });

[[maybe_unused]] const runtime::ClassInfo& sensorarbiterClass = registerHandleClass<KI_HandleFor<KI_SensorArbiter>>(
    "kite_impl.dynamics.KI_SensorArbiter", &KI_HandleFor<kite_impl::dynamics::KI_Arbiter>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_SensorArbiter>>& c) {
        using H = KI_HandleFor<KI_SensorArbiter>;
        using R = KI_SensorArbiter;
        c.field("next", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_SensorArbiter>(h, &R::next); });
        c.staticField("ki_pool", [] {
            return handleValue<kite_impl::dynamics::KI_SensorArbiter>([] { return R::ki_pool; }, nullptr);
        });
    });

}  // namespace

}  // namespace kite_impl::dynamics
