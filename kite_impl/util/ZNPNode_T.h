// Node of the engine's pooled singly linked lists: one node type and one free list per element
// type. Lists and the step code take nodes with take() and hand them back with giveBack(), so a
// node released by one list is the next one any list of that element type links in.
#pragma once

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Exception.h"

namespace kite_impl::util {

template <class T>
struct ZNPNode_T {
    KITE_RECYCLED_MEMORY

    ZNPNode_T* next = nullptr;
    T* elt = nullptr;
    // True while the node lies in the free list; lets a second release be refused.
    bool ki_free = false;

    // Top of the free list, linked through next. Nodes in it live for the run.
    static inline ZNPNode_T* ki_pool = nullptr;

    // A node with next and elt null: the most recently released one, or a new one.
    [[nodiscard]] static ZNPNode_T* take() {
        ZNPNode_T* n = ki_pool;
        if (!n) return new ZNPNode_T();
        ki_pool = n->next;
        n->next = nullptr;
        n->ki_free = false;
        return n;
    }

    // The caller has unlinked the node already.
    static void giveBack(ZNPNode_T* n) {
        if (n->ki_free) throw runtime::Exception("List node released twice");
        n->elt = nullptr;
        n->next = ki_pool;
        n->ki_free = true;
        ki_pool = n;
    }
};

}  // namespace kite_impl::util
