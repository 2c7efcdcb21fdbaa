// The record behind a ray-cast hit (kite::geom::RayResult) and a convex-cast hit
// (kite::geom::ConvexResult). Records and their public wrappers are recycled together through two
// free lists; whoever receives a result hands it back with free (the public dispose).
#pragma once

#include "runtime/Ref.h"

namespace kite::geom {
class ConvexResult;
class RayResult;
class Vec2;
}  // namespace kite::geom
namespace kite::shape {
class Shape;
}

namespace kite_impl::geom {

struct KI_ConvexRayResult {
    runtime::Ref<kite::geom::Vec2> normal;
    runtime::Ref<kite::shape::Shape> shape;
    runtime::Ref<kite::geom::ConvexResult> convex;
    runtime::Ref<kite::geom::Vec2> position;
    // Kept for the record's whole life, pooled or live.
    runtime::Ref<kite::geom::RayResult> ray;
    bool inner = false;
    KI_ConvexRayResult* next = nullptr;
    double toiDistance = 0.0;
    // True while the record lies in a free list; a second free is refused.
    bool ki_pooled = false;

    static inline KI_ConvexRayResult* rayPool = nullptr;
    static inline KI_ConvexRayResult* convexPool = nullptr;
    static inline bool internal = false;

    [[nodiscard]] static runtime::Ref<kite::geom::RayResult> getRay(const runtime::Ref<kite::geom::Vec2>& normal,
                                                                    double time, bool inner,
                                                                    kite::shape::Shape* shape);
    void free();
};

}  // namespace kite_impl::geom
