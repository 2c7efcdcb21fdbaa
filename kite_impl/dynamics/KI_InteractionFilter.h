// Which pairs of shapes may collide, sense or interact as fluid: three pairs of group and mask
// words, shared by any number of shapes. Pooled; only default records return to the pool.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::dynamics {
class InteractionFilter;
}
namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::dynamics {

struct KI_InteractionFilter {
    KITE_RECYCLED_MEMORY
    KI_InteractionFilter* next = nullptr;
    kite::dynamics::InteractionFilter* outer = nullptr;
    util::ZNPList_T<shape::KI_Shape> shapes;
    int32_t collisionGroup = 1;
    int32_t collisionMask = -1;
    int32_t sensorGroup = 1;
    int32_t sensorMask = -1;
    int32_t fluidGroup = 1;
    int32_t fluidMask = -1;
    // Holders: shapes and the public handle. The last one returns the record to the pool with
    // the default words, so a shape's default filter never inherits another filter's words.
    int32_t ki_refs = 0;

    static inline KI_InteractionFilter* ki_pool = nullptr;

    // From the pool or new.
    [[nodiscard]] static KI_InteractionFilter* take();
    static void hold(KI_InteractionFilter* f) {
        if (f) ++f->ki_refs;
    }
    static void drop(KI_InteractionFilter* f);
    // Wakes the body of every listed shape.
    void invalidate();
    [[nodiscard]] runtime::Ref<kite::dynamics::InteractionFilter> wrapper();

    // How two shapes of bodies with valid inverse masses interact: 0 not at all, or the arbiter
    // kind bit: 1 collision, 2 sensor, 4 fluid. Groups first, then sensing, fluid, collision.
    [[nodiscard]] static int32_t pairKind(const shape::KI_Shape* s1, const shape::KI_Shape* s2);

    [[nodiscard]] static bool shouldCollide(const KI_InteractionFilter& a, const KI_InteractionFilter& b) {
        return (a.collisionGroup & b.collisionMask) != 0 && (a.collisionMask & b.collisionGroup) != 0;
    }
    [[nodiscard]] static bool shouldSense(const KI_InteractionFilter& a, const KI_InteractionFilter& b) {
        return (a.sensorGroup & b.sensorMask) != 0 && (a.sensorMask & b.sensorGroup) != 0;
    }
    [[nodiscard]] static bool shouldFlow(const KI_InteractionFilter& a, const KI_InteractionFilter& b) {
        return (a.fluidGroup & b.fluidMask) != 0 && (a.fluidMask & b.fluidGroup) != 0;
    }
};

}  // namespace kite_impl::dynamics
