#include "kite/constraint/MotorJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_MotorJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::MotorJoint, "kite.constraint.MotorJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Either body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::MotorJoint>(runtime::argOr<kite::phys::Body*>(a, 0, nullptr),
                                                           runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
                                                           runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 1.0));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_MotorJoint;

MotorJoint::MotorJoint(kite::phys::Body* body1, kite::phys::Body* body2, double rate, double ratio)
    : Constraint(std::make_unique<KI_MotorJoint>()) {
    ki_inner_zn = static_cast<KI_MotorJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    setBodies_(ki_inner_zn, body1, body2);
    setWaking(ki_inner_zn, ki_inner_zn->rate, rate);
    setWaking(ki_inner_zn, ki_inner_zn->ratio, ratio);
}

}  // namespace kite::constraint
