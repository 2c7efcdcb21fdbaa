// Solver record of the distance joint: keeps the distance between two anchors within
// [jointMin, jointMax]; slack inside, a rod when the limits are equal. One scalar row.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class DistanceJoint;
}

namespace kite_impl::constraint {

struct KI_DistanceJoint : KI_Constraint {
    kite::constraint::DistanceJoint* outer_zn = nullptr;
    double jointMin = 0.0;
    double jointMax = 0.0;
    bool slack = false;
    bool equal = false;
    double nx = 0.0;
    double ny = 0.0;
    double cx1 = 0.0;
    double cx2 = 0.0;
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
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double bias = 0.0;
    bool stepped = false;

    KI_DistanceJoint() = default;
    ~KI_DistanceJoint() override;

    void setup_a1();
    void setup_a2();
    void validate_a1();
    void validate_a2();
    void invalidate_a1(geom::KI_Vec2* v);
    void invalidate_a2(geom::KI_Vec2* v);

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
    [[nodiscard]] bool bodiesPresent_() const override { return b1 && b2; }

private:
    void applyImpulse_(double j);
};

}  // namespace kite_impl::constraint
