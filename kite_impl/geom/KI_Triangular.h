// Second stage of the convex decomposition: triangulates a y-monotone partition polygon with the
// chain-and-stack method, and optionally flips once every diagonal that fails the empty-circle
// test.
#pragma once

#include "kite_impl/geom/KI_PartitionPair.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_Triangular {
    static inline util::ZNPList_T<KI_PartitionVertex>* queue = nullptr;
    static inline util::ZNPList_T<KI_PartitionVertex>* stack = nullptr;
    static inline util::KI_Set_T<KI_PartitionPair>* edgeSet = nullptr;

    // True when P is a simple polygon of positive area whose two chains from its top to its bottom
    // both descend in triangulate's order (y, then x): the only pieces whose diagonals stay
    // inside. A ring that is not simple can hand the sweep pieces that are not.
    [[nodiscard]] static bool triangulable(KI_PartitionedPoly* P);
    // Where the two chains of a monotone piece meet at one point (a vertex of each within
    // epsilon, as where a traced ring touches itself), cuts off the part below that point as a
    // new piece from the pool and returns it; P keeps the part above. Null when they do not meet.
    [[nodiscard]] static KI_PartitionedPoly* split_pinch(KI_PartitionedPoly* P);
    static KI_PartitionedPoly* triangulate(KI_PartitionedPoly* P);
    // True when the diagonal A-C of the quadrilateral A, B, C, D stays.
    [[nodiscard]] static bool delaunay(KI_PartitionVertex* A, KI_PartitionVertex* B, KI_PartitionVertex* C,
                                       KI_PartitionVertex* D);
    static void optimise(KI_PartitionedPoly* P);
};

}  // namespace kite_impl::geom
