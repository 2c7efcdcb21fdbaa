#include "finch/effects/particles/FinEmitterMode.h"

namespace finch::effects::particles {

RUNTIME_REGISTER_ENUM(finEmitterModeEnum, "finch.effects.particles.FinEmitterMode", {{"SQUARE", 0}, {"CIRCLE", 0}});

}  // namespace finch::effects::particles
