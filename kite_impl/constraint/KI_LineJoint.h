// Solver record of the line joint: holds anchor 2 on a line through anchor 1 that turns with
// body 1, and limits its position along the line to [jointMin, jointMax]. Two rows solved as a
// 2x2 block: x keeps the anchor on the line, y enforces the range.
#pragma once

#include <limits>

#include "kite_impl/constraint/KI_AnchoredJoint.h"

namespace kite::constraint {
class LineJoint;
}

namespace kite_impl::constraint {

struct KI_LineJoint : KI_AnchoredJoint {
    kite::constraint::LineJoint* outer_zn = nullptr;
    double scale = 0.0;
    double jointMin = -std::numeric_limits<double>::infinity();
    double jointMax = std::numeric_limits<double>::infinity();
    bool equal = false;
    double dot1 = 0.0;
    double dot2 = 0.0;
    double cx1 = 0.0;
    double cx2 = 0.0;
    bool zip_n = false;
    double nlocalx = 0.0;
    double nlocaly = 0.0;
    double nrelx = 0.0;
    double nrely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_n;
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

    ~KI_LineJoint() override;

    void setup_n();
    void validate_n();
    void invalidate_n(geom::KI_Vec2* v);
    void validate_norm();

    void clearcache() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    void applyImpulse_(double jx, double jy);
};

}  // namespace kite_impl::constraint
