// One vertex of a polygon ring: the outlines traced by marching squares, the rings of the public
// editable polygon and the pieces of the convex decomposition. Rings are circular and doubly
// linked; their users link and unlink vertices directly, with the small helpers below.
#pragma once

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}

namespace kite_impl::geom {

struct KI_GeomVert {
    KITE_RECYCLED_MEMORY

    double x = 0.0;
    double y = 0.0;
    KI_GeomVert* prev = nullptr;
    // Also the free-list link while the vertex lies in the pool.
    KI_GeomVert* next = nullptr;
    // The public view of this vertex, when one was made; released with the vertex.
    runtime::Ref<kite::geom::Vec2> wrap;
    // A fixed vertex: on a border of the traced area, or an end of a cut or of a diagonal.
    bool forced = false;

    static inline KI_GeomVert* ki_pool = nullptr;

    // From the pool (next cleared) or new; x and y set, forced false.
    [[nodiscard]] static KI_GeomVert* get(double x, double y);
    // The vertex is already unlinked: its view is handed back, then it goes onto the pool.
    static void free(KI_GeomVert* v);

    // Ring operations on a ring designated by r (null for an empty ring); r moves to w.
    static void append(KI_GeomVert*& r, KI_GeomVert* w);
    static void insertBefore(KI_GeomVert*& r, KI_GeomVert* w);
    // Unlinks v from the ring designated by r; r becomes null when v was the last vertex.
    static void unlink(KI_GeomVert*& r, KI_GeomVert* v);
    // Half the sum of x(i) * (y(next) - y(prev)), walking from r; 0 for an empty ring.
    [[nodiscard]] static double signedArea(const KI_GeomVert* r);
};

}  // namespace kite_impl::geom
