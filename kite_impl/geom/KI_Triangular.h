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

    static KI_PartitionedPoly* triangulate(KI_PartitionedPoly* P);
    // True when the diagonal A-C of the quadrilateral A, B, C, D stays.
    [[nodiscard]] static bool delaunay(KI_PartitionVertex* A, KI_PartitionVertex* B, KI_PartitionVertex* C,
                                       KI_PartitionVertex* D);
    static void optimise(KI_PartitionedPoly* P);
};

}  // namespace kite_impl::geom
