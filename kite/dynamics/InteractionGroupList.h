// Public list of interaction groups (record: kite_impl::util::KI_InteractionGroupList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::dynamics {
struct KI_InteractionGroup;
}

namespace kite::dynamics {

class InteractionGroup;
class InteractionGroupList;

struct InteractionGroupListTraits {
    using Elt = kite_impl::dynamics::KI_InteractionGroup;
    using Pub = InteractionGroup;
    using PubList = InteractionGroupList;
    [[nodiscard]] static runtime::Ref<InteractionGroup> outerOf(kite_impl::dynamics::KI_InteractionGroup* e);
    [[nodiscard]] static kite_impl::dynamics::KI_InteractionGroup* innerOf(InteractionGroup* p);
};

class InteractionGroupList : public kite::util::TList<InteractionGroupListTraits> {
    RUNTIME_CLASS(InteractionGroupList);
};
using InteractionGroupIterator = kite::util::TIterator<InteractionGroupListTraits>;

}  // namespace kite::dynamics
