#include "kite/Config.h"

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/RangedField.h"

// The 28 tuning values by name, in table order: reads give the current value (the two step
// counts as integers), writes store a converted value that the next computation reads.
RUNTIME_REGISTER_CLASS(kite::Config, "kite.Config", runtime::Object) {
    using C = kite::Config;
    c.staticField("epsilon", &C::epsilon)
        .staticField("fluidAngularDragFriction", &C::fluidAngularDragFriction)
        .staticField("fluidAngularDrag", &C::fluidAngularDrag)
        .staticField("fluidVacuumDrag", &C::fluidVacuumDrag)
        .staticField("fluidLinearDrag", &C::fluidLinearDrag)
        .staticField("collisionSlop", &C::collisionSlop)
        .staticField("collisionSlopCCD", &C::collisionSlopCCD)
        .staticField("distanceThresholdCCD", &C::distanceThresholdCCD)
        .staticField("staticCCDLinearThreshold", &C::staticCCDLinearThreshold)
        .staticField("staticCCDAngularThreshold", &C::staticCCDAngularThreshold)
        .staticField("bulletCCDLinearThreshold", &C::bulletCCDLinearThreshold)
        .staticField("bulletCCDAngularThreshold", &C::bulletCCDAngularThreshold)
        .staticField("dynamicSweepLinearThreshold", &C::dynamicSweepLinearThreshold)
        .staticField("dynamicSweepAngularThreshold", &C::dynamicSweepAngularThreshold)
        .staticField("angularCCDSlipScale", &C::angularCCDSlipScale);
    // Steps counted from a stamp: below 0 an arbiter or a body would go in the step that made or
    // woke it, while the lists walked after that step still hold it.
    runtime::rangedStatic(c, "arbiterExpirationDelay", &C::arbiterExpirationDelay, 0, INT32_MAX);
    runtime::rangedStatic(c, "sleepDelay", &C::sleepDelay, 0, INT32_MAX);
    c.staticField("staticFrictionThreshold", &C::staticFrictionThreshold)
        .staticField("elasticThreshold", &C::elasticThreshold)
        .staticField("linearSleepThreshold", &C::linearSleepThreshold)
        .staticField("angularSleepThreshold", &C::angularSleepThreshold)
        .staticField("contactBiasCoef", &C::contactBiasCoef)
        .staticField("contactStaticBiasCoef", &C::contactStaticBiasCoef)
        .staticField("contactContinuousBiasCoef", &C::contactContinuousBiasCoef)
        .staticField("contactContinuousStaticBiasCoef", &C::contactContinuousStaticBiasCoef)
        .staticField("constraintLinearSlop", &C::constraintLinearSlop)
        .staticField("constraintAngularSlop", &C::constraintAngularSlop)
        .staticField("illConditionedThreshold", &C::illConditionedThreshold);
}
