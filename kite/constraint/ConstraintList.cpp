#include "kite/constraint/ConstraintList.h"

#include "kite/constraint/Constraint.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::constraint::ConstraintList, "kite.constraint.ConstraintList", runtime::Object) {
    using L = kite::constraint::ConstraintList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::constraint {

runtime::Ref<Constraint> ConstraintListTraits::outerOf(kite_impl::constraint::KI_Constraint* e) { return e ? runtime::Ref<Constraint>(e->outer) : nullptr; }

kite_impl::constraint::KI_Constraint* ConstraintListTraits::innerOf(Constraint* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::constraint
