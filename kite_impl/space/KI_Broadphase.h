// What both broad phases offer the space: registering and unregistering shapes, keeping a moved
// shape's entry current (sync), the per-step pair search, and the two spatial queries (bodies in
// a circle, nearest ray hit) with the per-shape rules the phases share. The space owns exactly
// one; insert and remove reach the concrete phase without a virtual call.
#pragma once

#include "kite_impl/util/KI_Hook.h"
#include "runtime/Ref.h"

namespace kite::phys {
class Body;
class BodyList;
}  // namespace kite::phys
namespace kite::shape {
class Circle;
}
namespace kite::geom {
class RayResult;
}
namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::dynamics {
struct KI_Arbiter;
struct KI_InteractionFilter;
}  // namespace kite_impl::dynamics
namespace kite_impl::geom {
struct KI_AABB;
struct KI_Ray;
}

namespace kite_impl::space {

struct KI_Space;
struct KI_SweepPhase;
struct KI_DynAABBPhase;

// Where a pair search hands a candidate pair: (first shape, second shape, static pair, known
// arbiter) -> the pair's arbiter or null. The space's narrow phase or continuous event test.
using KI_PairHandler =
    util::KI_Hook<dynamics::KI_Arbiter*(shape::KI_Shape*, shape::KI_Shape*, bool, dynamics::KI_Arbiter*)>;

struct KI_Broadphase {
    KI_Space* space = nullptr;
    bool is_sweep = false;
    KI_SweepPhase* sweep = nullptr;
    KI_DynAABBPhase* dynab = nullptr;
    // The reusable query circle of bodiesInCircle, on a static body that never enters a space.
    runtime::Ref<kite::shape::Circle> circShape;

    KI_Broadphase() = default;
    KI_Broadphase(const KI_Broadphase&) = delete;
    KI_Broadphase& operator=(const KI_Broadphase&) = delete;
    virtual ~KI_Broadphase();

    virtual void broadphase(KI_Space* space, bool discrete);
    virtual void clear() {}
    virtual runtime::Ref<kite::phys::BodyList> bodiesInCircle(double x, double y, double radius, bool containment,
                                                              dynamics::KI_InteractionFilter* filter,
                                                              kite::phys::BodyList* output);
    virtual runtime::Ref<kite::geom::RayResult> rayCast(geom::KI_Ray* ray, bool inner,
                                                        dynamics::KI_InteractionFilter* filter);

    void insert(shape::KI_Shape* shape);
    void remove(shape::KI_Shape* shape);
    void sync(shape::KI_Shape* shape);
    void updateCircShape(double x, double y, double r);

    // The space's narrow phase (discrete) or continuous event test, as a pair handler.
    [[nodiscard]] static KI_PairHandler handlerFor(KI_Space* space, bool discrete);
    // The collision channel test with the query filter first; a null filter passes everything.
    [[nodiscard]] static bool passes(const dynamics::KI_InteractionFilter* filter, const shape::KI_Shape* s);

protected:
    // A box the phases can order, unite and measure: every corner finite and far enough inside the
    // range of doubles that sums, spans and perimeters of such boxes stay finite too. A shape
    // whose box is not stays out of the phase (NaN would poison every ordering and union it met)
    // until its box is admissible again.
    [[nodiscard]] static bool admissible_(const geom::KI_AABB& box);
    // Says once, when a shape leaves the phase for that reason, which shape it is.
    static void reportOutside_(const shape::KI_Shape* s);
    // The circle query's rule for one candidate shape s against the query circle C.
    static void circleCandidate_(shape::KI_Shape* s, shape::KI_Shape* C, bool containment,
                                  kite::phys::BodyList& result, kite::phys::BodyList& failed);
    // The exact ray test of one candidate; keeps the nearer hit in best (freeing the farther one).
    static void rayCandidate_(geom::KI_Ray* ray, shape::KI_Shape* s, bool inner,
                               runtime::Ref<kite::geom::RayResult>& best, double& bestDist);
    // The result list of a circle query: output, or a new list.
    [[nodiscard]] static runtime::Ref<kite::phys::BodyList> resultList_(kite::phys::BodyList* output);

private:
    runtime::Ref<kite::phys::Body> circBody_;
};

}  // namespace kite_impl::space
