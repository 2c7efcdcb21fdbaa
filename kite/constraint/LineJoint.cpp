#include "kite/constraint/LineJoint.h"

#include <cmath>

#include "kite/constraint/JointArgs.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/constraint/KI_LineJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::LineJoint, "kite.constraint.LineJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Either body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::LineJoint>(
            runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
            runtime::arg<kite::geom::Vec2*>(a, 2), runtime::arg<kite::geom::Vec2*>(a, 3),
            runtime::arg<kite::geom::Vec2*>(a, 4), runtime::arg<double>(a, 5), runtime::arg<double>(a, 6));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_LineJoint;

LineJoint::LineJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1,
                     kite::geom::Vec2* anchor2, kite::geom::Vec2* direction, double jointMin, double jointMax)
    : Constraint(std::make_unique<KI_LineJoint>()) {
    ki_inner_zn = static_cast<KI_LineJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    requireVector("LineJoint", "anchor1", anchor1);
    requireVector("LineJoint", "anchor2", anchor2);
    requireVector("LineJoint", "direction", direction);
    // Normalising such a direction would give infinities or NaN that spread to the bodies.
    const double dl = direction->get_x() * direction->get_x() + direction->get_y() * direction->get_y();
    if (!(dl > 0) || !std::isfinite(dl)) throw runtime::Exception("LineJoint: direction must have a finite, non-zero length");
    setBodies_(ki_inner_zn, body1, body2);
    setAnchors_(ki_inner_zn, anchor1, anchor2);
    ki_inner_zn->setup_n();
    KI_LineJoint::assignView_(ki_inner_zn->wrap_n.get(), direction);
    setWaking(ki_inner_zn, ki_inner_zn->jointMin, jointMin);
    setWaking(ki_inner_zn, ki_inner_zn->jointMax, jointMax);
}

}  // namespace kite::constraint
