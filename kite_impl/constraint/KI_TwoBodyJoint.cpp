#include "kite_impl/constraint/KI_TwoBodyJoint.h"

#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

void KI_TwoBodyJoint::activeBodies() {
    addToBody_(b1);
    if (b2 != b1) addToBody_(b2);
}

void KI_TwoBodyJoint::inactiveBodies() {
    removeFromBody_(b1);
    if (b2 != b1) removeFromBody_(b2);
}

void KI_TwoBodyJoint::wake_connected() {
    wakeBody_(b1);
    wakeBody_(b2);
}

void KI_TwoBodyJoint::forest() {
    joinBody_(b1);
    joinBody_(b2);
}

bool KI_TwoBodyJoint::pair_exists(int32_t id, int32_t di) const {
    return (b1->id == id && b2->id == di) || (b1->id == di && b2->id == id);
}

}  // namespace kite_impl::constraint
