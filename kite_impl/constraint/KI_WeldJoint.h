// Solver record of the weld joint: the pivot's two anchors held together plus the relative angle
// held at `phase`, a 3-D constraint with a symmetric 3x3 effective mass, stiff or soft.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_AnchoredJoint.h"

namespace kite::constraint {
class WeldJoint;
}

namespace kite_impl::constraint {

struct KI_WeldJoint : KI_AnchoredJoint {
    kite::constraint::WeldJoint* outer_zn = nullptr;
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

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    void applyImpulse_(double jx, double jy, double jz);
};

}  // namespace kite_impl::constraint
