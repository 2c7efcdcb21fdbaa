// The interaction record of a pair of shapes of two bodies in a space. One record per pair at a
// time, of one of three kinds told by `type` and by the self-link that is set (colarb, fluidarb,
// sensorarb). The narrow phase makes and refreshes it, the pre-step ages, sleeps and retires it;
// the step stamps below replace per-step flag clearing.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"

namespace kite::dynamics {
class Arbiter;
}
namespace kite_impl::phys {
struct KI_Body;
}
namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::space {
struct KI_AABBPair;
}

namespace kite_impl::dynamics {

struct KI_ColArbiter;
struct KI_FluidArbiter;
struct KI_SensorArbiter;

struct KI_Arbiter {
    static constexpr int32_t COL = 1;
    static constexpr int32_t SENS = 2;
    static constexpr int32_t SENSOR = SENS;
    static constexpr int32_t FLUID = 4;
    static inline bool internal = false;

    // The first line holds what the pre-step reads of every arbiter and the solver passes of
    // every solved one (the bodies); the rest is read when an arbiter is made, retired or shown.
    phys::KI_Body* b1 = nullptr;
    phys::KI_Body* b2 = nullptr;
    KI_ColArbiter* colarb = nullptr;
    int32_t stamp = 0;
    int32_t up_stamp = 0;
    int32_t sleep_stamp = 0;
    int32_t endGenerated = 0;
    int32_t immState = 0;
    int32_t type = 0;
    int32_t present = 0;
    bool active = false;
    bool cleared = false;
    bool sleeping = false;
    bool intchange = false;
    bool presentable = false;
    bool continuous = false;
    bool fresh = false;
    bool invalidated = false;
    kite::dynamics::Arbiter* outer = nullptr;
    shape::KI_Shape* ws1 = nullptr;
    shape::KI_Shape* ws2 = nullptr;
    space::KI_AABBPair* pair = nullptr;
    KI_FluidArbiter* fluidarb = nullptr;
    KI_SensorArbiter* sensorarb = nullptr;
    int32_t id = 0;
    int32_t di = 0;

    // Whether the solver works on this arbiter in the current step: prepared and accepted.
    [[nodiscard]] bool takesPart() const { return active && (immState & 1); }
    // The public view of this record by its kind, made on first use and kept with the record.
    [[nodiscard]] runtime::Ref<kite::dynamics::Arbiter> wrapper();
};

// An overlap that senses only: nothing is solved.
struct KI_SensorArbiter : KI_Arbiter {
    KI_SensorArbiter* next = nullptr;

    static inline KI_SensorArbiter* ki_pool = nullptr;

    KI_SensorArbiter() {
        type = SENS;
        sensorarb = this;
    }
};

}  // namespace kite_impl::dynamics
