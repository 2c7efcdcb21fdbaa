// Solver record of the pivot joint: pins an anchor of body 1 to an anchor of body 2, a 2-D
// constraint over world x and y with a 2x2 effective mass, stiff or soft.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_AnchoredJoint.h"

namespace kite::constraint {
class PivotJoint;
}

namespace kite_impl::constraint {

struct KI_PivotJoint : KI_AnchoredJoint {
    kite::constraint::PivotJoint* outer_zn = nullptr;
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

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    void applyImpulse_(double jx, double jy);
};

}  // namespace kite_impl::constraint
