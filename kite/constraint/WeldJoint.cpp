#include "kite/constraint/WeldJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_WeldJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::WeldJoint, "kite.constraint.WeldJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Either body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::WeldJoint>(
            runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
            runtime::arg<kite::geom::Vec2*>(a, 2), runtime::arg<kite::geom::Vec2*>(a, 3), runtime::argOr(a, 4, 0.0));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_WeldJoint;

WeldJoint::WeldJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::geom::Vec2* anchor1,
                     kite::geom::Vec2* anchor2, double phase)
    : Constraint(std::make_unique<KI_WeldJoint>()) {
    ki_inner_zn = static_cast<KI_WeldJoint*>(ki_inner);
    ki_inner_zn->outer_zn = this;
    requireVector("WeldJoint", "anchor1", anchor1);
    requireVector("WeldJoint", "anchor2", anchor2);
    setBodies_(ki_inner_zn, body1, body2);
    setAnchors_(ki_inner_zn, anchor1, anchor2);
    setWaking(ki_inner_zn, ki_inner_zn->phase, phase);
}

}  // namespace kite::constraint
