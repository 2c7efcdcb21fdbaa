// The polygons of one marching-squares cell (one, or two in a split saddle) with the position
// masks they were built from, and the combining state that joins them to their neighbours.
#pragma once

#include <cstdint>

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchSpan.h"
#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::geom {

struct KI_MarchPair {
    KITE_RECYCLED_MEMORY

    KI_GeomVert* p1 = nullptr;
    int32_t key1 = 0;
    int32_t okey1 = 0;
    KI_GeomVert* p2 = nullptr;
    int32_t key2 = 0;
    int32_t okey2 = 0;
    // The polygon that may continue into the cell on the right.
    KI_GeomVert* pr = nullptr;
    int32_t keyr = 0;
    int32_t okeyr = 0;
    // Left end of the bottom side of the cell's bottom polygon.
    KI_GeomVert* pd = nullptr;
    KI_MarchSpan* span1 = nullptr;
    KI_MarchSpan* span2 = nullptr;
    KI_MarchSpan* spanr = nullptr;
    KI_MarchPair* next = nullptr;

    static inline KI_MarchPair* ki_pool = nullptr;

    // From the pool (keys possibly stale) or new.
    [[nodiscard]] static KI_MarchPair* take() {
        KI_MarchPair* p = ki_pool;
        if (!p) return new KI_MarchPair();
        ki_pool = p->next;
        p->next = nullptr;
        return p;
    }

    // The keys are left as they are: they are read only together with their polygon.
    static void release(KI_MarchPair* p) {
        p->pd = nullptr;
        p->pr = nullptr;
        p->p2 = nullptr;
        p->p1 = nullptr;
        p->spanr = nullptr;
        p->span2 = nullptr;
        p->span1 = nullptr;
        p->next = ki_pool;
        ki_pool = p;
    }
};

}  // namespace kite_impl::geom
