// The spatial tree over a rectangle of the world: a node keeps two pooled object lists (A and B)
// and its edges and midpoints. Only building and releasing nodes exist; released trees go onto a
// cache list chained through `next`.
#pragma once

#include <cstdint>

#include "finch/math/FinRect.h"
#include "finch/system/FinLinkedList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::system {

class FinQuadTree : public math::FinRect {
    RUNTIME_CLASS(FinQuadTree);

    FinQuadTree(double x, double y, double width, double height, FinQuadTree* parent = nullptr);
    // Made by name without construction: no lists, no reset.
    explicit FinQuadTree(runtime::EmptyInit) {}
    ~FinQuadTree() override;

    // New lists (the old ones are dropped, not released); with a parent they copy the parent's
    // objects in order, without one `_min` is derived from `divisions`.
    void reset(double x, double y, double width, double height, FinQuadTree* parent = nullptr);
    // Releases the lists and the children, then puts the tree on top of the tree cache; a tree
    // already in the cache is not put there a second time.
    void destroy() override;

    bool exists = false;
    bool _canSubdivide = false;
    runtime::Ref<FinLinkedList> _headA;
    runtime::Ref<FinLinkedList> _tailA;
    runtime::Ref<FinLinkedList> _headB;
    runtime::Ref<FinLinkedList> _tailB;
    runtime::Ref<FinQuadTree> _northWestTree;
    runtime::Ref<FinQuadTree> _northEastTree;
    runtime::Ref<FinQuadTree> _southEastTree;
    runtime::Ref<FinQuadTree> _southWestTree;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
    runtime::Ref<FinQuadTree> next;

    static inline int32_t divisions = 0;
    static inline int32_t _min = 0;
    static inline runtime::Ref<FinObject> _object;
    static inline runtime::Value _processingCallback;
    static inline runtime::Value _notifyCallback;
    static inline int32_t _NUM_CACHED_QUAD_TREES = 0;
    static inline runtime::Ref<FinQuadTree> _cachedTreesHead;

private:
    // Set once the tree stands in the cache, which nothing takes it out of.
    bool _cached = false;
};

}  // namespace finch::system
