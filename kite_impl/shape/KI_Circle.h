// A disk: the shape base plus a radius. Its centre is the base's local centre of mass.
#pragma once

#include "kite_impl/shape/KI_Shape.h"

namespace kite::shape {
class Circle;
}
namespace kite_impl::geom {
struct KI_Mat23;
}

namespace kite_impl::shape {

struct KI_Circle : KI_Shape {
    double radius = 0.0;
    kite::shape::Circle* outer_zn = nullptr;

    KI_Circle();

    void __validate_area_inertia();
    void __validate_angDrag();
    void __validate_sweepRadius();
    void invalidate_radius();
    void __translate(double dx, double dy);
    void __transform(const geom::KI_Mat23& m);
};

}  // namespace kite_impl::shape
