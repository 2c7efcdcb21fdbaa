// A joint that keeps the distance between an anchor on each body within [jointMin, jointMax]:
// a rope when jointMin < jointMax (slack inside the range), a rigid rod when they are equal.
#pragma once

#include "runtime/ClassDecl.h"

#include "kite/constraint/Constraint.h"

namespace kite::phys {
class Body;
}
namespace kite::geom {
class Vec2;
}
namespace kite_impl::constraint {
struct KI_DistanceJoint;
}

namespace kite::constraint {

class DistanceJoint : public Constraint {
    RUNTIME_CLASS(DistanceJoint);

public:
    // A weak anchor is consumed; a null anchor is refused.
    DistanceJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2,
                  double jointMin, double jointMax);

    kite_impl::constraint::KI_DistanceJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
