// A height-balanced bounding-volume tree of fat boxes: leaves hold shapes, internal nodes the
// union of their two children. Insertion picks the sibling by the perimeter cost rule and both
// insertion and removal rebalance the path they walk with single rotations. The tree broad phase
// owns two of them (resting and awake shapes) and drives them; nothing here allocates once the
// node and box pools are warm, and nothing recurses.
#pragma once

#include "kite_impl/geom/KI_AABB.h"

namespace kite_impl::space {

struct KI_AABBNode;

struct KI_AABBTree {
    KI_AABBNode* root = nullptr;

    // Scratch for the trial unions of the sibling search, shared by every tree.
    static inline geom::KI_AABB tmpaabb;

    // leaf has its box set and is in no tree.
    void addLeaf(KI_AABBNode* leaf);
    // The leaf itself is kept by its owner; its parent link means nothing until it is inserted again.
    void removeLeaf(KI_AABBNode* leaf);
    // The node standing at node's place after at most one rotation.
    KI_AABBNode* rebalance(KI_AABBNode* node);
    // Every node back to the pool; each leaf's shape is told it left the world.
    void clear();

private:
    void refitUp_(KI_AABBNode* node);
};

}  // namespace kite_impl::space
