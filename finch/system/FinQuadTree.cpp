#include "finch/system/FinQuadTree.h"

#include <cmath>
#include <utility>

#include "finch/FinObject.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace finch::system {

namespace {

// Appends the objects of the chain starting at `from` to the list ending at `tail`.
void copyObjects(const FinLinkedList* from, runtime::Ref<FinLinkedList>& tail) {
    if (!from || !from->object) return;
    for (; from; from = from->next.get()) {
        if (tail->object) {
            runtime::Ref<FinLinkedList> node = FinLinkedList::recycle();
            tail->next = node;
            tail = std::move(node);
        }
        tail->object = from->object;
    }
}

}  // namespace

FinQuadTree::FinQuadTree(double x, double y, double width, double height, FinQuadTree* parent)
    : FinRect(x, y, width, height) {
    reset(x, y, width, height, parent);
}

FinQuadTree::~FinQuadTree() {
    runtime::Ref<FinQuadTree> rest = std::move(next);
    while (rest && rest->refCount() == 1) {
        runtime::Ref<FinQuadTree> after = std::move(rest->next);
        rest = std::move(after);
    }
}

void FinQuadTree::reset(double nx, double ny, double nwidth, double nheight, FinQuadTree* parent) {
    set(nx, ny, nwidth, nheight);
    exists = true;
    _headA = _tailA = FinLinkedList::recycle();
    _headB = _tailB = FinLinkedList::recycle();
    if (parent) {
        copyObjects(parent->_headA.get(), _tailA);
        copyObjects(parent->_headB.get(), _tailB);
    } else {
        _min = runtime::toInt32(std::floor((width + height) / (2.0 * divisions)));
    }
    _canSubdivide = width > _min || height > _min;
    _northWestTree = nullptr;
    _northEastTree = nullptr;
    _southEastTree = nullptr;
    _southWestTree = nullptr;
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = x + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = y + _halfHeight;
}

void FinQuadTree::destroy() {
    using util::FinDestroyUtil;
    runtime::Ref<FinQuadTree> self(this);
    _headA = FinDestroyUtil::destroy(_headA);
    _headB = FinDestroyUtil::destroy(_headB);
    _tailA = FinDestroyUtil::destroy(_tailA);
    _tailB = FinDestroyUtil::destroy(_tailB);
    _northWestTree = FinDestroyUtil::destroy(_northWestTree);
    _northEastTree = FinDestroyUtil::destroy(_northEastTree);
    _southWestTree = FinDestroyUtil::destroy(_southWestTree);
    _southEastTree = FinDestroyUtil::destroy(_southEastTree);
    _object = nullptr;
    _processingCallback = runtime::Value();
    _notifyCallback = runtime::Value();
    exists = false;
    // Pushed a second time it would become its own `next`, and every walk of the cache would
    // circle for ever.
    if (_cached) return;
    _cached = true;
    next = std::move(_cachedTreesHead);
    ++_NUM_CACHED_QUAD_TREES;
    _cachedTreesHead = std::move(self);
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinQuadTree, "finch.system.FinQuadTree", finch::math::FinRect) {
    using finch::system::FinQuadTree;
    using runtime::Args;
    using runtime::Value;
    c.field("exists", &FinQuadTree::exists).field("_canSubdivide", &FinQuadTree::_canSubdivide);
    c.field("_headA", &FinQuadTree::_headA).field("_tailA", &FinQuadTree::_tailA);
    c.field("_headB", &FinQuadTree::_headB).field("_tailB", &FinQuadTree::_tailB);
    c.field("_northWestTree", &FinQuadTree::_northWestTree).field("_northEastTree", &FinQuadTree::_northEastTree);
    c.field("_southEastTree", &FinQuadTree::_southEastTree).field("_southWestTree", &FinQuadTree::_southWestTree);
    c.field("_leftEdge", &FinQuadTree::_leftEdge).field("_rightEdge", &FinQuadTree::_rightEdge);
    c.field("_topEdge", &FinQuadTree::_topEdge).field("_bottomEdge", &FinQuadTree::_bottomEdge);
    c.field("_halfWidth", &FinQuadTree::_halfWidth).field("_halfHeight", &FinQuadTree::_halfHeight);
    c.field("_midpointX", &FinQuadTree::_midpointX).field("_midpointY", &FinQuadTree::_midpointY);
    c.field("next", &FinQuadTree::next);
    c.method("reset", 5, [](FinQuadTree& t, Args a) {
        t.reset(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0),
                runtime::argOr<runtime::Ref<FinQuadTree>>(a, 4, nullptr).get());
        return Value();
    });
    c.method("destroy", &FinQuadTree::destroy);
    c.staticField("divisions", &FinQuadTree::divisions);
    c.staticField("_min", &FinQuadTree::_min);
    c.staticField("_object", &FinQuadTree::_object);
    c.staticField("_processingCallback", &FinQuadTree::_processingCallback);
    c.staticField("_notifyCallback", &FinQuadTree::_notifyCallback);
    c.staticField("_NUM_CACHED_QUAD_TREES", &FinQuadTree::_NUM_CACHED_QUAD_TREES);
    c.staticField("_cachedTreesHead", &FinQuadTree::_cachedTreesHead);
    c.constructor([](Args a) {
        return runtime::make<FinQuadTree>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0),
                                          runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0),
                                          runtime::argOr<runtime::Ref<FinQuadTree>>(a, 4, nullptr).get());
    });
}
