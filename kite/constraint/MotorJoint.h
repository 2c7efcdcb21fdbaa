// A joint that drives the relative spin of two bodies: ratio * (angular velocity of body 2) -
// (angular velocity of body 1) approaches `rate` (radians per second), within maxForce.
#pragma once

#include "runtime/ClassDecl.h"

#include "kite/constraint/Constraint.h"

namespace kite::phys {
class Body;
}
namespace kite_impl::constraint {
struct KI_MotorJoint;
}

namespace kite::constraint {

class MotorJoint : public Constraint {
    RUNTIME_CLASS(MotorJoint);

public:
    MotorJoint(kite::phys::Body* body1, kite::phys::Body* body2, double rate = 0.0, double ratio = 1.0);

    kite_impl::constraint::KI_MotorJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
