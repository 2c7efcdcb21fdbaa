#include "kite_impl/shape/KI_Circle.h"

#include <cmath>
#include <numbers>

#include "kite/Config.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::shape {

KI_Circle::KI_Circle() : KI_Shape(0) {
    circle = this;
    zip_localCOM = false;
}

void KI_Circle::__validate_area_inertia() {
    const double r2 = radius * radius;
    area = std::numbers::pi * r2;
    inertia = localCOMx * localCOMx + localCOMy * localCOMy + 0.5 * r2;
}

void KI_Circle::__validate_angDrag() {
    const double lc = localCOMx * localCOMx + localCOMy * localCOMy;
    const double r2 = radius * radius;
    angDrag = (kite::Config::fluidAngularDragFriction * material->dynamicFriction * (2 * r2 + lc) +
               (kite::Config::fluidVacuumDrag + 1) * (0.5 * kite::Config::fluidAngularDrag) * lc) /
              (2 * (0.5 * r2 + lc));
}

void KI_Circle::__validate_sweepRadius() {
    sweepCoef = std::sqrt(localCOMx * localCOMx + localCOMy * localCOMy);
    sweepRadius = sweepCoef + radius;
}

void KI_Circle::invalidate_radius() {
    invalidate_area_inertia();
    invalidate_angDrag();
    zip_sweepRadius = true;
    invalidate_aabb();
    if (body) body->wake();
}

void KI_Circle::__translate(double dx, double dy) {
    localCOMx += dx;
    localCOMy += dy;
    invalidate_localCOM();
}

void KI_Circle::__transform(const geom::KI_Mat23& m) {
    radius *= std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    const double lx = localCOMx;
    const double ly = localCOMy;
    localCOMx = m.a * lx + m.b * ly + m.tx;
    localCOMy = m.c * lx + m.d * ly + m.ty;
    invalidate_radius();
    invalidate_localCOM();
}

}  // namespace kite_impl::shape
