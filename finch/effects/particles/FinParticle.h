// The sprite an emitter launches. Over each life it moves velocity, angular velocity, scale,
// alpha, drag, acceleration and elasticity from their start toward their end value by equal
// shares of the change per second of life, sets its colour afresh from the share of life lived,
// and kills itself when its age reaches its lifespan. Made not existing, so a group's recycling
// hands it out; its range objects and their points are made once and overwritten per emission.
#pragma once

#include "finch/FinSprite.h"
#include "finch/effects/particles/IFinParticle.h"
#include "finch/util/FinColor.h"
#include "runtime/ClassDecl.h"

namespace finch::effects::particles {

class FinParticle : public FinSprite, public IFinParticle {
    RUNTIME_CLASS(FinParticle);

    FinParticle();

    void update(double elapsed) override;
    // Position and motion as an object's reset, then a new life: age 0, visible.
    void reset(double x, double y) override;
    void destroy() override;
    void onEmit() override {}

    // Each channel of `from` toward `to` at share `percent`, truncated toward zero and kept within
    // 0..255.
    [[nodiscard]] static util::FinColor interpolateColor(util::FinColor from, util::FinColor to, double percent);

    double age = 0;
    // age / lifespan after the latest update.
    double percent = 0;
    // The share of the life that the latest update covered.
    double _delta = 0;
};

}  // namespace finch::effects::particles
