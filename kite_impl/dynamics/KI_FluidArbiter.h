// The arbiter of a shape pair where one shape is a fluid for the other: the overlap's area and
// centroid (written by the fluid overlap test), and the buoyancy and drag state the solver keeps
// from step to step for warm starting. Pooled through `next`.
#pragma once

#include "kite_impl/dynamics/KI_Arbiter.h"

namespace kite::dynamics {
class FluidArbiter;
}

namespace kite_impl::dynamics {

struct KI_FluidArbiter : KI_Arbiter {
    kite::dynamics::FluidArbiter* outer_zn = nullptr;
    KI_FluidArbiter* next = nullptr;
    double centroidx = 0.0;
    double centroidy = 0.0;
    double overlap = 0.0;
    double r1x = 0.0;
    double r1y = 0.0;
    double r2x = 0.0;
    double r2y = 0.0;
    bool nodrag = false;
    double wMass = 0.0;
    double adamp = 0.0;
    double agamma = 0.0;
    double vMassa = 0.0;
    double vMassb = 0.0;
    double vMassc = 0.0;
    double dampx = 0.0;
    double dampy = 0.0;
    double lgamma = 0.0;
    double nx = 0.0;
    double ny = 0.0;
    double buoyx = 0.0;
    double buoyy = 0.0;
    // -1: never pre-stepped, so the first warm-start ratio is 1.
    double pre_dt = -1.0;

    static inline KI_FluidArbiter* ki_pool = nullptr;

    KI_FluidArbiter() {
        type = FLUID;
        fluidarb = this;
    }
};

}  // namespace kite_impl::dynamics
