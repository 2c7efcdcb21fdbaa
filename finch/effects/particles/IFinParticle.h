// What an emitter reaches of the particles it launches: the lifespan, the hitbox switch, the eight
// start-to-end ranges it fills in at each emission and the hook it calls last. Any sprite class
// that also derives from this can be an emitter's particle class.
#pragma once

#include "finch/math/FinPoint.h"
#include "finch/util/FinColor.h"
#include "finch/util/helpers/FinRange.h"
#include "runtime/Ref.h"

namespace finch::effects::particles {

class IFinParticle {
public:
    using PointRange = util::helpers::FinRange<runtime::Ref<math::FinPoint>>;
    using FloatRange = util::helpers::FinRange<double>;
    using ColorRange = util::helpers::FinRange<util::FinColor>;

    virtual ~IFinParticle() = default;
    // The last step of every emission, after the emitter has set everything else.
    virtual void onEmit() = 0;

    // Seconds of life after an emission; 0 never dies of age.
    double lifespan = 0;
    bool autoUpdateHitbox = false;
    runtime::Ref<PointRange> velocityRange;
    runtime::Ref<FloatRange> angularVelocityRange;
    runtime::Ref<PointRange> scaleRange;
    runtime::Ref<FloatRange> alphaRange;
    runtime::Ref<ColorRange> colorRange;
    runtime::Ref<PointRange> dragRange;
    runtime::Ref<PointRange> accelerationRange;
    runtime::Ref<FloatRange> elasticityRange;
};

}  // namespace finch::effects::particles
