// The default broad phase: every shape's fat box (its box grown by 3.0) sits in one of two trees,
// resting shapes (static or asleep) in stree and awake ones in dtree. Shapes that moved out of
// their fat box or changed state wait on `syncs` to be re-placed; awake shapes search both trees
// for partners, and the pairs found persist from step to step (parked while both bodies rest,
// revived when either searches again), each handed to the narrow phase while the shapes' own
// boxes overlap.
#pragma once

#include "kite_impl/space/KI_AABBTree.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::space {

struct KI_AABBNode;
struct KI_AABBPair;

struct KI_DynAABBPhase : KI_Broadphase {
    static constexpr double FAT_MARGIN = 3.0;

    KI_AABBTree stree;
    KI_AABBTree dtree;
    KI_AABBPair* pairs = nullptr;
    KI_AABBNode* syncs = nullptr;
    KI_AABBNode* moves = nullptr;
    util::ZNPList_T<KI_AABBNode> treeStack;
    runtime::Ref<kite::phys::BodyList> failed;
    util::ZNPList_T<KI_AABBNode> openlist;
    // Registered shapes' nodes kept out of both trees while their boxes are not finite.
    util::ZNPList_T<KI_AABBNode> outsiders;

    explicit KI_DynAABBPhase(KI_Space* space);
    ~KI_DynAABBPhase() override;

    void broadphase(KI_Space* space, bool discrete) override;
    void clear() override;
    runtime::Ref<kite::phys::BodyList> bodiesInCircle(double x, double y, double radius, bool containment,
                                                      dynamics::KI_InteractionFilter* filter,
                                                      kite::phys::BodyList* output) override;
    runtime::Ref<kite::geom::RayResult> rayCast(geom::KI_Ray* ray, bool inner,
                                                dynamics::KI_InteractionFilter* filter) override;

    void __insert(shape::KI_Shape* shape);
    void __remove(shape::KI_Shape* shape);
    void sync_broadphase();
    // The pair search and pair walk of broadphase, handing pairs to the given handler; with
    // sweptOnly (the continuous pass) only pairs with a swept body that may sweep are handed on.
    void findPairs(KI_PairHandler handOn, bool sweptOnly = false);

private:
    void place_(KI_AABBNode* node);
    void search_(KI_AABBNode* q, KI_AABBTree& tree);
    void freePair_(KI_AABBPair* p);
    // Frees every pair of the node's shape, live or parked.
    void dropPairs_(KI_AABBNode* node);
    void linkLive_(KI_AABBPair* p);
    void unlinkLive_(KI_AABBPair* p);
};

}  // namespace kite_impl::space
