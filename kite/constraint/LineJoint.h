// A joint that keeps anchor 2 on a line through anchor 1 along `direction` (both in body 1's
// frame, turning with it), limited along the line to [jointMin, jointMax]: a slider with stops.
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
struct KI_LineJoint;
}

namespace kite::constraint {

class LineJoint : public Constraint {
    RUNTIME_CLASS(LineJoint);

public:
    // Weak vectors are consumed; null vectors and a direction of no length (or not a number) are
    // refused, as the line would be undefined.
    LineJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2,
              kite::geom::Vec2* direction, double jointMin, double jointMax);

    kite_impl::constraint::KI_LineJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
