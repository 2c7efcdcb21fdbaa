// Small builders for physics tests: a space record, bodies, circles and polygons made through
// the public constructors, so every record has the links and callback types the engine expects.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Circle.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kitetest {

using runtime::Ref;

inline Ref<kite::shape::Circle> circle(double r, double x = 0, double y = 0) {
    auto c = runtime::make<kite::geom::Vec2>(x, y);
    return runtime::make<kite::shape::Circle>(r, c.get());
}

inline Ref<kite::shape::Polygon> polygon(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<Ref<kite::geom::Vec2>> vs;
    for (auto [x, y] : pts) vs.push_back(runtime::make<kite::geom::Vec2>(x, y));
    return runtime::make<kite::shape::Polygon>(vs);
}

inline Ref<kite::shape::Polygon> box(double half) {
    return polygon({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
}

inline Ref<kite::phys::Body> body(const Ref<kite::phys::BodyType>& type = nullptr, double x = 0, double y = 0) {
    auto p = runtime::make<kite::geom::Vec2>(x, y);
    return runtime::make<kite::phys::Body>(type, p.get());
}

// The shape on a new body at (x, y), its world data brought up to date; the body keeps it.
inline Ref<kite::phys::Body> placed(kite::shape::Shape* s, double x = 0, double y = 0, double rot = 0) {
    auto b = body(nullptr, x, y);
    b->ki_inner->rot = rot;
    b->ki_inner->zip_axis = true;
    (void)b->get_shapes()->push(s);
    auto* z = s->ki_inner;
    if (z->type == 1) z->polygon->validate_gaxi();
    z->validate_worldCOM();
    z->aabb_validate();
    return b;
}

// A space record owned by the test; everything still in it leaves when it goes.
struct World {
    std::unique_ptr<kite_impl::space::KI_Space> space = std::make_unique<kite_impl::space::KI_Space>();
    kite_impl::space::KI_Space* operator->() const { return space.get(); }
    void add(kite::phys::Body* b) const { (void)space->wrap_bodies->push(b); }
    // Puts a body's sleeping record to sleep, as the island pass would.
    static void sleep(kite::phys::Body* b) {
        auto* z = b->ki_inner;
        z->component->sleeping = true;
        z->space->live.remove(z);
        z->space->staticsleep.remove(z);
    }
};

}  // namespace kitetest
