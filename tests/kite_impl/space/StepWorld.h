// A world for step tests: a space record with gravity, static and dynamic boxes and circles made
// through the public constructors, and steps at the game's rate.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "KiteWorld.h"
#include "kite/phys/Material.h"

namespace kitetest {

inline Ref<kite::shape::Polygon> rect(double hw, double hh) {
    return polygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
}

struct StepWorld {
    std::unique_ptr<kite_impl::space::KI_Space> space = std::make_unique<kite_impl::space::KI_Space>();
    std::vector<Ref<kite::phys::Body>> keep;

    explicit StepWorld(double gravityY = 600) { space->gravityy = gravityY; }
    kite_impl::space::KI_Space* operator->() const { return space.get(); }

    kite::phys::Body* add(const Ref<kite::shape::Shape>& s, double x, double y, bool isStatic = false,
                          const Ref<kite::phys::Material>& m = nullptr) {
        auto b = body(isStatic ? kite::phys::BodyType::get_STATIC() : kite::phys::BodyType::get_DYNAMIC(), x, y);
        if (m) s->set_material(m.get());
        (void)b->get_shapes()->push(s.get());
        (void)space->wrap_bodies->push(b.get());
        keep.push_back(b);
        return b.get();
    }
    kite::phys::Body* ground(double x, double y, double hw, double hh, const Ref<kite::phys::Material>& m = nullptr) {
        return add(rect(hw, hh), x, y, true, m);
    }
    kite::phys::Body* box(double x, double y, double hw, double hh, const Ref<kite::phys::Material>& m = nullptr) {
        return add(rect(hw, hh), x, y, false, m);
    }
    kite::phys::Body* ball(double x, double y, double r, const Ref<kite::phys::Material>& m = nullptr) {
        return add(circle(r), x, y, false, m);
    }
    void step(int n = 1, double dt = 1.0 / 60) const {
        for (int i = 0; i < n; ++i) space->step(dt, 10, 10);
    }
    static kite_impl::phys::KI_Body* in(kite::phys::Body* b) { return b->ki_inner; }
};

inline Ref<kite::phys::Material> material(double elasticity, double dynFric, double statFric, double density = 1) {
    return runtime::make<kite::phys::Material>(elasticity, dynFric, statFric, density);
}

}  // namespace kitetest
