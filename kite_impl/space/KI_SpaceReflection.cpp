// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_AABBTree.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepData.h"
#include "kite_impl/space/KI_SweepPhase.h"
#include "runtime/ClassInfo.h"

namespace kite_impl::space {

namespace {

using util::KI_HandleFields;
using util::linkedHandle;
using util::registerHandleClass;

[[maybe_unused]] const runtime::ClassInfo& aabbnodeClass = registerHandleClass<KI_HandleFor<KI_AABBNode>>(
    "kite_impl.space.KI_AABBNode", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_AABBNode>>& c) {
        using H = KI_HandleFor<KI_AABBNode>;
        using R = KI_AABBNode;
        KI_HandleFields<H> f{c};
        f.read("dyn", &R::dyn);
        f.read("height", &R::height);
        f.read("rayt", &R::rayt);
        f.read("moved", &R::moved);
        f.read("synced", &R::synced);
        f.read("first_sync", &R::first_sync);
    });

[[maybe_unused]] const runtime::ClassInfo& aabbpairClass = registerHandleClass<KI_HandleFor<KI_AABBPair>>(
    "kite_impl.space.KI_AABBPair", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_AABBPair>>& c) {
        using H = KI_HandleFor<KI_AABBPair>;
        using R = KI_AABBPair;
        KI_HandleFields<H> f{c};
        f.read("first", &R::first);
        f.read("sleeping", &R::sleeping);
        f.read("id", &R::id);
        f.read("di", &R::di);
        c.field("arb", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_Arbiter>(h, &R::arb); });
    });

[[maybe_unused]] const runtime::ClassInfo& aabbtreeClass = registerHandleClass<KI_HandleFor<KI_AABBTree>>(
    "kite_impl.space.KI_AABBTree", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_AABBTree>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& broadphaseClass = registerHandleClass<KI_HandleFor<KI_Broadphase>>(
    "kite_impl.space.KI_Broadphase", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Broadphase>>& c) {
        using H = KI_HandleFor<KI_Broadphase>;
        using R = KI_Broadphase;
        KI_HandleFields<H> f{c};
        f.read("is_sweep", &R::is_sweep);
        c.field("circShape", [](H& h) { return runtime::Value(h.rec().circShape); });
    });

[[maybe_unused]] const runtime::ClassInfo& componentClass = registerHandleClass<KI_HandleFor<KI_Component>>(
    "kite_impl.space.KI_Component", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Component>>& c) {
        using H = KI_HandleFor<KI_Component>;
        using R = KI_Component;
        KI_HandleFields<H> f{c};
        f.read("rank", &R::rank);
        f.read("isBody", &R::isBody);
        f.read("sleeping", &R::sleeping);
        f.read("waket", &R::waket);
        f.read("woken", &R::woken);
    });

[[maybe_unused]] const runtime::ClassInfo& dynaabbphaseClass = registerHandleClass<KI_HandleFor<KI_DynAABBPhase>>(
    "kite_impl.space.KI_DynAABBPhase", &KI_HandleFor<kite_impl::space::KI_Broadphase>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_DynAABBPhase>>& c) {
        using H = KI_HandleFor<KI_DynAABBPhase>;
        c.field("failed", [](H& h) { return runtime::Value(h.rec().failed); });
    });

[[maybe_unused]] const runtime::ClassInfo& sweepdataClass = registerHandleClass<KI_HandleFor<KI_SweepData>>(
    "kite_impl.space.KI_SweepData", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_SweepData>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& sweepphaseClass = registerHandleClass<KI_HandleFor<KI_SweepPhase>>(
    "kite_impl.space.KI_SweepPhase", &KI_HandleFor<kite_impl::space::KI_Broadphase>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_SweepPhase>>& c) {
        using H = KI_HandleFor<KI_SweepPhase>;
        c.field("failed", [](H& h) { return runtime::Value(h.rec().failed); });
    });

// Reached by name only as the value of a space's ki_inner: the system's own name.
[[maybe_unused]] const runtime::ClassInfo& spaceClass = registerHandleClass<KI_HandleFor<KI_Space>>(
    "kite_impl.space.KI_Space", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Space>>&) {});
// Reached by name only through the engine's lists: the system's own name.
[[maybe_unused]] const runtime::ClassInfo& callbackSetClass = registerHandleClass<KI_HandleFor<KI_CallbackSet>>(
    "kite_impl.space.KI_CallbackSet", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_CallbackSet>>&) {});

}  // namespace

}  // namespace kite_impl::space
