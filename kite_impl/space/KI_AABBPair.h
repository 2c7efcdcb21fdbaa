// Two shapes whose fat boxes overlap, kept by the tree broad phase from step to step together with
// the arbiter the narrow phase made for them. Live pairs are on the phase's list; parked pairs
// (both bodies resting) only on the two shapes' pair lists. Pooled through `next`.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::dynamics {
struct KI_Arbiter;
}
namespace kite_impl::geom {
struct KI_AABB;
}
namespace kite_impl::phys {
struct KI_Body;
}
namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::space {

struct KI_AABBNode;

struct alignas(64) KI_AABBPair {
    KITE_RECYCLED_MEMORY_64

    // The pair pass reads the first line of every live pair and the second only to hand the pair
    // on; the record starts on a line so that the two are whole and adjacent. The boxes, shapes
    // and bodies of the two nodes are fixed while the pair lives (a node keeps its box and shape,
    // a shape in a broad phase its body): taken from the pair itself, the pass need not wait for
    // each node before it can ask for what lies behind it.
    KI_AABBPair* next = nullptr;
    geom::KI_AABB* fat1_ = nullptr;
    geom::KI_AABB* fat2_ = nullptr;
    phys::KI_Body* body1_ = nullptr;
    phys::KI_Body* body2_ = nullptr;
    shape::KI_Shape* shape1_ = nullptr;
    shape::KI_Shape* shape2_ = nullptr;
    bool first = false;
    bool sleeping = false;
    int32_t id = 0;
    dynamics::KI_Arbiter* arb = nullptr;
    int32_t di = 0;
    KI_AABBNode* n1 = nullptr;
    KI_AABBNode* n2 = nullptr;
    // Back link of the live list: a removed shape unlinks its pairs from its own pair list
    // instead of walking every live pair (terrain re-carves remove hundreds of shapes at once).
    KI_AABBPair* prev = nullptr;

    static inline KI_AABBPair* ki_pool = nullptr;

    [[nodiscard]] static KI_AABBPair* take() {
        KI_AABBPair* p = ki_pool;
        if (!p) return new KI_AABBPair();
        ki_pool = p->next;
        p->next = nullptr;
        return p;
    }
    static void giveBack(KI_AABBPair* p) {
        p->prev = nullptr;
        p->fat1_ = p->fat2_ = nullptr;
        p->shape1_ = p->shape2_ = nullptr;
        p->body1_ = p->body2_ = nullptr;
        p->next = ki_pool;
        ki_pool = p;
    }
};

}  // namespace kite_impl::space
