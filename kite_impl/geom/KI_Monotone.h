// First stage of the convex decomposition: copies a ring into a partition polygon and sweeps it
// from the greatest y down, drawing the diagonals that leave every face monotone in y.
#pragma once

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_Monotone {
    static inline util::ZNPList_T<KI_PartitionVertex>* queue = nullptr;
    static inline util::KI_Set_T<KI_PartitionVertex>* edges = nullptr;
    static inline KI_PartitionedPoly* sharedPPoly = nullptr;

    // Loads P into poly (a new polygon when null) and adds the monotone diagonals. A regular
    // vertex or merge vertex that finds no edge to its left (input that is not simple) keeps its
    // helper unchanged instead of failing.
    static KI_PartitionedPoly* decompose(KI_GeomVert* P, KI_PartitionedPoly* poly);
    [[nodiscard]] static bool below(KI_PartitionVertex* p, KI_PartitionVertex* q);
    [[nodiscard]] static bool above(KI_PartitionVertex* p, KI_PartitionVertex* q) { return below(q, p); }
    // Unit direction that breaks ties between coincident vertices.
    static void bisector(KI_PartitionVertex* v, double& bx, double& by);
    [[nodiscard]] static bool left_vertex(KI_PartitionVertex* v);
};

}  // namespace kite_impl::geom
