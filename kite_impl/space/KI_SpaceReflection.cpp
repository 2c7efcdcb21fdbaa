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

KITE_RECORD_CLASS(KI_AABBNode, "kite_impl.space.KI_AABBNode") {
    c.read("dyn", &R::dyn);
    c.read("height", &R::height);
    c.read("rayt", &R::rayt);
    c.read("moved", &R::moved);
    c.read("synced", &R::synced);
    c.read("first_sync", &R::first_sync);
}

KITE_RECORD_CLASS(KI_AABBPair, "kite_impl.space.KI_AABBPair") {
    c.read("first", &R::first);
    c.read("sleeping", &R::sleeping);
    c.read("id", &R::id);
    c.read("di", &R::di);
    c.link("arb", &R::arb);
}

KITE_RECORD_CLASS(KI_AABBTree, "kite_impl.space.KI_AABBTree") {}

KITE_RECORD_CLASS(KI_Broadphase, "kite_impl.space.KI_Broadphase") {
    c.read("is_sweep", &R::is_sweep);
    c.field("circShape", [](H& h) { return runtime::Value(h.rec().circShape); });
}

KITE_RECORD_CLASS(KI_Component, "kite_impl.space.KI_Component") {
    c.read("rank", &R::rank);
    c.read("isBody", &R::isBody);
    c.read("sleeping", &R::sleeping);
    c.read("waket", &R::waket);
    c.read("woken", &R::woken);
}

KITE_RECORD_CLASS(KI_DynAABBPhase, "kite_impl.space.KI_DynAABBPhase") {
    c.field("failed", [](H& h) { return runtime::Value(h.rec().failed); });
}

KITE_RECORD_CLASS(KI_SweepData, "kite_impl.space.KI_SweepData") {}

KITE_RECORD_CLASS(KI_SweepPhase, "kite_impl.space.KI_SweepPhase") {
    c.field("failed", [](H& h) { return runtime::Value(h.rec().failed); });
}

// Reached by name only as the value of a space's ki_inner: the system's own name.
KITE_RECORD_CLASS(KI_Space, "kite_impl.space.KI_Space") {}
// Reached by name only through the engine's lists: the system's own name.
KITE_RECORD_CLASS(KI_CallbackSet, "kite_impl.space.KI_CallbackSet") {}

}  // namespace

}  // namespace kite_impl::space
