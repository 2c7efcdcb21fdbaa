// A diagonal queued for a Delaunay flip; a pair also serves as the head of the pending list.
#pragma once

#include <cstdint>

#include "kite_impl/geom/KI_PartitionVertex.h"
#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/KI_Set_T.h"

namespace kite_impl::geom {

struct KI_PartitionPair {
    KITE_RECYCLED_MEMORY

    KI_PartitionPair* next = nullptr;
    bool _inuse = false;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;
    KI_PartitionVertex* a = nullptr;
    KI_PartitionVertex* b = nullptr;
    int32_t id = 0;
    int32_t di = 0;
    util::KI_Set_T<KI_PartitionPair>* node = nullptr;

    static inline KI_PartitionPair* ki_pool = nullptr;

    [[nodiscard]] static KI_PartitionPair* take() {
        KI_PartitionPair* p = ki_pool;
        if (!p) return new KI_PartitionPair();
        ki_pool = p->next;
        p->next = nullptr;
        return p;
    }
    static void release(KI_PartitionPair* p) {
        p->a = nullptr;
        p->b = nullptr;
        p->node = nullptr;
        p->next = ki_pool;
        ki_pool = p;
    }

    KI_PartitionPair* add(KI_PartitionPair* x) {
        x->_inuse = true;
        x->next = next;
        next = x;
        ++length;
        modified = true;
        return x;
    }
    KI_PartitionPair* pop_unsafe() {
        KI_PartitionPair* x = next;
        next = x->next;
        x->next = nullptr;
        x->_inuse = false;
        --length;
        modified = true;
        if (!next) pushmod = true;
        return x;
    }
    void pop() { (void)pop_unsafe(); }

    [[nodiscard]] static bool edge_lt(KI_PartitionPair* p, KI_PartitionPair* q) {
        return p->id < q->id || (p->id == q->id && p->di < q->di);
    }
    static void edge_swap(KI_PartitionPair* p, KI_PartitionPair* q) {
        auto* t = p->node;
        p->node = q->node;
        q->node = t;
    }
};

}  // namespace kite_impl::geom
