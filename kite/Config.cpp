#include "kite/Config.h"

#include "runtime/ClassInfo.h"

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
        .staticField("angularCCDSlipScale", &C::angularCCDSlipScale)
        .staticField("arbiterExpirationDelay", &C::arbiterExpirationDelay)
        .staticField("sleepDelay", &C::sleepDelay)
        .staticField("staticFrictionThreshold", &C::staticFrictionThreshold)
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
