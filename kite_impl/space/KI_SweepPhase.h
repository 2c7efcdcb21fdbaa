// The sort-and-sweep broad phase: every registered shape in one doubly linked list, re-sorted by
// the left edge of its box (insertion sort, cheap on the nearly sorted list of the next step)
// before every pair search and query; pairs are found by sweeping along x. It keeps no pair
// records: the space finds or makes each pair's arbiter itself.
#pragma once

#include "kite_impl/space/KI_Broadphase.h"

namespace kite_impl::space {

struct KI_SweepData;

struct KI_SweepPhase : KI_Broadphase {
    KI_SweepData* list = nullptr;
    // Registered shapes kept out of the sorted list while their boxes are not finite.
    KI_SweepData* outside = nullptr;
    runtime::Ref<kite::phys::BodyList> failed;

    explicit KI_SweepPhase(KI_Space* space);
    ~KI_SweepPhase() override;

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
    // The sorted sweep of broadphase, handing pairs to the given handler.
    void findPairs(KI_PairHandler handOn);

private:
    void sort_();
    // Moves shapes between the sorted list and `outside` as their boxes become (in)admissible.
    void sortOut_();
};

}  // namespace kite_impl::space
