// A joint of two ropes, anchor 1 (body 1) to anchor 2 (body 2) and anchor 3 (body 3) to anchor 4
// (body 4), whose weighted total length |rope 1| + ratio * |rope 2| stays within
// [jointMin, jointMax]. One body may fill several slots.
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
struct KI_PulleyJoint;
}

namespace kite::constraint {

class PulleyJoint : public Constraint {
    RUNTIME_CLASS(PulleyJoint);

public:
    // Weak anchors are consumed; a null anchor is refused.
    PulleyJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::phys::Body* body3, kite::phys::Body* body4,
                kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2, kite::geom::Vec2* anchor3,
                kite::geom::Vec2* anchor4, double jointMin, double jointMax, double ratio = 1.0);

    kite_impl::constraint::KI_PulleyJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
