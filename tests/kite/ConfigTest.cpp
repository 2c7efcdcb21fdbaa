#include "kite/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

TEST(Config, StaticsByNameInTableOrder) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("kite.Config");
    ASSERT_NE(info, nullptr);
    const std::vector<std::string> names = info->staticNames();
    const std::vector<std::pair<const char*, double>> table = {
        {"epsilon", 1e-8}, {"fluidAngularDragFriction", 2.5}, {"fluidAngularDrag", 100}, {"fluidVacuumDrag", 0.5},
        {"fluidLinearDrag", 0.5}, {"collisionSlop", 0.2}, {"collisionSlopCCD", 0.5}, {"distanceThresholdCCD", 0.05},
        {"staticCCDLinearThreshold", 0.05}, {"staticCCDAngularThreshold", 0.005}, {"bulletCCDLinearThreshold", 0.125},
        {"bulletCCDAngularThreshold", 0.0125}, {"dynamicSweepLinearThreshold", 17},
        {"dynamicSweepAngularThreshold", 0.6}, {"angularCCDSlipScale", 0.75}, {"arbiterExpirationDelay", 6},
        {"sleepDelay", 60}, {"staticFrictionThreshold", 2}, {"elasticThreshold", 20}, {"linearSleepThreshold", 0.2},
        {"angularSleepThreshold", 0.4}, {"contactBiasCoef", 0.3}, {"contactStaticBiasCoef", 0.6},
        {"contactContinuousBiasCoef", 0.4}, {"contactContinuousStaticBiasCoef", 0.5}, {"constraintLinearSlop", 0.1},
        {"constraintAngularSlop", 0.001}, {"illConditionedThreshold", 2e8}};
    ASSERT_EQ(names.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(names[i], table[i].first);
        const runtime::Value v = info->getStatic(table[i].first);
        const bool integer = names[i] == "sleepDelay" || names[i] == "arbiterExpirationDelay";
        EXPECT_EQ(v.isInt(), integer);
        EXPECT_EQ(v.toFloat(), table[i].second);
    }
    info->setStatic("sleepDelay", runtime::Value(12.7));
    EXPECT_EQ(kite::Config::sleepDelay, 12);
    info->setStatic("elasticThreshold", runtime::Value(0.0));
    EXPECT_EQ(kite::Config::elasticThreshold, 0);
    kite::Config::sleepDelay = 60;
    kite::Config::elasticThreshold = 20;
}

// The step counts are delays from a stamp: one below 0 is refused by name and the delay keeps what
// it held, while 0 and the largest int are taken.
TEST(Config, ADelayBelowZeroIsRefused) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("kite.Config");
    ASSERT_NE(info, nullptr);
    for (int32_t* delay : {&kite::Config::arbiterExpirationDelay, &kite::Config::sleepDelay}) {
        const std::string name = delay == &kite::Config::sleepDelay ? "sleepDelay" : "arbiterExpirationDelay";
        SCOPED_TRACE(name);
        const int32_t held = *delay;
        for (const runtime::Value& v : {runtime::Value(-1), runtime::Value(INT32_MIN), runtime::Value(std::nan(""))}) {
            SCOPED_TRACE(v.toString());
            EXPECT_THROW(info->setStatic(name, v), runtime::Exception);
            EXPECT_EQ(*delay, held);
        }
        for (const int32_t taken : {0, INT32_MAX}) {
            info->setStatic(name, runtime::Value(taken));
            EXPECT_EQ(*delay, taken);
        }
        *delay = held;
    }
}
