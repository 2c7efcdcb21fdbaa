// Public list of joints (record: kite_impl::util::KI_ConstraintList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::constraint {
struct KI_Constraint;
}

namespace kite::constraint {

class Constraint;
class ConstraintList;

struct ConstraintListTraits {
    using Elt = kite_impl::constraint::KI_Constraint;
    using Pub = Constraint;
    using PubList = ConstraintList;
    [[nodiscard]] static runtime::Ref<Constraint> outerOf(kite_impl::constraint::KI_Constraint* e);
    [[nodiscard]] static kite_impl::constraint::KI_Constraint* innerOf(Constraint* p);
};

class ConstraintList : public kite::util::TList<ConstraintListTraits> {
    RUNTIME_CLASS(ConstraintList);
};
using ConstraintIterator = kite::util::TIterator<ConstraintListTraits>;

}  // namespace kite::constraint
