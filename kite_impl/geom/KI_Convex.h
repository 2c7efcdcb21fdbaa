// Third stage of the convex decomposition: removes the diagonals of a triangulated piece wherever
// the two faces they separate stay convex together. Also holds the whole decomposition of one
// ring, which the public polygon's convexDecomposition wraps piece by piece.
#pragma once

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_Convex {
    [[nodiscard]] static bool isinner(KI_PartitionVertex* a, KI_PartitionVertex* b, KI_PartitionVertex* c);
    static void optimise(KI_PartitionedPoly* P);

    // Cuts one monotone piece of the sweep into convex rings of positive area at the head of
    // KI_PartitionedPoly::sharedGVList, and returns the piece to its pool. Where the piece meets
    // itself at a point, the part below goes back into KI_PartitionedPoly::sharedPPList as a piece
    // of its own. A piece that is not simple and monotone (only ever from a ring that is not
    // simple) yields nothing: triangulating it would draw diagonals outside it, and what the later
    // stages make of those is neither convex nor always a consistent set of lists. Without merge
    // the piece's triangles are handed out as they are.
    static void cut_piece(KI_PartitionedPoly* part, bool delaunay, bool merge = true);

    // Cuts ring into convex rings of positive area, each added at the head of out (the last
    // piece produced comes first). The ring itself is only read.
    static void decompose_ring(KI_GeomVert* ring, bool delaunay, util::ZNPList_T<KI_GeomVert>& out);
};

}  // namespace kite_impl::geom
