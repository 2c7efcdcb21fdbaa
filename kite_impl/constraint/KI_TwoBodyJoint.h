// Base record of the joints between two bodies, b1 and b2 (either may be the other, or missing
// until the joint enters a space). The bookkeeping that needs only the bodies lives here once:
// their joint lists, waking them, the island union and the pair test; each joint adds its own
// solver fields and step.
#pragma once

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite_impl::constraint {

struct KI_TwoBodyJoint : KI_Constraint {
    phys::KI_Body* b1 = nullptr;
    phys::KI_Body* b2 = nullptr;

    void activeBodies() override;
    void inactiveBodies() override;
    void wake_connected() override;
    void forest() override;
    [[nodiscard]] bool pair_exists(int32_t id, int32_t di) const override;
    [[nodiscard]] bool bodiesPresent_() const override { return b1 && b2; }
};

}  // namespace kite_impl::constraint
