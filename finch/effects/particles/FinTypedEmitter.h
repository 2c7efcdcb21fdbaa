// A group of particles launched from a rectangle, all at once (an explosion) or one at a time at
// a fixed frequency. Each launch recycles a member, resets it and gives it values drawn from the
// emitter's settings with the framework's generator, in a fixed order of draws, so a seed replays
// the same particles. Once the emission is finished the emitter waits for the longest lifespan,
// then kills itself and its particles. Particles are made up front by `loadParticles`.
#pragma once

#include <cstdint>
#include <optional>

#include "finch/FinSprite.h"
#include "finch/effects/particles/FinEmitterMode.h"
#include "finch/effects/particles/IFinParticle.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinPoint.h"
#include "finch/util/FinColor.h"
#include "finch/util/helpers/FinBounds.h"
#include "finch/util/helpers/FinPointRangeBounds.h"
#include "finch/util/helpers/FinRangeBounds.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {
class ClassInfo;
}

namespace finch::effects::particles {

class FinTypedEmitter : public group::FinTypedGroup {
    RUNTIME_CLASS(FinTypedEmitter);

    using FloatBounds = util::helpers::FinBounds<double>;
    using FloatRangeBounds = util::helpers::FinRangeBounds<double>;
    using ColorRangeBounds = util::helpers::FinRangeBounds<util::FinColor>;
    using PointRangeBounds = util::helpers::FinPointRangeBounds;

    explicit FinTypedEmitter(double x = 0, double y = 0, int32_t size = 0);

    // Makes `quantity` particles of `particleClass` showing `graphic`, which also becomes the
    // group's size limit. With `multipleFrames`, each particle shows a random frame of it.
    FinTypedEmitter* loadParticles(const runtime::Value& graphic, int32_t quantity = 50, int32_t bakedRotationAngles = 16,
                                   bool multipleFrames = false, bool autoBuffer = false);
    // A particle of `particleClass` showing `graphic`, not yet a member. `quantity` is not used.
    runtime::Ref<FinSprite> loadParticle(const runtime::Value& graphic, int32_t quantity, int32_t bakedRotationAngles,
                                         bool multipleFrames = false, bool autoBuffer = false, int32_t totalFrames = 1);
    // `quantity` adds to what an unfinished emission still has to launch.
    FinTypedEmitter* start(bool explode = true, double frequency = 0.1, int32_t quantity = 0);
    runtime::Ref<FinSprite> emitParticle();
    void explode();
    void emitContinuously(double elapsed);
    void emitParticleContinuously();
    void onFinished();

    void update(double elapsed) override;
    // The group's draw, with the particles' drawing memory fetched ahead.
    void draw() override;
    void kill() override;
    void destroy() override;

    const runtime::ClassInfo* particleClass = nullptr;
    bool emitting = false;
    double frequency = 0.1;
    runtime::Nullable<int32_t> blend;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    FinEmitterMode launchMode = FinEmitterMode::CIRCLE;
    bool keepScaleRatio = false;
    runtime::Ref<PointRangeBounds> velocity;
    runtime::Ref<FloatRangeBounds> speed;
    runtime::Ref<FloatRangeBounds> angularAcceleration;
    runtime::Ref<FloatRangeBounds> angularDrag;
    runtime::Ref<FloatRangeBounds> angularVelocity;
    runtime::Ref<FloatRangeBounds> angle;
    bool ignoreAngularVelocity = false;
    runtime::Ref<FloatBounds> launchAngle;
    runtime::Ref<FloatBounds> lifespan;
    runtime::Ref<PointRangeBounds> scale;
    runtime::Ref<FloatRangeBounds> alpha;
    runtime::Ref<ColorRangeBounds> color;
    runtime::Ref<PointRangeBounds> drag;
    runtime::Ref<PointRangeBounds> acceleration;
    runtime::Ref<FloatRangeBounds> elasticity;
    bool immovable = false;
    bool autoUpdateHitbox = false;
    int32_t allowCollisions = 0;
    int32_t _quantity = 0;
    bool _explode = true;
    double _timer = 0;
    int32_t _counter = 0;
    runtime::Ref<math::FinPoint> _point;
    bool _waitForKill = false;

private:
    // The group's update of every member, with the particles' memory fetched ahead.
    void updateParticles(double elapsed);
    // The particle side of a member: null when the member is not a sprite that is a particle.
    static IFinParticle* particleOf(FinSprite* sprite);
};

}  // namespace finch::effects::particles
