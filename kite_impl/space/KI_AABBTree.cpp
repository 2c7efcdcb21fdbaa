#include "kite_impl/space/KI_AABBTree.h"

#include <algorithm>

#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_AABBNode.h"

namespace kite_impl::space {

using geom::KI_AABB;

namespace {

double treePerimeter(const KI_AABB& b) { return 2.0 * ((b.maxx - b.minx) + (b.maxy - b.miny)); }

double unionPerimeter(const KI_AABB& a, const KI_AABB& b) {
    KI_AABB::combine(a, b, KI_AABBTree::tmpaabb);
    return treePerimeter(KI_AABBTree::tmpaabb);
}

void replaceChild(KI_AABBTree& tree, KI_AABBNode* parent, KI_AABBNode* old, KI_AABBNode* now) {
    if (!parent)
        tree.root = now;
    else if (parent->child1 == old)
        parent->child1 = now;
    else
        parent->child2 = now;
}

}  // namespace

void KI_AABBTree::addLeaf(KI_AABBNode* leaf) {
    if (!root) {
        root = leaf;
        leaf->parent = nullptr;
        return;
    }
    const KI_AABB& box = *leaf->aabb;
    KI_AABBNode* node = root;
    while (node->child1) {
        KI_AABBNode* c1 = node->child1;
        KI_AABBNode* c2 = node->child2;
        const double area = treePerimeter(*node->aabb);
        const double combined = unionPerimeter(*node->aabb, box);
        const double cost = 2.0 * combined;
        const double inheritance = 2.0 * (combined - area);
        double cost1 = inheritance + unionPerimeter(box, *c1->aabb);
        if (c1->child1) cost1 -= treePerimeter(*c1->aabb);
        double cost2 = inheritance + unionPerimeter(box, *c2->aabb);
        if (c2->child1) cost2 -= treePerimeter(*c2->aabb);
        if (cost < cost1 && cost < cost2) break;
        node = cost1 < cost2 ? c1 : c2;
    }
    KI_AABBNode* sibling = node;
    KI_AABBNode* oldParent = sibling->parent;
    KI_AABBNode* newParent = KI_AABBNode::take();
    newParent->aabb = KI_AABB::get(0, 0, 0, 0);
    newParent->moved = newParent->synced = newParent->first_sync = false;
    newParent->parent = oldParent;
    KI_AABB::combine(box, *sibling->aabb, *newParent->aabb);
    newParent->height = sibling->height + 1;
    newParent->child1 = sibling;
    newParent->child2 = leaf;
    sibling->parent = newParent;
    leaf->parent = newParent;
    replaceChild(*this, oldParent, sibling, newParent);
    refitUp_(newParent);
}

void KI_AABBTree::removeLeaf(KI_AABBNode* leaf) {
    if (leaf == root) {
        root = nullptr;
        return;
    }
    KI_AABBNode* parent = leaf->parent;
    KI_AABBNode* grandParent = parent->parent;
    KI_AABBNode* sibling = parent->child1 == leaf ? parent->child2 : parent->child1;
    if (!grandParent) {
        root = sibling;
        sibling->parent = nullptr;
        KI_AABBNode::release(parent);
        return;
    }
    if (grandParent->child1 == parent)
        grandParent->child1 = sibling;
    else
        grandParent->child2 = sibling;
    sibling->parent = grandParent;
    KI_AABBNode::release(parent);
    refitUp_(grandParent);
}

// rebalance sees each node's height from before the change; the node's own height is refreshed
// only after it returns.
void KI_AABBTree::refitUp_(KI_AABBNode* node) {
    while (node) {
        node = rebalance(node);
        node->height = 1 + std::max(node->child1->height, node->child2->height);
        KI_AABB::combine(*node->child1->aabb, *node->child2->aabb, *node->aabb);
        node = node->parent;
    }
}

KI_AABBNode* KI_AABBTree::rebalance(KI_AABBNode* A) {
    if (!A->child1 || A->height < 2) return A;
    KI_AABBNode* B = A->child1;
    KI_AABBNode* C = A->child2;
    const int32_t balance = C->height - B->height;
    if (balance > 1) {
        KI_AABBNode* F = C->child1;
        KI_AABBNode* G = C->child2;
        C->child1 = A;
        C->parent = A->parent;
        A->parent = C;
        replaceChild(*this, C->parent, A, C);
        if (F->height > G->height) {
            C->child2 = F;
            A->child2 = G;
            G->parent = A;
            KI_AABB::combine(*B->aabb, *G->aabb, *A->aabb);
            KI_AABB::combine(*A->aabb, *F->aabb, *C->aabb);
            A->height = 1 + std::max(B->height, G->height);
            C->height = 1 + std::max(A->height, F->height);
        } else {
            C->child2 = G;
            A->child2 = F;
            F->parent = A;
            KI_AABB::combine(*B->aabb, *F->aabb, *A->aabb);
            KI_AABB::combine(*A->aabb, *G->aabb, *C->aabb);
            A->height = 1 + std::max(B->height, F->height);
            C->height = 1 + std::max(A->height, G->height);
        }
        return C;
    }
    if (balance < -1) {
        KI_AABBNode* D = B->child1;
        KI_AABBNode* E = B->child2;
        B->child1 = A;
        B->parent = A->parent;
        A->parent = B;
        replaceChild(*this, B->parent, A, B);
        if (D->height > E->height) {
            B->child2 = D;
            A->child1 = E;
            E->parent = A;
            KI_AABB::combine(*C->aabb, *E->aabb, *A->aabb);
            KI_AABB::combine(*A->aabb, *D->aabb, *B->aabb);
            A->height = 1 + std::max(C->height, E->height);
            B->height = 1 + std::max(A->height, D->height);
        } else {
            B->child2 = E;
            A->child1 = D;
            D->parent = A;
            KI_AABB::combine(*C->aabb, *D->aabb, *A->aabb);
            KI_AABB::combine(*A->aabb, *E->aabb, *B->aabb);
            A->height = 1 + std::max(C->height, D->height);
            B->height = 1 + std::max(A->height, E->height);
        }
        return B;
    }
    return A;
}

void KI_AABBTree::clear() {
    if (!root) return;
    KI_AABBNode* stack = root;
    root->next = nullptr;
    while (stack) {
        KI_AABBNode* n = stack;
        stack = n->next;
        n->next = nullptr;
        if (n->child1) {
            n->child1->next = stack;
            stack = n->child1;
            n->child2->next = stack;
            stack = n->child2;
        } else {
            n->shape->node = nullptr;
            n->shape->removedFromSpace();
            n->shape = nullptr;
        }
        KI_AABBNode::release(n);
    }
    root = nullptr;
}

}  // namespace kite_impl::space
