// Solver record of the pulley joint: two ropes (anchor 1 to anchor 2, anchor 3 to anchor 4) whose
// weighted total length |rope 1| + ratio * |rope 2| stays within [jointMin, jointMax]. One scalar
// row over up to four bodies; a body may fill several slots.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class PulleyJoint;
}

namespace kite_impl::constraint {

struct KI_PulleyJoint : KI_Constraint {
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
    phys::KI_Body* b1 = nullptr;
    double a1localx = 0.0;
    double a1localy = 0.0;
    double a1relx = 0.0;
    double a1rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a1;
    phys::KI_Body* b2 = nullptr;
    double a2localx = 0.0;
    double a2localy = 0.0;
    double a2relx = 0.0;
    double a2rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a2;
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

    KI_PulleyJoint() = default;
    ~KI_PulleyJoint() override;

    void setup_a1();
    void setup_a2();
    void setup_a3();
    void setup_a4();
    void validate_a1();
    void validate_a2();
    void validate_a3();
    void validate_a4();
    void invalidate_a1(geom::KI_Vec2* v);
    void invalidate_a2(geom::KI_Vec2* v);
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
