#include "kite/shape/Circle.h"

#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Material.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::Circle, "kite.shape.Circle", kite::shape::Shape) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner_zn",
            [](kite::shape::Circle& o) { return kite_impl::innerHandle(o, &kite::shape::Circle::ki_inner_zn); });
    c.constructor([](runtime::Args a) {
        // The centre, the material and the filter may be null (the defaults).
        return runtime::make<kite::shape::Circle>(runtime::argOr(a, 0, 0.0),
                                                  runtime::argOr<kite::geom::Vec2*>(a, 1, nullptr),
                                                  runtime::argOr<kite::phys::Material*>(a, 2, nullptr),
                                                  runtime::argOr<kite::dynamics::InteractionFilter*>(a, 3, nullptr));
    });
}

namespace kite::shape {

Circle::Circle(double radius, kite::geom::Vec2* localCOM, kite::phys::Material* material,
               kite::dynamics::InteractionFilter* filter)
    : record_(std::make_unique<kite_impl::shape::KI_Circle>()) {
    ki_inner_zn = record_.get();
    ki_inner = ki_inner_zn;
    ki_inner_i = ki_inner_zn;
    ki_inner_zn->outer_zn = this;
    ki_inner_zn->outer = this;
    ki_inner_zn->outer_i = this;
    ki_inner->immutable_midstep("Circle::radius");
    if (radius != ki_inner_zn->radius) {
        ki_inner_zn->radius = radius;
        ki_inner_zn->invalidate_radius();
    }
    if (localCOM) {
        ki_inner_zn->localCOMx = localCOM->get_x();
        ki_inner_zn->localCOMy = localCOM->get_y();
        localCOM->disposeIfWeak();
    }
    finish_(material, filter);
}

Circle::~Circle() = default;

}  // namespace kite::shape
