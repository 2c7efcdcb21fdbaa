// A joint that keeps ratio * (angle of body 2) - (angle of body 1) within [jointMin, jointMax]
// radians: a hinge limit, or with equal bounds a fixed angular relation (a gear for ratio != 1).
#pragma once

#include "runtime/ClassDecl.h"

#include "kite/constraint/Constraint.h"

namespace kite::phys {
class Body;
}
namespace kite_impl::constraint {
struct KI_AngleJoint;
}

namespace kite::constraint {

class AngleJoint : public Constraint {
    RUNTIME_CLASS(AngleJoint);

public:
    AngleJoint(kite::phys::Body* body1, kite::phys::Body* body2, double jointMin, double jointMax, double ratio = 1.0);

    kite_impl::constraint::KI_AngleJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
