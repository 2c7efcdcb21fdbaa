// Solver record of the pivot joint: pins an anchor of body 1 to an anchor of body 2, a 2-D
// constraint over world x and y with a 2x2 effective mass, stiff or soft.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class PivotJoint;
}

namespace kite_impl::constraint {

struct KI_PivotJoint : KI_Constraint {
    kite::constraint::PivotJoint* outer_zn = nullptr;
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
    double kMassa = 0.0;
    double kMassb = 0.0;
    double kMassc = 0.0;
    double jAccx = 0.0;
    double jAccy = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double biasx = 0.0;
    double biasy = 0.0;
    bool stepped = false;

    KI_PivotJoint() = default;
    ~KI_PivotJoint() override;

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
    void applyImpulse_(double jx, double jy);
};

}  // namespace kite_impl::constraint
