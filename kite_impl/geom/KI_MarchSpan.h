// Union-find node of the marching-squares combining: which cell polygons already form one ring.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::geom {

struct KI_MarchSpan {
    KITE_RECYCLED_MEMORY

    KI_MarchSpan* parent = this;
    int32_t rank = 0;
    // Set on a root once its ring has been emitted.
    bool out = false;
    // Free-list link, and during a run the chain of every span the run made.
    KI_MarchSpan* next = nullptr;

    static inline KI_MarchSpan* ki_pool = nullptr;

    // From the pool or new: rank 0, out false, next null, its own parent.
    [[nodiscard]] static KI_MarchSpan* take() {
        KI_MarchSpan* s = ki_pool;
        if (!s) return new KI_MarchSpan();
        ki_pool = s->next;
        s->next = nullptr;
        s->out = false;
        s->rank = 0;
        return s;
    }

    // Finds the root and points every node on the way straight at it.
    [[nodiscard]] static KI_MarchSpan* find(KI_MarchSpan* s) {
        KI_MarchSpan* root = s;
        while (root->parent != root) root = root->parent;
        while (s != root) {
            KI_MarchSpan* up = s->parent;
            s->parent = root;
            s = up;
        }
        return root;
    }
};

}  // namespace kite_impl::geom
