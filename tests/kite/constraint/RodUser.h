// A user constraint of one dimension that holds two bodies' origins at a set distance: the
// distance joint's rod written through the user hooks. Counts its breaks, and can run a test's
// code when it breaks.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "kite/constraint/UserConstraint.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/Body.h"
#include "kite_impl/phys/KI_Body.h"

namespace kitetest {

struct RodUser : kite::constraint::UserConstraint {
    kite::phys::Body* a;
    kite::phys::Body* b;
    double len;
    double nx = 0, ny = 0, c = 0;
    int brokenCalls = 0;
    std::function<void(RodUser*)> onBroken;

    RodUser(kite::phys::Body* a_, kite::phys::Body* b_, double len_) : UserConstraint(1), a(a_), b(b_), len(len_) {
        registerBody(nullptr, a);
        registerBody(nullptr, b);
    }

    void __prepare() override {
        const auto* p = a->ki_inner;
        const auto* q = b->ki_inner;
        const double dx = q->posx - p->posx, dy = q->posy - p->posy;
        const double l = std::hypot(dx, dy);
        nx = dx / l;
        ny = dy / l;
        c = l - len;
    }
    void __eff_mass(std::vector<double>& eff) override { eff[0] = a->ki_inner->smass + b->ki_inner->smass; }
    void __position(std::vector<double>& err) override { err[0] = c; }
    void __velocity(std::vector<double>& err) override {
        const auto* p = a->ki_inner;
        const auto* q = b->ki_inner;
        err[0] = nx * (q->velx - p->velx) + ny * (q->vely - p->vely);
    }
    void __impulse(std::vector<double>& imp, kite::phys::Body* body, kite::geom::Vec3* out) override {
        const double s = body == a ? -1 : 1;
        out->setxyz(s * nx * imp[0], s * ny * imp[0], 0);
    }
    void __broken() override {
        ++brokenCalls;
        if (onBroken) onBroken(this);
    }
};

}  // namespace kitetest
