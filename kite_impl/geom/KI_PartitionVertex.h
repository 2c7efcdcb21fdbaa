// One vertex of a partition polygon: a working copy of a ring vertex that carries the diagonals
// drawn from it and the scratch fields of the monotone sweep and the triangulation.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_PartitionVertex {
    KITE_RECYCLED_MEMORY

    // Unique for the life of the process; kept while pooled.
    int32_t id = 0;
    double mag = 0.0;
    double x = 0.0;
    double y = 0.0;
    bool forced = false;
    // Far ends of the diagonals drawn from here; every diagonal sits in both ends' lists.
    util::ZNPList_T<KI_PartitionVertex> diagonals;
    int32_t type = 0;
    KI_PartitionVertex* helper = nullptr;
    bool rightchain = false;
    KI_PartitionVertex* next = nullptr;
    KI_PartitionVertex* prev = nullptr;
    util::KI_Set_T<KI_PartitionVertex>* node = nullptr;

    static inline int32_t nextId = 0;
    static inline KI_PartitionVertex* ki_pool = nullptr;

    // From the pool (old fields kept) or new with the next id.
    [[nodiscard]] static KI_PartitionVertex* take();
    // The vertex is unlinked already. Diagonals left over from input that was not simple are
    // dropped here so that they never reach the vertex's next use.
    static void release(KI_PartitionVertex* v);

    // Orders the diagonals by angle, from the one nearest the edge to prev to the one nearest
    // the edge to next.
    void sort();

    // Order and notice of the monotone sweep's edge set.
    [[nodiscard]] static double rightdistance(KI_PartitionVertex* e, KI_PartitionVertex* v);
    [[nodiscard]] static bool vert_lt(KI_PartitionVertex* e, KI_PartitionVertex* v);
    [[nodiscard]] static bool edge_lt(KI_PartitionVertex* p, KI_PartitionVertex* q);
    static void edge_swap(KI_PartitionVertex* p, KI_PartitionVertex* q);
};

// Bottom-up merge sort of an engine list's nodes: runs of 1, 2, 4, ... are merged until a pass
// merges once; the head of the left run goes first exactly when takeLeft(left, right).
template <class T, class F>
void mergeSortList(util::ZNPList_T<T>& list, F takeLeft) {
    using Node = typename util::ZNPList_T<T>::Node;
    if (!list.head || !list.head->next) return;
    int32_t insize = 1;
    // Ends: the runs double each pass, and a pass over runs as long as the list merges once.
    for (;;) {
        Node* p = list.head;
        Node* tail = nullptr;
        list.head = nullptr;
        int32_t merges = 0;
        while (p) {
            ++merges;
            Node* q = p;
            int32_t psize = 0;
            for (int32_t i = 0; i < insize; ++i) {
                ++psize;
                q = q->next;
                if (!q) break;
            }
            int32_t qsize = insize;
            while (psize > 0 || (qsize > 0 && q)) {
                Node* e;
                if (psize == 0) {
                    e = q;
                    q = q->next;
                    --qsize;
                } else if (qsize == 0 || !q) {
                    e = p;
                    p = p->next;
                    --psize;
                } else if (takeLeft(p->elt, q->elt)) {
                    e = p;
                    p = p->next;
                    --psize;
                } else {
                    e = q;
                    q = q->next;
                    --qsize;
                }
                if (tail)
                    tail->next = e;
                else
                    list.head = e;
                tail = e;
            }
            p = q;
        }
        tail->next = nullptr;
        if (merges <= 1) return;
        insize *= 2;
    }
}

}  // namespace kite_impl::geom
