#include "kite/dynamics/InteractionGroupList.h"

#include "kite/dynamics/InteractionGroup.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"

namespace kite::dynamics {

runtime::Ref<InteractionGroup> InteractionGroupListTraits::outerOf(kite_impl::dynamics::KI_InteractionGroup* e) { return e ? runtime::Ref<InteractionGroup>(e->outer) : nullptr; }

kite_impl::dynamics::KI_InteractionGroup* InteractionGroupListTraits::innerOf(InteractionGroup* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::dynamics
