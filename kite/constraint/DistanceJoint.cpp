#include "kite/constraint/DistanceJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_DistanceJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::DistanceJoint, "kite.constraint.DistanceJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Either body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::DistanceJoint>(
            runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
            runtime::arg<kite::geom::Vec2*>(a, 2), runtime::arg<kite::geom::Vec2*>(a, 3), runtime::arg<double>(a, 4),
            runtime::arg<double>(a, 5));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_DistanceJoint;

DistanceJoint::DistanceJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1,
                             kite::geom::Vec2* anchor2, double jointMin, double jointMax)
    : Constraint(std::make_unique<KI_DistanceJoint>()) {
    ki_inner_zn = static_cast<KI_DistanceJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    requireVector("DistanceJoint", "anchor1", anchor1);
    requireVector("DistanceJoint", "anchor2", anchor2);
    setBodies_(ki_inner_zn, body1, body2);
    setAnchors_(ki_inner_zn, anchor1, anchor2);
    setWaking(ki_inner_zn, ki_inner_zn->jointMin, jointMin);
    setWaking(ki_inner_zn, ki_inner_zn->jointMax, jointMax);
}

}  // namespace kite::constraint
