// The pooled object list and the quad tree's reset and release.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "finch/FinObject.h"
#include "finch/system/FinLinkedList.h"
#include "finch/system/FinQuadTree.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

using finch::FinObject;
using finch::system::FinLinkedList;
using finch::system::FinQuadTree;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

struct QuadTrees : ::testing::Test {
    void SetUp() override { clearCaches(); }
    void TearDown() override {
        clearCaches();
        FinQuadTree::divisions = 0;
        FinQuadTree::_min = 0;
    }
    static void clearCaches() {
        FinLinkedList::_cachedListsHead = nullptr;
        FinLinkedList::_NUM_CACHED_FIN_LIST = 0;
        FinQuadTree::_cachedTreesHead = nullptr;
        FinQuadTree::_NUM_CACHED_QUAD_TREES = 0;
    }
    // A chain of nodes holding `objects`, from fresh nodes.
    static Ref<FinLinkedList> chain(const std::vector<Ref<FinObject>>& objects) {
        Ref<FinLinkedList> head = make<FinLinkedList>();
        FinLinkedList* tail = head.get();
        for (size_t i = 0; i < objects.size(); ++i) {
            if (i > 0) {
                tail->next = make<FinLinkedList>();
                tail = tail->next.get();
            }
            tail->object = objects[i];
        }
        return head;
    }
    static std::vector<FinObject*> objectsOf(const FinLinkedList* node) {
        std::vector<FinObject*> out;
        for (; node; node = node->next.get()) out.push_back(node->object.get());
        return out;
    }
    static std::vector<FinLinkedList*> cache() {
        std::vector<FinLinkedList*> out;
        for (FinLinkedList* n = FinLinkedList::_cachedListsHead.get(); n; n = n->next.get()) out.push_back(n);
        return out;
    }
    Ref<FinObject> p = make<FinObject>(), q = make<FinObject>(), r = make<FinObject>();
};

TEST_F(QuadTrees, ListNodesGoBackInTheirChainOrderAndComeOutSo) {
    Ref<FinLinkedList> fresh = FinLinkedList::recycle();
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, 0) << "an empty cache makes a node";
    EXPECT_TRUE(fresh->exists);

    fresh->destroy();
    ASSERT_EQ(cache(), std::vector<FinLinkedList*>{fresh.get()});
    Ref<FinLinkedList> head = chain({p, q, r});
    FinLinkedList* b = head->next.get();
    FinLinkedList* c = b->next.get();
    head->destroy();
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, 4);
    EXPECT_EQ(cache(), (std::vector<FinLinkedList*>{head.get(), b, c, fresh.get()}));
    EXPECT_EQ(p->refCount(), 1) << "released nodes let go of their objects";

    head->destroy();
    b->destroy();
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, 4) << "a second destroy changes nothing";
    EXPECT_EQ(cache().size(), 4u);

    for (FinLinkedList* expected : {head.get(), b, c}) {
        Ref<FinLinkedList> node = FinLinkedList::recycle();
        EXPECT_EQ(node.get(), expected);
        EXPECT_TRUE(node->exists);
        EXPECT_EQ(node->next, nullptr);
        EXPECT_EQ(node->object, nullptr);
    }
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, 1);
}

TEST_F(QuadTrees, AMillionNodeChainIsReleasedAndFreedWithoutRecursion) {
    Ref<FinLinkedList> head = make<FinLinkedList>();
    FinLinkedList* tail = head.get();
    for (int i = 1; i < 1000000; ++i) {
        tail->next = make<FinLinkedList>();
        tail = tail->next.get();
    }
    head->destroy();
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, 1000000);
    EXPECT_EQ(FinLinkedList::_cachedListsHead, head);
    EXPECT_FALSE(tail->exists);
    head = nullptr;
    FinLinkedList::_cachedListsHead = nullptr;  // frees the whole cache, one node at a time
}

TEST_F(QuadTrees, ResetCopiesTheParentsObjectsIntoNodesOfItsOwn) {
    Ref<FinQuadTree> parent = make<FinQuadTree>(0, 0, 100, 100);
    parent->_headA = chain({p, q, r});
    parent->_headB = chain({nullptr, q});  // an empty head: the rest of the chain is not read
    Ref<FinQuadTree> child = make<FinQuadTree>(50, 0, 50, 50, parent.get());
    EXPECT_EQ(objectsOf(child->_headA.get()), (std::vector<FinObject*>{p.get(), q.get(), r.get()}));
    EXPECT_EQ(child->_tailA->object, r);
    EXPECT_EQ(child->_tailA->next, nullptr);
    for (const FinLinkedList *mine = child->_headA.get(), *theirs = parent->_headA.get(); mine;
         mine = mine->next.get(), theirs = theirs->next.get())
        EXPECT_NE(mine, theirs);
    EXPECT_EQ(objectsOf(parent->_headA.get()), (std::vector<FinObject*>{p.get(), q.get(), r.get()}));
    EXPECT_EQ(objectsOf(child->_headB.get()), std::vector<FinObject*>{nullptr});
    EXPECT_EQ(child->_headB, child->_tailB);
}

TEST_F(QuadTrees, ResetWithoutAParentDerivesTheMinimumAndTheEdges) {
    struct Case {
        const char* name;
        int32_t divisions;
        double width, height;
        int32_t min;
        bool canSubdivide;
    };
    const Case cases[] = {
        {"100x60 in 4", 4, 100, 60, 20, true},
        {"10x10 in 1", 1, 10, 10, 10, false},
        {"no divisions: infinite, 0", 0, 10, 10, 0, true},
        {"no divisions and no size: NaN", 0, 0, 0, std::numeric_limits<int32_t>::min(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinQuadTree::divisions = c.divisions;
        Ref<FinQuadTree> tree = make<FinQuadTree>(4, 8, c.width, c.height);
        EXPECT_EQ(FinQuadTree::_min, c.min);
        EXPECT_EQ(tree->_canSubdivide, c.canSubdivide);
        EXPECT_TRUE(tree->exists);
        EXPECT_EQ(tree->_leftEdge, 4);
        EXPECT_EQ(tree->_rightEdge, 4 + c.width);
        EXPECT_EQ(tree->_topEdge, 8);
        EXPECT_EQ(tree->_bottomEdge, 8 + c.height);
        EXPECT_EQ(tree->_midpointX, 4 + c.width / 2);
        EXPECT_EQ(tree->_midpointY, 8 + c.height / 2);
        EXPECT_EQ(tree->_halfWidth, c.width / 2);
        EXPECT_EQ(tree->_halfHeight, c.height / 2);
    }
    FinQuadTree::divisions = 4;
    Ref<FinQuadTree> root = make<FinQuadTree>(0, 0, 100, 60);
    Ref<FinQuadTree> child = make<FinQuadTree>(0, 0, 5, 5, root.get());
    EXPECT_EQ(FinQuadTree::_min, 20) << "a child leaves the minimum alone";
    EXPECT_FALSE(child->_canSubdivide);
}

TEST_F(QuadTrees, DestroyReleasesListsAndChildrenAndCachesTheTreeOnce) {
    Ref<FinQuadTree> parent = make<FinQuadTree>(0, 0, 100, 100);
    parent->_headA = chain({p, q, r});
    Ref<FinQuadTree> first = make<FinQuadTree>(0, 0, 10, 10);
    first->destroy();
    ASSERT_EQ(FinQuadTree::_cachedTreesHead, first);

    Ref<FinQuadTree> tree = make<FinQuadTree>(0, 0, 50, 50, parent.get());
    tree->_northWestTree = make<FinQuadTree>(0, 0, 25, 25);
    const int32_t nodesBefore = FinLinkedList::_NUM_CACHED_FIN_LIST;
    FinQuadTree::_processingCallback = Value(1);
    tree->destroy();
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, nodesBefore + 3 + 1 + 2) << "A: 3 nodes, B: 1, the child's two";
    EXPECT_EQ(FinQuadTree::_NUM_CACHED_QUAD_TREES, 3) << "the child went first";
    EXPECT_EQ(FinQuadTree::_cachedTreesHead, tree);
    EXPECT_EQ(tree->next->next, first);
    EXPECT_FALSE(tree->exists);
    EXPECT_EQ(tree->_headA, nullptr);
    EXPECT_EQ(tree->_tailB, nullptr);
    EXPECT_EQ(tree->_northWestTree, nullptr);
    EXPECT_TRUE(FinQuadTree::_processingCallback.isNull());

    // Destroyed again, and reset then destroyed: its lists go, the tree is not pushed again.
    tree->destroy();
    tree->reset(0, 0, 50, 50, parent.get());
    tree->destroy();
    EXPECT_EQ(FinQuadTree::_NUM_CACHED_QUAD_TREES, 3);
    EXPECT_EQ(FinLinkedList::_NUM_CACHED_FIN_LIST, nodesBefore + 3 + 1 + 2);
    int walked = 0;
    for (FinQuadTree* t = FinQuadTree::_cachedTreesHead.get(); t && walked < 10; t = t->next.get()) ++walked;
    EXPECT_EQ(walked, 3) << "the cache walk ends";
}

TEST_F(QuadTrees, BothClassesAreMadeByName) {
    const runtime::ClassInfo* tree = runtime::ClassInfo::forName("finch.system.FinQuadTree");
    const runtime::ClassInfo* list = runtime::ClassInfo::forName("finch.system.FinLinkedList");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> fields = tree->instanceFields();
    const std::vector<std::string> own(fields.end() - 19, fields.end());
    EXPECT_EQ(own, (std::vector<std::string>{"exists", "_canSubdivide", "_headA", "_tailA", "_headB", "_tailB",
                                             "_northWestTree", "_northEastTree", "_southEastTree", "_southWestTree",
                                             "_leftEdge", "_rightEdge", "_topEdge", "_bottomEdge", "_halfWidth",
                                             "_halfHeight", "_midpointX", "_midpointY", "next"}));
    EXPECT_EQ(tree->staticNames(), (std::vector<std::string>{"divisions", "_min", "_object", "_processingCallback",
                                                             "_notifyCallback", "_NUM_CACHED_QUAD_TREES", "_cachedTreesHead"}));
    EXPECT_EQ(list->instanceFields(), (std::vector<std::string>{"object", "next", "exists"}));

    FinQuadTree::divisions = 2;
    const std::vector<Value> args{Value(10), Value(), Value(30)};
    Value made(tree->create(args));
    EXPECT_EQ(made.field("x"), Value(10.0));
    EXPECT_EQ(made.field("y"), Value(0.0)) << "null reads as 0";
    EXPECT_EQ(made.field("_rightEdge"), Value(40.0));
    EXPECT_EQ(FinQuadTree::_min, 7);
    EXPECT_FALSE(made.field("_headA").isNull());

    Value empty(tree->createEmpty());
    EXPECT_TRUE(empty.field("_headA").isNull()) << "no reset without the constructor";
    EXPECT_EQ(FinQuadTree::_NUM_CACHED_QUAD_TREES, 0);

    Value node = list->getStatic("recycle").call();
    EXPECT_EQ(node.field("exists"), Value(true));
    finch::util::FinDestroyUtil::destroy(node.as<FinLinkedList>());
    EXPECT_EQ(list->getStatic("_NUM_CACHED_FIN_LIST"), Value(1));

    // A list node made by name is a fresh one in use, not one from the cache; without the
    // constructor its links are null. Its members work by name.
    Value fresh(list->create());
    ASSERT_TRUE(fresh.as<FinLinkedList>());
    EXPECT_NE(fresh, node);
    EXPECT_EQ(fresh.field("exists"), Value(true));
    EXPECT_TRUE(fresh.field("object").isNull());
    EXPECT_TRUE(fresh.field("next").isNull());
    EXPECT_EQ(list->getStatic("_NUM_CACHED_FIN_LIST"), Value(1));
    fresh.setField("object", Value(p));
    fresh.setField("next", Value(list->create()));
    fresh.field("destroy").call();
    EXPECT_EQ(list->getStatic("_NUM_CACHED_FIN_LIST"), Value(3));
    EXPECT_EQ(list->getStatic("_cachedListsHead"), fresh);
    EXPECT_TRUE(fresh.field("object").isNull());
    Value bare(list->createEmpty());
    ASSERT_TRUE(bare.as<FinLinkedList>());
    EXPECT_TRUE(bare.field("object").isNull());
    EXPECT_TRUE(bare.field("next").isNull());
    made.field("destroy").call();
    EXPECT_EQ(tree->getStatic("_cachedTreesHead"), made);
}

}  // namespace
