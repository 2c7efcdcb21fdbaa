#include "kite_impl/space/KI_DynAABBPhase.h"

#include <algorithm>

#include "kite/geom/RayResult.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/shape/Circle.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::space {

using geom::KI_AABB;
using phys::KI_Body;
using shape::KI_Shape;

namespace {

bool resting(const KI_Body* b) { return b->component->sleeping || b->type == KI_Body::STATIC; }

bool dynamicState(const KI_Body* b) { return b->type != KI_Body::STATIC && !b->component->sleeping; }

// Whether the ray's line meets an inner node's box, corner by corner. The centre form of the
// shapes' test cancels when a node spans shapes far apart (one at 1e300 and one near the origin):
// the half-span and the centre's distance round to the same number and the whole tree is missed.
// Touching counts: an inner node only prunes, and its leaves are tested exactly.
bool lineMeets(const geom::KI_Ray& r, const KI_AABB& b) {
    const double x0 = (b.minx - r.originx) * r.normalx, x1 = (b.maxx - r.originx) * r.normalx;
    const double y0 = (b.miny - r.originy) * r.normaly, y1 = (b.maxy - r.originy) * r.normaly;
    return std::min(x0, x1) + std::min(y0, y1) <= 0 && 0 <= std::max(x0, x1) + std::max(y0, y1);
}

}  // namespace

KI_DynAABBPhase::KI_DynAABBPhase(KI_Space* owner) {
    space = owner;
    is_sweep = false;
    dynab = this;
}

KI_DynAABBPhase::~KI_DynAABBPhase() = default;

void KI_DynAABBPhase::__insert(KI_Shape* shape) {
    KI_AABBNode* node = KI_AABBNode::take();
    node->aabb = KI_AABB::get(0, 0, 0, 0);
    node->synced = node->first_sync = node->moved = false;
    node->shape = shape;
    shape->node = node;
    node->synced = true;
    node->first_sync = true;
    node->snext = syncs;
    syncs = node;
}

void KI_DynAABBPhase::place_(KI_AABBNode* node) {
    if (node->first_sync)
        node->first_sync = false;
    else if (!node->outside)
        (node->dyn ? dtree : stree).removeLeaf(node);
    KI_Shape* s = node->shape;
    if (!space->continuous) s->aabb_validate();
    KI_AABB& fat = *node->aabb;
    fat.minx = s->aabb->minx - FAT_MARGIN;
    fat.miny = s->aabb->miny - FAT_MARGIN;
    fat.maxx = s->aabb->maxx + FAT_MARGIN;
    fat.maxy = s->aabb->maxy + FAT_MARGIN;
    node->dyn = dynamicState(s->body);
    // Out of the trees the node's fat box, NaN or not, can spoil no parent box and no search;
    // the shape keeps being synced, so it comes back as soon as its box is finite.
    if (!admissible_(fat)) [[unlikely]] {
        if (!node->outside) {
            node->outside = true;
            (void)outsiders.add(node);
            dropPairs_(node);
            reportOutside_(s);
        }
        return;
    }
    if (node->outside) [[unlikely]] {
        node->outside = false;
        outsiders.remove(node);
    }
    (node->dyn ? dtree : stree).addLeaf(node);
}

void KI_DynAABBPhase::sync_broadphase() {
    space->validation();
    if (!syncs) return;
    if (!moves) {
        for (KI_AABBNode* n = syncs; n;) {
            place_(n);
            n->synced = false;
            n->moved = true;
            n->mnext = n->snext;
            n->snext = nullptr;
            n = n->mnext;
        }
        moves = syncs;
        syncs = nullptr;
        return;
    }
    while (syncs) {
        KI_AABBNode* n = syncs;
        syncs = n->snext;
        n->snext = nullptr;
        place_(n);
        n->synced = false;
        if (!n->moved) {
            n->moved = true;
            n->mnext = moves;
            moves = n;
        }
    }
}

void KI_DynAABBPhase::broadphase(KI_Space* world, bool discrete) { findPairs(handlerFor(world, discrete), !discrete); }

void KI_DynAABBPhase::findPairs(KI_PairHandler handOn, bool sweptOnly) {
    for (KI_AABBNode* n = syncs; n; n = n->snext) {
        place_(n);
        n->synced = false;
    }
    while (syncs) {
        KI_AABBNode* n = syncs;
        syncs = n->snext;
        n->snext = nullptr;
        if (n->moved || n->outside || n->shape->body->component->sleeping) continue;
        search_(n, dtree);
        search_(n, stree);
    }
    while (moves) {
        KI_AABBNode* n = moves;
        moves = n->mnext;
        n->mnext = nullptr;
        n->moved = false;
        if (n->outside || n->shape->body->component->sleeping) continue;
        search_(n, dtree);
        search_(n, stree);
    }
    // The live pairs are pooled records far apart. The chase runs as a pipeline a few pairs ahead
    // of the one examined: the record two places on, and the boxes, shapes and bodies of the next
    // one, which its record names directly.
    if (KI_AABBPair* q1 = pairs) {
        if (KI_AABBPair* q2 = q1->next) __builtin_prefetch(q2);
    }
    for (KI_AABBPair* p = pairs; p;) {
        KI_AABBPair* next = p->next;
        if (KI_AABBPair* q1 = next) {
            if (KI_AABBPair* q2 = q1->next) __builtin_prefetch(q2->next);
            __builtin_prefetch(q1->fat1_);
            __builtin_prefetch(q1->fat2_);
            __builtin_prefetch(q1->shape1_);
            __builtin_prefetch(q1->shape2_);
            __builtin_prefetch(q1->body1_);
            __builtin_prefetch(q1->body2_);
        }
        KI_Shape* s1 = p->shape1_;
        KI_Shape* s2 = p->shape2_;
        KI_Body* b1 = p->body1_;
        KI_Body* b2 = p->body2_;
        if (!p->first) {
            if (!KI_AABB::overlap(*p->fat1_, *p->fat2_)) {
                unlinkLive_(p);
                freePair_(p);
                p = next;
                continue;
            }
            if (resting(b1) && resting(b2)) {
                p->sleeping = true;
                unlinkLive_(p);
                p = next;
                continue;
            }
        }
        p->first = false;
        // The sweep pass hands on only pairs that something sweeps: for any other pair the
        // continuous test gives back the pair's arbiter untouched.
        if (sweptOnly && ((b1->sweepFrozen && b2->sweepFrozen) || b1->disableCCD || b2->disableCCD)) {
            p = next;
            continue;
        }
        if (KI_AABB::overlap(*s1->aabb, *s2->aabb)) {
            const bool stat = !(b1->type == KI_Body::DYNAMIC && b2->type == KI_Body::DYNAMIC);
            dynamics::KI_Arbiter* before = p->arb;
            p->arb = handOn(s1, s2, stat, before);
            if (p->arb)
                p->arb->pair = p;
            else if (before)
                before->pair = nullptr;
        }
        p = next;
    }
}

void KI_DynAABBPhase::linkLive_(KI_AABBPair* p) {
    p->prev = nullptr;
    p->next = pairs;
    if (pairs) pairs->prev = p;
    pairs = p;
}

void KI_DynAABBPhase::unlinkLive_(KI_AABBPair* p) {
    if (p->prev)
        p->prev->next = p->next;
    else
        pairs = p->next;
    if (p->next) p->next->prev = p->prev;
    p->prev = nullptr;
}

// A pair already unlinked from the live list leaves both shapes' lists and goes to the pool.
void KI_DynAABBPhase::freePair_(KI_AABBPair* p) {
    p->n1->shape->pairs.remove(p);
    p->n2->shape->pairs.remove(p);
    if (p->arb) p->arb->pair = nullptr;
    p->arb = nullptr;
    p->n2 = nullptr;
    p->n1 = nullptr;
    p->sleeping = false;
    KI_AABBPair::giveBack(p);
}

void KI_DynAABBPhase::search_(KI_AABBNode* q, KI_AABBTree& tree) {
    if (!tree.root) return;
    KI_Shape* s = q->shape;
    KI_Body* sb = s->body;
    const KI_AABB& Q = *q->aabb;
    KI_AABBNode* stack = tree.root;
    stack->next = nullptr;
    while (stack) {
        KI_AABBNode* n = stack;
        stack = n->next;
        n->next = nullptr;
        if (n == q) continue;
        if (n->child1) {
            if (KI_AABB::overlap(*n->aabb, Q)) {
                n->child1->next = stack;
                n->child2->next = n->child1;
                stack = n->child2;
            }
            continue;
        }
        KI_Shape* t = n->shape;
        KI_Body* tb = t->body;
        if (tb == sb || (tb->type == KI_Body::STATIC && sb->type == KI_Body::STATIC) ||
            !KI_AABB::overlap(*n->aabb, Q))
            continue;
        const int32_t lo = s->id < t->id ? s->id : t->id;
        const int32_t hi = s->id < t->id ? t->id : s->id;
        auto& list = s->pairs.length < t->pairs.length ? s->pairs : t->pairs;
        KI_AABBPair* p = nullptr;
        for (auto* e = list.head; e; e = e->next) {
            if (e->elt->id == lo && e->elt->di == hi) {
                p = e->elt;
                break;
            }
        }
        if (!p) {
            p = KI_AABBPair::take();
            p->n1 = q;
            p->n2 = n;
            p->fat1_ = q->aabb;
            p->fat2_ = n->aabb;
            p->shape1_ = s;
            p->shape2_ = t;
            p->body1_ = sb;
            p->body2_ = tb;
            p->id = lo;
            p->di = hi;
            linkLive_(p);
            p->first = true;
            s->pairs.add(p);
            t->pairs.add(p);
        } else if (p->sleeping) {
            p->sleeping = false;
            linkLive_(p);
            p->first = true;
        }
    }
}

void KI_DynAABBPhase::__remove(KI_Shape* shape) {
    KI_AABBNode* node = shape->node;
    if (node->outside)
        outsiders.remove(node);
    else if (!node->first_sync)
        (node->dyn ? dtree : stree).removeLeaf(node);
    shape->node = nullptr;
    if (node->synced) {
        KI_AABBNode** at = &syncs;
        while (*at != node) at = &(*at)->snext;
        *at = node->snext;
        node->snext = nullptr;
        node->synced = false;
    }
    if (node->moved) {
        KI_AABBNode** at = &moves;
        while (*at != node) at = &(*at)->mnext;
        *at = node->mnext;
        node->mnext = nullptr;
        node->moved = false;
    }
    dropPairs_(node);
    KI_AABBNode::release(node);
}

// Every pair of the shape, live or parked, is on its own list; live ones also leave the live
// list, whose order the others keep.
void KI_DynAABBPhase::dropPairs_(KI_AABBNode* node) {
    KI_Shape* shape = node->shape;
    while (shape->pairs.head) {
        KI_AABBPair* p = shape->pairs.pop_unsafe();
        if (!p->sleeping) unlinkLive_(p);
        KI_AABBNode* other = p->n1 == node ? p->n2 : p->n1;
        other->shape->pairs.remove(p);
        if (p->arb) p->arb->pair = nullptr;
        p->arb = nullptr;
        p->n2 = p->n1 = nullptr;
        p->sleeping = false;
        KI_AABBPair::giveBack(p);
    }
}

void KI_DynAABBPhase::clear() {
    // A node never placed is in no tree: its shape leaves here. It goes back to the pool rather
    // than being dropped, which would leak it.
    while (syncs) {
        KI_AABBNode* n = syncs;
        syncs = n->snext;
        n->snext = nullptr;
        if (!n->first_sync) continue;
        n->shape->node = nullptr;
        n->shape->removedFromSpace();
        n->shape = nullptr;
        KI_AABBNode::release(n);
    }
    while (moves) {
        KI_AABBNode* n = moves;
        moves = n->mnext;
        n->mnext = nullptr;
        if (!n->first_sync) continue;
        n->shape->node = nullptr;
        n->shape->removedFromSpace();
        n->shape = nullptr;
        KI_AABBNode::release(n);
    }
    // Nodes kept out of the trees have no pairs; their shapes leave here.
    while (outsiders.head) {
        KI_AABBNode* n = outsiders.pop_unsafe();
        n->shape->node = nullptr;
        n->shape->removedFromSpace();
        n->shape = nullptr;
        KI_AABBNode::release(n);
    }
    while (pairs) {
        KI_AABBPair* p = pairs;
        unlinkLive_(p);
        freePair_(p);
    }
    // Parked pairs would stay on the shapes' lists, naming released nodes: a shape that later
    // enters a world could revive one. They are freed with the leaves' shapes.
    for (KI_AABBTree* tree : {&dtree, &stree}) {
        if (!tree->root) continue;
        KI_AABBNode* stack = tree->root;
        stack->next = nullptr;
        while (stack) {
            KI_AABBNode* n = stack;
            stack = n->next;
            n->next = nullptr;
            if (n->child1) {
                n->child1->next = stack;
                n->child2->next = n->child1;
                stack = n->child2;
                continue;
            }
            while (n->shape->pairs.head) {
                KI_AABBPair* p = n->shape->pairs.pop_unsafe();
                (p->n1 == n ? p->n2 : p->n1)->shape->pairs.remove(p);
                if (p->arb) p->arb->pair = nullptr;
                p->arb = nullptr;
                p->n2 = p->n1 = nullptr;
                p->sleeping = false;
                KI_AABBPair::giveBack(p);
            }
        }
    }
    dtree.clear();
    stree.clear();
}

runtime::Ref<kite::phys::BodyList> KI_DynAABBPhase::bodiesInCircle(double x, double y, double radius, bool containment,
                                                                   dynamics::KI_InteractionFilter* filter,
                                                                   kite::phys::BodyList* output) {
    sync_broadphase();
    updateCircShape(x, y, radius);
    KI_Shape* C = circShape->ki_inner;
    const KI_AABB& box = *C->aabb;
    runtime::Ref<kite::phys::BodyList> result = resultList_(output);
    if (!failed) failed = runtime::make<kite::phys::BodyList>();
    for (KI_AABBTree* tree : {&stree, &dtree}) {
        if (!tree->root) continue;
        treeStack.add(tree->root);
        while (treeStack.head) {
            KI_AABBNode* n = treeStack.pop_unsafe();
            if (!KI_AABB::overlap(*n->aabb, box)) continue;
            if (n->child1) {
                treeStack.add(n->child1);
                treeStack.add(n->child2);
                continue;
            }
            KI_Shape* t = n->shape;
            if (!passes(filter, t)) continue;
            circleCandidate_(t, C, containment, *result, *failed);
        }
    }
    failed->clear();
    return result;
}

runtime::Ref<kite::geom::RayResult> KI_DynAABBPhase::rayCast(geom::KI_Ray* ray, bool inner,
                                                             dynamics::KI_InteractionFilter* filter) {
    sync_broadphase();
    ray->validate_dir();
    double mint = ray->maxdist;
    // Sorted by entry distance; equal distances keep their insertion order.
    auto open = [this, ray, &mint](KI_AABBNode* n) {
        if (n->child1 ? !lineMeets(*ray, *n->aabb) : !ray->aabbtest(*n->aabb)) return;
        const double t = ray->aabbsect(*n->aabb);
        if (!(t >= 0 && t < mint)) return;
        n->rayt = t;
        util::ZNPNode_T<KI_AABBNode>* pre = nullptr;
        for (auto* cur = openlist.head; cur && cur->elt->rayt <= t; cur = cur->next) pre = cur;
        (void)openlist.insert(pre, n);
    };
    for (KI_AABBTree* tree : {&dtree, &stree})
        if (tree->root) open(tree->root);
    runtime::Ref<kite::geom::RayResult> best;
    while (openlist.head) {
        KI_AABBNode* n = openlist.pop_unsafe();
        if (n->rayt >= mint) break;
        if (n->child1) {
            open(n->child1);
            open(n->child2);
            continue;
        }
        KI_Shape* t = n->shape;
        if (!passes(filter, t)) continue;
        if (t->type != 0 && !ray->aabbtest(*t->aabb)) continue;
        rayCandidate_(ray, t, inner, best, mint);
    }
    openlist.clear();
    return best;
}

}  // namespace kite_impl::space
