#include "kite/constraint/Constraint.h"

#include "kite/callbacks/CbType.h"
#include "kite/constraint/JointArgs.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite_impl/constraint/KI_AnchoredJoint.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::constraint::Constraint, "kite.constraint.Constraint", runtime::Object) {
    c.constructor([](runtime::Args) { return runtime::make<kite::constraint::Constraint>(); });
    c.method("toString", &kite::constraint::Constraint::toString);
}

namespace kite::constraint {

Constraint::Constraint(std::unique_ptr<kite_impl::constraint::KI_Constraint> record)
    : record_(record ? std::move(record) : std::make_unique<kite_impl::constraint::KI_Constraint>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    ki_inner->insert_cbtype(kite::callbacks::CbType::get_ANY_CONSTRAINT()->ki_inner);
}

Constraint::~Constraint() = default;

void Constraint::holdBody_(kite::phys::Body* b) {
    if (b) heldBodies_.emplace_back(b);
}

void Constraint::dropBody_(kite::phys::Body* b) {
    for (auto it = heldBodies_.begin(); it != heldBodies_.end(); ++it)
        if (it->get() == b) {
            heldBodies_.erase(it);
            return;
        }
}

void Constraint::setBodies_(kite_impl::constraint::KI_TwoBodyJoint* record, kite::phys::Body* body1,
                            kite::phys::Body* body2) {
    record->b1 = innerBody(body1);
    holdBody_(body1);
    record->b2 = innerBody(body2);
    holdBody_(body2);
}

void Constraint::setAnchors_(kite_impl::constraint::KI_AnchoredJoint* record, kite::geom::Vec2* anchor1,
                             kite::geom::Vec2* anchor2) {
    record->setup_a1();
    record->assignView_(record->wrap_a1.get(), anchor1);
    record->setup_a2();
    record->assignView_(record->wrap_a2.get(), anchor2);
}

}  // namespace kite::constraint
