// Continuous collision: conservative advancement of two moving bodies (dynamicSweep) or of one
// body against a fixed shape (staticSweep) to the first time in the step at which their shapes
// come within reach, written into a time-of-impact event. The sweeps move the bodies' poses and
// the shapes' world geometry as they go and leave them at the last time evaluated.
#pragma once

namespace kite_impl::phys {
struct KI_Body;
}
namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::geom {

struct KI_ToiEvent;
struct KI_Vec2;

struct KI_SweepDistance {
    static void dynamicSweep(KI_ToiEvent* event, double dt, double start, double slop, bool userCall = false);
    static void staticSweep(KI_ToiEvent* event, double dt, double start, double slop);
    // Signed separation (negative on overlap); w1, w2 the witness points, axis from s1 to s2.
    static double convexDistance(shape::KI_Shape* s1, shape::KI_Shape* s2, KI_Vec2* w1, KI_Vec2* w2, KI_Vec2* axis);
    static void advanceToTime(phys::KI_Body* body, double time);
    // Writes a shape's world geometry from its body's current pose, without the stale flags.
    static void refreshShape(shape::KI_Shape* s);
};

}  // namespace kite_impl::geom
