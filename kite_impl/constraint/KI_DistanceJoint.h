// Solver record of the distance joint: keeps the distance between two anchors within
// [jointMin, jointMax]; slack inside, a rod when the limits are equal. One scalar row.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_AnchoredJoint.h"

namespace kite::constraint {
class DistanceJoint;
}

namespace kite_impl::constraint {

struct KI_DistanceJoint : KI_AnchoredJoint {
    kite::constraint::DistanceJoint* outer_zn = nullptr;
    double jointMin = 0.0;
    double jointMax = 0.0;
    bool slack = false;
    bool equal = false;
    double nx = 0.0;
    double ny = 0.0;
    double cx1 = 0.0;
    double cx2 = 0.0;
    double kMass = 0.0;
    double jAcc = 0.0;
    double jMax = std::numeric_limits<double>::infinity();
    double gamma = 0.0;
    double bias = 0.0;
    bool stepped = false;

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    void applyImpulse_(double j);
};

}  // namespace kite_impl::constraint
