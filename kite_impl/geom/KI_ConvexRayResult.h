// The record behind a ray-cast hit (kite::geom::RayResult) and a convex-cast hit
// (kite::geom::ConvexResult). Records and their public wrappers are recycled together through two
// free lists; whoever receives a result hands it back with free (the public dispose). The wrapper
// owns its record and the record only points back at it, so a result that is dropped instead of
// freed goes with its last reference, releasing its shape and normal; only while the record lies
// in a free list does it hold its wrapper.
#pragma once

#include "runtime/Object.h"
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
    // Back-links to the owning wrapper, which deletes the record as it goes.
    kite::geom::ConvexResult* convex = nullptr;
    runtime::Ref<kite::geom::Vec2> position;
    kite::geom::RayResult* ray = nullptr;
    bool inner = false;
    KI_ConvexRayResult* next = nullptr;
    double toiDistance = 0.0;
    // True while the record lies in a free list; a second free is refused.
    bool ki_pooled = false;
    // The wrapper, held by the free list while the record lies in it.
    runtime::Ref<runtime::Object> ki_held;

    static inline KI_ConvexRayResult* rayPool = nullptr;
    static inline KI_ConvexRayResult* convexPool = nullptr;
    static inline bool internal = false;

    [[nodiscard]] static runtime::Ref<kite::geom::RayResult> getRay(const runtime::Ref<kite::geom::Vec2>& normal,
                                                                    double time, bool inner,
                                                                    kite::shape::Shape* shape);
    void free();
    // What free does to the fields, without pooling: for a record whose wrapper is going away.
    void release();
};

}  // namespace kite_impl::geom
