#include "kite/constraint/AngleJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_AngleJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::AngleJoint, "kite.constraint.AngleJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Either body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::AngleJoint>(
            runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
            runtime::arg<double>(a, 2), runtime::arg<double>(a, 3), runtime::argOr(a, 4, 1.0));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_AngleJoint;

AngleJoint::AngleJoint(kite::phys::Body* body1, kite::phys::Body* body2, double jointMin, double jointMax, double ratio)
    : Constraint(std::make_unique<KI_AngleJoint>()) {
    ki_inner_zn = static_cast<KI_AngleJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    setBodies_(ki_inner_zn, body1, body2);
    setWaking(ki_inner_zn, ki_inner_zn->jointMin, jointMin);
    setWaking(ki_inner_zn, ki_inner_zn->jointMax, jointMax);
    setWaking(ki_inner_zn, ki_inner_zn->ratio, ratio);
}

}  // namespace kite::constraint
