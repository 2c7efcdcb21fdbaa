// The arbiter of a shape pair where one shape is a fluid, as far as fluid overlap writes it: the
// area of the common region and its world centroid.
#pragma once

#include "kite_impl/dynamics/KI_Arbiter.h"

namespace kite_impl::dynamics {

struct KI_FluidArbiter : KI_Arbiter {
    double overlap = 0.0;
    double centroidx = 0.0;
    double centroidy = 0.0;
};

}  // namespace kite_impl::dynamics
