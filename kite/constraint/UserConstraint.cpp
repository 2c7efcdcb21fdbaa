#include "kite/constraint/UserConstraint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_UserConstraint.h"
#include "runtime/ClassInfo.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::UserConstraint, "kite.constraint.UserConstraint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::UserConstraint>(runtime::arg<int32_t>(a, 0), runtime::argOr<bool>(a, 1, false));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_UserConstraint;

UserConstraint::UserConstraint(int32_t dimensions, bool velocityOnly)
    : Constraint(std::make_unique<KI_UserConstraint>(dimensions, velocityOnly)) {
    ki_inner_zn = static_cast<KI_UserConstraint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
}

kite::phys::Body* UserConstraint::registerBody(kite::phys::Body* oldBody, kite::phys::Body* newBody) {
    ki_inner_zn->registerBody_(innerBody(oldBody), innerBody(newBody));
    if (oldBody != newBody) {
        holdBody_(newBody);
        dropBody_(oldBody);
    }
    return newBody;
}

}  // namespace kite::constraint
