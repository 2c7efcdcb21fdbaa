#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_AABBTree.h"

namespace {

using kite_impl::geom::KI_AABB;
using kite_impl::space::KI_AABBNode;
using kite_impl::space::KI_AABBTree;

// Leaves without shapes: the tree itself never reads a leaf's shape except in clear.
struct AABBTree : ::testing::Test {
    KI_AABBTree tree;
    std::vector<KI_AABBNode*> leaves;

    KI_AABBNode* leaf(double minx, double miny, double maxx, double maxy) {
        KI_AABBNode* n = KI_AABBNode::take();
        n->aabb = KI_AABB::get(minx, miny, maxx, maxy);
        n->child1 = n->child2 = nullptr;
        n->height = -1;
        leaves.push_back(n);
        return n;
    }

    void TearDown() override {
        while (tree.root) {
            KI_AABBNode* n = tree.root;
            while (n->child1) n = n->child1;
            tree.removeLeaf(n);
        }
        for (KI_AABBNode* n : leaves) KI_AABBNode::release(n);
    }

    // Links, heights and boxes of the whole tree; returns the number of leaves.
    int check(KI_AABBNode* n, KI_AABBNode* parent) {
        EXPECT_EQ(n->parent, parent);
        if (!n->child1) {
            EXPECT_EQ(n->child2, nullptr);
            EXPECT_EQ(n->height, -1);
            return 1;
        }
        const int leavesBelow = check(n->child1, n) + check(n->child2, n);
        EXPECT_EQ(n->height, 1 + std::max(n->child1->height, n->child2->height));
        KI_AABB u;
        KI_AABB::combine(*n->child1->aabb, *n->child2->aabb, u);
        EXPECT_EQ(n->aabb->minx, u.minx);
        EXPECT_EQ(n->aabb->miny, u.miny);
        EXPECT_EQ(n->aabb->maxx, u.maxx);
        EXPECT_EQ(n->aabb->maxy, u.maxy);
        return leavesBelow;
    }
};

TEST_F(AABBTree, OneAndTwoLeaves) {
    KI_AABBNode* a = leaf(0, 0, 1, 1);
    tree.addLeaf(a);
    EXPECT_EQ(tree.root, a);
    EXPECT_EQ(a->parent, nullptr);
    KI_AABBNode* b = leaf(4, 0, 5, 2);
    tree.addLeaf(b);
    KI_AABBNode* p = tree.root;
    ASSERT_EQ(p->child1, a);
    EXPECT_EQ(p->child2, b);
    EXPECT_EQ(p->height, 0);
    EXPECT_EQ(p->aabb->maxx, 5);
    EXPECT_EQ(p->aabb->maxy, 2);
    KI_AABBNode* const pooledBefore = KI_AABBNode::ki_pool;
    tree.removeLeaf(a);
    EXPECT_EQ(tree.root, b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(KI_AABBNode::ki_pool, p);  // the internal node went back to the pool
    EXPECT_EQ(p->next, pooledBefore);
    EXPECT_EQ(p->height, -1);
    tree.removeLeaf(b);
    EXPECT_EQ(tree.root, nullptr);
}

TEST_F(AABBTree, FiveLeavesRotateAtTheRoot) {
    KI_AABBNode* L[5];
    for (int i = 0; i < 5; ++i) L[i] = leaf(2 * i, 0, 2 * i + 1, 1);
    tree.addLeaf(L[0]);
    tree.addLeaf(L[1]);
    KI_AABBNode* N1 = tree.root;
    tree.addLeaf(L[2]);
    KI_AABBNode* N2 = L[2]->parent;
    EXPECT_EQ(N2->child1, L[1]);
    EXPECT_EQ(N2->parent, N1);
    tree.addLeaf(L[3]);
    KI_AABBNode* N3 = L[3]->parent;
    EXPECT_EQ(N3->child1, L[2]);
    EXPECT_EQ(tree.root, N1);  // stored height 1 when examined: no rotation yet
    EXPECT_EQ(N1->child1->height, -1);
    EXPECT_EQ(N1->child2->height, 1);
    tree.addLeaf(L[4]);
    EXPECT_EQ(L[4]->parent->child1, L[3]);
    ASSERT_EQ(tree.root, N2);
    EXPECT_EQ(N2->parent, nullptr);
    EXPECT_EQ(N2->child1, N1);
    EXPECT_EQ(N2->child2, N3);
    EXPECT_EQ(N2->height, 2);
    EXPECT_EQ(N1->height, 0);
    EXPECT_EQ(N1->child1, L[0]);
    EXPECT_EQ(N1->child2, L[1]);
    EXPECT_EQ(N3->height, 1);
    EXPECT_EQ(N1->aabb->minx, 0);
    EXPECT_EQ(N1->aabb->maxx, 3);
    EXPECT_EQ(N2->aabb->minx, 0);
    EXPECT_EQ(N2->aabb->maxx, 9);
    EXPECT_EQ(N2->aabb->maxy, 1);
    EXPECT_EQ(check(tree.root, nullptr), 5);
}

TEST_F(AABBTree, EqualCostsDescendIntoTheSecondChild) {
    // A symmetric pair of leaves and a new leaf centred between them, far above: both children
    // cost the same and neither beats pairing with the root.
    KI_AABBNode* a = leaf(0, 0, 1, 1);
    KI_AABBNode* b = leaf(10, 0, 11, 1);
    tree.addLeaf(a);
    tree.addLeaf(b);
    KI_AABBNode* c = leaf(5, 0, 6, 1);
    tree.addLeaf(c);
    EXPECT_EQ(c->parent->child1, b);
}

TEST_F(AABBTree, RandomInsertAndRemoveKeepTheInvariants) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> pos(0, 1000), size(1, 50);
    std::vector<KI_AABBNode*> in, out;
    for (int i = 0; i < 300; ++i) {
        const double x = pos(rng), y = pos(rng);
        out.push_back(leaf(x, y, x + size(rng), y + size(rng)));
    }
    for (int op = 0; op < 3000; ++op) {
        const bool insert = !out.empty() && (in.empty() || rng() % 5 < 3);
        auto& from = insert ? out : in;
        const size_t k = rng() % from.size();
        KI_AABBNode* n = from[k];
        from.erase(from.begin() + long(k));
        if (insert) {
            tree.addLeaf(n);
            in.push_back(n);
        } else {
            tree.removeLeaf(n);
            n->parent = nullptr;
            out.push_back(n);
        }
        if (tree.root) {
            ASSERT_EQ(check(tree.root, nullptr), int(in.size())) << "after operation " << op;
            // Single rotations keep the tree shallow: far below the 300 of a degenerate chain.
            ASSERT_LE(tree.root->height, 3 * 9);
        } else {
            ASSERT_TRUE(in.empty());
        }
        if (HasFailure()) return;
    }
}

}  // namespace
