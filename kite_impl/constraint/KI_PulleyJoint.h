// Solver record of the pulley joint: two ropes (anchor 1 to anchor 2, anchor 3 to anchor 4) whose
// weighted total length |rope 1| + ratio * |rope 2| stays within [jointMin, jointMax]. One scalar
// row over up to four bodies; a body may fill several slots.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_AnchoredJoint.h"

namespace kite::constraint {
class PulleyJoint;
}

namespace kite_impl::constraint {

// Rope 1 runs between the base's two anchors; rope 2, from anchor 3 to anchor 4, is the pulley's own.
struct KI_PulleyJoint : KI_AnchoredJoint {
    kite::constraint::PulleyJoint* outer_zn = nullptr;
    double ratio = 1.0;
    double jointMin = 0.0;
    double jointMax = 0.0;
    bool slack = false;
    bool equal = false;
    double n12x = 1.0;
    double n12y = 0.0;
    double n34x = 1.0;
    double n34y = 0.0;
    double cx1 = 0.0;
    double cx2 = 0.0;
    double cx3 = 0.0;
    double cx4 = 0.0;
    phys::KI_Body* b3 = nullptr;
    double a3localx = 0.0;
    double a3localy = 0.0;
    double a3relx = 0.0;
    double a3rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a3;
    phys::KI_Body* b4 = nullptr;
    double a4localx = 0.0;
    double a4localy = 0.0;
    double a4relx = 0.0;
    double a4rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a4;
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double bias = 0.0;
    bool stepped = false;

    ~KI_PulleyJoint() override;

    void setup_a3();
    void setup_a4();
    void validate_a3();
    void validate_a4();
    void invalidate_a3(geom::KI_Vec2* v);
    void invalidate_a4(geom::KI_Vec2* v);
    // Puts a body into slot k (1 to 4), keeping the bodies' joint lists and wakes in step.
    void setBody_(int k, phys::KI_Body* nb);

    void activeBodies() override;
    void inactiveBodies() override;
    void clearcache() override;
    void wake_connected() override;
    void forest() override;
    [[nodiscard]] bool pair_exists(int32_t id, int32_t di) const override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;
    [[nodiscard]] bool bodiesPresent_() const override { return b1 && b2 && b3 && b4; }

private:
    [[nodiscard]] phys::KI_Body*& slot_(int k);
    [[nodiscard]] bool fillsOtherSlot_(int k, const phys::KI_Body* b);
    void applyImpulse_(double j);
};

}  // namespace kite_impl::constraint
