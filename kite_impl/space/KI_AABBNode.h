// A node of the broad phase's box trees: a leaf per shape (its fat box) or an internal node (the
// union of its children). Besides the tree links it carries the broad phase's pending and moved
// list links and the ray cast's entry distance. Pooled; `next` is both the pool link and the link
// of the searches' explicit stacks.
#pragma once

#include <cstdint>

#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::space {

struct KI_AABBNode {
    KITE_RECYCLED_MEMORY

    // What a search, a tree update and a shape's sync read lies in the first 64 bytes.
    geom::KI_AABB* aabb = nullptr;
    shape::KI_Shape* shape = nullptr;
    KI_AABBNode* child1 = nullptr;
    KI_AABBNode* child2 = nullptr;
    KI_AABBNode* next = nullptr;
    KI_AABBNode* parent = nullptr;
    int32_t height = -1;
    bool dyn = false;
    bool synced = false;
    bool moved = false;
    bool first_sync = false;
    double rayt = 0.0;
    KI_AABBNode* mnext = nullptr;
    KI_AABBNode* snext = nullptr;
    // Registered but in neither tree: its shape's box is not finite.
    bool outside = false;

    static inline KI_AABBNode* ki_pool = nullptr;

    // The most recently released node (fields as it was left) or a new one.
    [[nodiscard]] static KI_AABBNode* take() {
        KI_AABBNode* n = ki_pool;
        if (!n) return new KI_AABBNode();
        ki_pool = n->next;
        n->next = nullptr;
        return n;
    }

    // The box goes back to its pool too; `aabb` keeps pointing at it until the node is taken.
    static void release(KI_AABBNode* n) {
        n->height = -1;
        geom::KI_AABB::free(n->aabb);
        n->parent = nullptr;
        n->child2 = nullptr;
        n->child1 = nullptr;
        n->snext = nullptr;
        n->mnext = nullptr;
        n->outside = false;
        n->next = ki_pool;
        ki_pool = n;
    }

    [[nodiscard]] bool isLeaf() const { return child1 == nullptr; }
};

}  // namespace kite_impl::space
