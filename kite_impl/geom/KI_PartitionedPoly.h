// The working copy of a polygon during convex decomposition: a ring of partition vertices of
// positive orientation with the diagonals drawn so far, and the face walk that cuts it along
// those diagonals into smaller partition polygons or into vertex rings.
#pragma once

#include <vector>

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_PartitionVertex.h"
#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_PartitionedPoly {
    KITE_RECYCLED_MEMORY

    using PolyList = util::ZNPList_T<KI_PartitionedPoly>;
    using RingList = util::ZNPList_T<KI_GeomVert>;

    KI_PartitionVertex* vertices = nullptr;
    KI_PartitionedPoly* next = nullptr;

    static inline KI_PartitionedPoly* ki_pool = nullptr;
    static inline PolyList* sharedPPList = nullptr;
    static inline RingList* sharedGVList = nullptr;

    explicit KI_PartitionedPoly(KI_GeomVert* P = nullptr) { init(P); }

    // Copies ring P (the polygon must be empty), reversed when its area is not positive, and
    // drops coincident and collinear vertices.
    void init(KI_GeomVert* P);
    // True when the polygon has become empty. The polygon must hold a vertex.
    bool remove_collinear_vertices();
    [[nodiscard]] static bool eq(KI_PartitionVertex* a, KI_PartitionVertex* b);
    static void add_diagonal(KI_PartitionVertex* p, KI_PartitionVertex* q);

    // Face walks from start; each face becomes one entry at the head of ret. They keep their own
    // stack instead of recursing, so the depth of nested faces costs no call stack.
    KI_PartitionVertex* pull_partitions(KI_PartitionVertex* start, PolyList* ret);
    KI_PartitionVertex* pull(KI_PartitionVertex* start, RingList* ret);
    // Cut along the diagonals; the polygon ends empty. A null ret gets a new list, which the
    // caller owns.
    PolyList* extract_partitions(PolyList* ret);
    RingList* extract(RingList* ret);

    [[nodiscard]] static KI_PartitionedPoly* take();
    // Hands every vertex back to the pool; the polygon ends empty.
    void releaseAll();
    [[nodiscard]] static double signedArea(const KI_PartitionVertex* r);

private:
    template <class Piece, class Copy, class Finish>
    KI_PartitionVertex* walk(KI_PartitionVertex* start, Copy copy, Finish finish);
};

}  // namespace kite_impl::geom
