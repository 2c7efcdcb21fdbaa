// The narrow phase's pair routines, as static functions over shapes whose world data are valid:
// overlap and containment tests. Pair routines take a circle first when exactly one shape is a
// circle; testCollide_safe puts the pair in that order.
#pragma once

namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::dynamics {
struct KI_ColArbiter;
struct KI_FluidArbiter;
}  // namespace kite_impl::dynamics

namespace kite_impl::geom {

struct KI_Collide {
    // True when the shapes overlap or touch.
    [[nodiscard]] static bool testCollide(const shape::KI_Shape* s1, const shape::KI_Shape* s2);
    [[nodiscard]] static bool testCollide_safe(const shape::KI_Shape* s1, const shape::KI_Shape* s2);
    // True when s2 lies wholly inside s1 (shared boundaries count as inside).
    [[nodiscard]] static bool containTest(const shape::KI_Shape* s1, const shape::KI_Shape* s2);
    // The area and world centroid of the region common to the two shapes, written into the fluid
    // arbiter; false (the arbiter untouched) when they do not overlap.
    // The contact manifold of two touching shapes, written into their collision arbiter; rev is
    // true when s1 is not the arbiter's own first shape. False, with no contact touched, when
    // they do not touch (two polygons: do not overlap).
    static bool contactCollide(shape::KI_Shape* s1, shape::KI_Shape* s2, dynamics::KI_ColArbiter* arb, bool rev);
    static bool flowCollide(shape::KI_Shape* s1, shape::KI_Shape* s2, dynamics::KI_FluidArbiter* arb);
};

}  // namespace kite_impl::geom
