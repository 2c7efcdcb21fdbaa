#include "kite/constraint/DistanceJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_DistanceJoint.h"

namespace kite::constraint {

using kite_impl::constraint::KI_DistanceJoint;

DistanceJoint::DistanceJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1,
                             kite::geom::Vec2* anchor2, double jointMin, double jointMax)
    : Constraint(std::make_unique<KI_DistanceJoint>()) {
    ki_inner_zn = static_cast<KI_DistanceJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    requireVector("DistanceJoint", "anchor1", anchor1);
    requireVector("DistanceJoint", "anchor2", anchor2);
    ki_inner_zn->b1 = innerBody(body1);
    holdBody_(body1);
    ki_inner_zn->b2 = innerBody(body2);
    holdBody_(body2);
    ki_inner_zn->setup_a1();
    KI_DistanceJoint::assignView_(ki_inner_zn->wrap_a1.get(), anchor1);
    ki_inner_zn->setup_a2();
    KI_DistanceJoint::assignView_(ki_inner_zn->wrap_a2.get(), anchor2);
    setWaking(ki_inner_zn, ki_inner_zn->jointMin, jointMin);
    setWaking(ki_inner_zn, ki_inner_zn->jointMax, jointMax);
}

}  // namespace kite::constraint
