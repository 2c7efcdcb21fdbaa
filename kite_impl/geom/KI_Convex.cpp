#include "kite_impl/geom/KI_Convex.h"

#include "kite_impl/geom/KI_Monotone.h"
#include "kite_impl/geom/KI_Triangular.h"

namespace kite_impl::geom {

bool KI_Convex::isinner(KI_PartitionVertex* a, KI_PartitionVertex* b, KI_PartitionVertex* c) {
    return (a->x - b->x) * (c->y - b->y) - (c->x - b->x) * (a->y - b->y) >= 0;
}

void KI_Convex::optimise(KI_PartitionedPoly* P) {
    KI_PartitionVertex* v = P->vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        v->sort();
        v = v->next;
    } while (v != P->vertices);
    KI_PartitionVertex* q = P->vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        KI_PartitionVertex* p = q->prev;
        auto* pre = static_cast<util::ZNPList_T<KI_PartitionVertex>::Node*>(nullptr);
        auto* node = q->diagonals.head;
        while (node) {
            KI_PartitionVertex* b = node->elt;
            KI_PartitionVertex* c = node->next ? node->next->elt : q->next;
            if (isinner(c, q, p)) {
                decltype(node) pre2 = nullptr;
                KI_PartitionVertex* p2 = b->prev;
                auto* n2 = b->diagonals.head;
                while (n2 && n2->elt != q) {
                    pre2 = n2;
                    p2 = n2->elt;
                    n2 = n2->next;
                }
                // Always found for a consistent partition (every diagonal sits at both ends).
                if (n2) {
                    KI_PartitionVertex* c2 = n2->next ? n2->next->elt : b->next;
                    if (isinner(c2, b, p2)) {
                        node = q->diagonals.erase(pre);
                        b->diagonals.erase(pre2);
                        continue;
                    }
                }
            }
            pre = node;
            p = b;
            node = node->next;
        }
        q = q->next;
    } while (q != P->vertices);
}

void KI_Convex::cut_piece(KI_PartitionedPoly* part, bool delaunay, bool merge) {
    if (!KI_PartitionedPoly::sharedGVList) KI_PartitionedPoly::sharedGVList = new KI_PartitionedPoly::RingList();
    // The part below a pinch waits in the piece list with the other monotone pieces.
    while (KI_PartitionedPoly* lower = KI_Triangular::split_pinch(part)) KI_PartitionedPoly::sharedPPList->add(lower);
    if (KI_Triangular::triangulable(part)) {
        KI_Triangular::triangulate(part);
        if (delaunay) KI_Triangular::optimise(part);
        if (merge) optimise(part);
        part->extract(KI_PartitionedPoly::sharedGVList);
    } else {
        part->releaseAll();
    }
    part->next = KI_PartitionedPoly::ki_pool;
    KI_PartitionedPoly::ki_pool = part;
}

void KI_Convex::decompose_ring(KI_GeomVert* ring, bool delaunay, util::ZNPList_T<KI_GeomVert>& out) {
    if (!KI_Monotone::sharedPPoly) KI_Monotone::sharedPPoly = new KI_PartitionedPoly(nullptr);
    KI_PartitionedPoly* pp = KI_Monotone::decompose(ring, KI_Monotone::sharedPPoly);
    if (!KI_PartitionedPoly::sharedPPList) KI_PartitionedPoly::sharedPPList = new KI_PartitionedPoly::PolyList();
    pp->extract_partitions(KI_PartitionedPoly::sharedPPList);
    while (KI_PartitionedPoly::sharedPPList->head) {
        cut_piece(KI_PartitionedPoly::sharedPPList->pop_unsafe(), delaunay);
        while (KI_PartitionedPoly::sharedGVList->head) out.add(KI_PartitionedPoly::sharedGVList->pop_unsafe());
    }
}

}  // namespace kite_impl::geom
