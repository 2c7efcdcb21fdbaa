// A joint that fixes two bodies together: their anchors meet and the angle of body 2 minus that
// of body 1 is held at `phase` (radians, never wrapped).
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
struct KI_WeldJoint;
}

namespace kite::constraint {

class WeldJoint : public Constraint {
    RUNTIME_CLASS(WeldJoint);

public:
    // A weak anchor is consumed; a null anchor is refused.
    WeldJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2,
              double phase = 0.0);

    kite_impl::constraint::KI_WeldJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
