#include "kite/constraint/UserConstraint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_UserConstraint.h"
#include "runtime/ClassInfo.h"
#include "kite/phys/Body.h"
#include "runtime/Limits.h"

RUNTIME_REGISTER_CLASS(kite::constraint::UserConstraint, "kite.constraint.UserConstraint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::UserConstraint>(runtime::arg<int32_t>(a, 0), runtime::argOr<bool>(a, 1, false));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_UserConstraint;

namespace {
// The solver factors a dimensions x dimensions matrix of the constraint at every step, work that
// grows with the cube: 64 is ten times any joint's dimensions, and still a quarter of a million
// operations a step.
constexpr int32_t kMaxDimensions = 64;

int32_t checkedDimensions(int32_t dimensions) {
    return static_cast<int32_t>(runtime::limits::within(dimensions, kMaxDimensions, "User constraint dimensions"));
}
}  // namespace

UserConstraint::UserConstraint(int32_t dimensions, bool velocityOnly)
    : Constraint(std::make_unique<KI_UserConstraint>(checkedDimensions(dimensions), velocityOnly)) {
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
