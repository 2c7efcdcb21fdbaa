#include "kite/constraint/UserConstraint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_UserConstraint.h"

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
