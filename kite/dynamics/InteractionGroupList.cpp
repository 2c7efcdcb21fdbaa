#include "kite/dynamics/InteractionGroupList.h"

#include "kite/dynamics/InteractionGroup.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::InteractionGroupList, "kite.dynamics.InteractionGroupList", runtime::Object) {
    using L = kite::dynamics::InteractionGroupList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::dynamics {

runtime::Ref<InteractionGroup> InteractionGroupListTraits::outerOf(kite_impl::dynamics::KI_InteractionGroup* e) { return e ? runtime::Ref<InteractionGroup>(e->outer) : nullptr; }

kite_impl::dynamics::KI_InteractionGroup* InteractionGroupListTraits::innerOf(InteractionGroup* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::dynamics
