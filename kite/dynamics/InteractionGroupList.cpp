#include "kite/dynamics/InteractionGroupList.h"

#include "kite/dynamics/InteractionGroup.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::InteractionGroupList, "kite.dynamics.InteractionGroupList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "at", "toString"});
}

namespace kite::dynamics {

namespace {
[[maybe_unused]] const runtime::ClassInfo& interactionGroupIteratorClass =
    kite::util::registerIteratorClass<InteractionGroupListTraits>("kite.dynamics.InteractionGroupIterator");
}

runtime::Ref<InteractionGroup> InteractionGroupListTraits::outerOf(kite_impl::dynamics::KI_InteractionGroup* e) { return e ? runtime::Ref<InteractionGroup>(e->outer) : nullptr; }

kite_impl::dynamics::KI_InteractionGroup* InteractionGroupListTraits::innerOf(InteractionGroup* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::dynamics
