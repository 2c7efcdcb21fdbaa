// A joint that pins a point of one body to a point of another, leaving them free to turn about it.
// Anchors are in each body's local frame; the joint is configured through its record's fields.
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
struct KI_PivotJoint;
}

namespace kite::constraint {

class PivotJoint : public Constraint {
    RUNTIME_CLASS(PivotJoint);

public:
    // A weak anchor is consumed; a null anchor is refused.
    PivotJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2);

    kite_impl::constraint::KI_PivotJoint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint
