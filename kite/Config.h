// The engine's tuning values: process-wide statics read at every use (never cached), so a change
// applies to every space from the next computation that reads it.
#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

namespace kite {

// Reachable by name through the runtime's reflection ("kite.Config"); never instantiated.
class Config : public runtime::Object {
    RUNTIME_CLASS(Config);

public:
    static inline double epsilon = 1e-8;
    static inline double fluidAngularDragFriction = 2.5;
    static inline double fluidAngularDrag = 100;
    static inline double fluidVacuumDrag = 0.5;
    static inline double fluidLinearDrag = 0.5;
    static inline double collisionSlop = 0.2;
    static inline double collisionSlopCCD = 0.5;
    static inline double distanceThresholdCCD = 0.05;
    static inline double staticCCDLinearThreshold = 0.05;
    static inline double staticCCDAngularThreshold = 0.005;
    static inline double bulletCCDLinearThreshold = 0.125;
    static inline double bulletCCDAngularThreshold = 0.0125;
    static inline double dynamicSweepLinearThreshold = 17;
    static inline double dynamicSweepAngularThreshold = 0.6;
    static inline double angularCCDSlipScale = 0.75;
    static inline int32_t arbiterExpirationDelay = 6;
    static inline int32_t sleepDelay = 60;
    // Whether step `now` lies more than `delay` steps after step `since`. The delays are written
    // by name, up to the largest int, so the sum is taken wide.
    [[nodiscard]] static bool pastDelay(int32_t since, int32_t delay, int32_t now) noexcept {
        return int64_t{since} + delay < now;
    }
    static inline double staticFrictionThreshold = 2;
    static inline double elasticThreshold = 20;
    static inline double linearSleepThreshold = 0.2;
    static inline double angularSleepThreshold = 0.4;
    static inline double contactBiasCoef = 0.3;
    static inline double contactStaticBiasCoef = 0.6;
    static inline double contactContinuousBiasCoef = 0.4;
    static inline double contactContinuousStaticBiasCoef = 0.5;
    static inline double constraintLinearSlop = 0.1;
    static inline double constraintAngularSlop = 0.001;
    static inline double illConditionedThreshold = 2e8;
};

}  // namespace kite
