// Solver record of the weld joint: the pivot's two anchors held together plus the relative angle
// held at `phase`, a 3-D constraint with a symmetric 3x3 effective mass, stiff or soft.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class WeldJoint;
}

namespace kite_impl::constraint {

struct KI_WeldJoint : KI_Constraint {
    kite::constraint::WeldJoint* outer_zn = nullptr;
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
    double phase = 0.0;
    double kMassa = 0.0;
    double kMassb = 0.0;
    double kMassd = 0.0;
    double kMassc = 0.0;
    double kMasse = 0.0;
    double kMassf = 0.0;
    double jAccx = 0.0;
    double jAccy = 0.0;
    double jAccz = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double biasx = 0.0;
    double biasy = 0.0;
    double biasz = 0.0;
    bool stepped = false;

    KI_WeldJoint() = default;
    ~KI_WeldJoint() override;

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
    void applyImpulse_(double jx, double jy, double jz);
};

}  // namespace kite_impl::constraint
