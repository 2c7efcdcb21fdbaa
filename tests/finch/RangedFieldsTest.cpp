// Members that their constructor or their starting call keeps in range (a count, a divisor, a
// length of time), written by name with what they cannot hold: each write is refused with the
// runtime's error, the member keeps its value, and the code that divides or loops with it goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "finch/animation/FinPrerotatedAnimation.h"
#include "finch/util/FinTimer.h"
#include "finch/util/FinTimerManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Value.h"

namespace {

using runtime::Value;

TEST(RangedFields, WritesByNameOutsideTheRangeAreRefusedAndTheMemberKept) {
    auto rotated = runtime::make<finch::animation::FinPrerotatedAnimation>(nullptr, 22.5);
    auto timer = runtime::make<finch::util::FinTimer>(runtime::make<finch::util::FinTimerManager>());
    timer->start(0.5, nullptr, 3);
    const struct {
        runtime::Object& owner;
        const char* field;
        std::vector<Value> refused;
        std::function<void()> use;  // divides or loops by the member
    } cases[] = {
        {*rotated, "rotations", {Value(0), Value(-1), Value(INT32_MIN), Value(std::nan(""))}, [&] { rotated->set_angle(10); }},
        {*timer, "time", {Value(-1), Value(-HUGE_VAL), Value(std::nan(""))}, [&] { timer->update(1); }},
        {*timer, "loops", {Value(-1), Value(INT32_MIN)}, [&] { timer->update(1); }},
    };
    for (const auto& c : cases) {
        const runtime::ClassInfo& info = *c.owner.getClass();
        const Value before = info.getField(c.owner, c.field);
        for (const Value& v : c.refused) {
            SCOPED_TRACE(info.name() + "." + c.field + " = " + v.toString());
            EXPECT_THROW(info.setField(c.owner, c.field, v), runtime::Exception);
            EXPECT_EQ(info.getField(c.owner, c.field), before);
            c.use();
        }
    }
    EXPECT_EQ(rotated->curIndex, 0);
}

// However short a timer's time, one update runs at most the iteration limit of its loops and
// carries the time left over.
TEST(RangedFields, ATimerAsShortAsACallerLikesLoopsBoundedly) {
    auto timer = runtime::make<finch::util::FinTimer>(runtime::make<finch::util::FinTimerManager>());
    timer->start(1e-300, nullptr, 0);
    timer->update(1);
    EXPECT_EQ(timer->_loopsCounter, runtime::limits::MaxIterations);
    EXPECT_GT(timer->_timeCounter, 0.5);
    timer->_loopsCounter = INT32_MAX;  // by name
    timer->update(0);
    EXPECT_EQ(timer->_loopsCounter, INT32_MIN + runtime::limits::MaxIterations - 1) << "wraps as ints do";
}

}  // namespace
