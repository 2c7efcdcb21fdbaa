// A step world for joint tests: StepWorld plus helpers that make vectors, add joints to the space
// and measure anchors in world space.
#pragma once

#include <cmath>
#include <vector>

#include "../../kite_impl/space/StepWorld.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"

namespace kitetest {

inline Ref<kite::geom::Vec2> v2(double x, double y) { return kite::geom::Vec2::get(x, y, true); }

struct JointWorld : StepWorld {
    explicit JointWorld(double gravityY = 600) : StepWorld(gravityY) {}

    // A static anchor body with a tiny shape at (x, y).
    kite::phys::Body* pin(double x, double y) { return add(circle(0.5), x, y, true); }

    template <class J>
    J* join(const Ref<J>& j) {
        (void)space->wrap_constraints->push(j.get());
        return j.get();
    }

    // World position of a local point of a body.
    static void at(kite::phys::Body* b, double lx, double ly, double& x, double& y) {
        const kite_impl::phys::KI_Body* r = b->ki_inner;
        x = r->posx + lx * r->axisy - ly * r->axisx;
        y = r->posy + lx * r->axisx + ly * r->axisy;
    }
    static double dist(kite::phys::Body* a, double ax, double ay, kite::phys::Body* b, double bx, double by) {
        double x1, y1, x2, y2;
        at(a, ax, ay, x1, y1);
        at(b, bx, by, x2, y2);
        return std::hypot(x2 - x1, y2 - y1);
    }
};

}  // namespace kitetest
