#include "kite/constraint/PulleyJoint.h"

#include "kite/constraint/JointArgs.h"
#include "kite_impl/constraint/KI_PulleyJoint.h"
#include "runtime/ClassInfo.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"

RUNTIME_REGISTER_CLASS(kite::constraint::PulleyJoint, "kite.constraint.PulleyJoint", kite::constraint::Constraint) {
    // The constructor's arguments in order.
    // Any body may be null: a joint is made before the bodies it will join.
    c.constructor([](runtime::Args a) {
        return runtime::make<kite::constraint::PulleyJoint>(
            runtime::argOr<kite::phys::Body*>(a, 0, nullptr), runtime::argOr<kite::phys::Body*>(a, 1, nullptr),
            runtime::argOr<kite::phys::Body*>(a, 2, nullptr), runtime::argOr<kite::phys::Body*>(a, 3, nullptr),
            runtime::arg<kite::geom::Vec2*>(a, 4), runtime::arg<kite::geom::Vec2*>(a, 5),
            runtime::arg<kite::geom::Vec2*>(a, 6), runtime::arg<kite::geom::Vec2*>(a, 7), runtime::arg<double>(a, 8),
            runtime::arg<double>(a, 9), runtime::argOr(a, 10, 1.0));
    });
}

namespace kite::constraint {

using kite_impl::constraint::KI_PulleyJoint;

PulleyJoint::PulleyJoint(kite::phys::Body* body1, kite::phys::Body* body2, kite::phys::Body* body3,
                         kite::phys::Body* body4, kite::geom::Vec2* anchor1, kite::geom::Vec2* anchor2,
                         kite::geom::Vec2* anchor3, kite::geom::Vec2* anchor4, double jointMin, double jointMax,
                         double ratio)
    : Constraint(std::make_unique<KI_PulleyJoint>()) {
    KI_PulleyJoint* r = static_cast<KI_PulleyJoint*>(ki_inner);
    ki_inner_zn = r;
    r->outer_zn = this;
    requireVector("PulleyJoint", "anchor1", anchor1);
    requireVector("PulleyJoint", "anchor2", anchor2);
    requireVector("PulleyJoint", "anchor3", anchor3);
    requireVector("PulleyJoint", "anchor4", anchor4);
    r->setBody_(1, innerBody(body1));
    holdBody_(body1);
    r->setBody_(2, innerBody(body2));
    holdBody_(body2);
    r->setBody_(3, innerBody(body3));
    holdBody_(body3);
    r->setBody_(4, innerBody(body4));
    holdBody_(body4);
    setAnchors_(r, anchor1, anchor2);
    r->setup_a3();
    KI_PulleyJoint::assignView_(r->wrap_a3.get(), anchor3);
    r->setup_a4();
    KI_PulleyJoint::assignView_(r->wrap_a4.get(), anchor4);
    r->immutable_midstep("PulleyJoint::ratio");
    setWaking(r, r->ratio, ratio);
    r->immutable_midstep("PulleyJoint::jointMin");
    setWaking(r, r->jointMin, jointMin);
    r->immutable_midstep("PulleyJoint::jointMax");
    setWaking(r, r->jointMax, jointMax);
}

}  // namespace kite::constraint
