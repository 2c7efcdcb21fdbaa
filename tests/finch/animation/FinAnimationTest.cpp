#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ScopedAssign.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/animation/FinPrerotatedAnimation.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

using finch::FinG;
using finch::FinSprite;
using finch::animation::FinAnimation;
using finch::animation::FinAnimationController;
using finch::animation::FinPrerotatedAnimation;
using finch::graphics::FinGraphic;
using runtime::Ref;
using runtime::Value;

namespace {

// A sprite of four 16 x 16 frames with a "run" animation at 10 frames per second, and everything
// its controller reports, in order, as text.
class FinAnimations : public testing::Test {
protected:
    void SetUp() override {
        FinG::bitmap->reset();
        sprite = runtime::make<FinSprite>();
        sprite->loadGraphic(Value(FinGraphic::fromRectangle(64, 16, 0xFFFFFFFFu)), true);
        ctl = sprite->animation;
        ctl->callback = [this](Value name, int32_t number, int32_t index) {
            log.push_back("cb " + std::to_string(number) + "/" + std::to_string(index));
        };
        ctl->finishCallback = [this](Value name) { log.push_back("finishCb " + name.toString()); };
        ctl->onFrameChange->add([this](Value, Value number, Value) {
            log.push_back("frame " + std::to_string(number.toInt32()));
        });
        ctl->onFinish->add([this](Value name) { log.push_back("finish " + name.toString()); });
        ctl->onLoop->add([this](Value name) { log.push_back("loop " + name.toString()); });
    }
    void TearDown() override {
        sprite->destroy();
        FinG::bitmap->reset();
    }
    FinAnimation& run(bool looped = true, double rate = 10) {
        ctl->add("run", {0, 1, 2, 3}, rate, looped);
        return *(*ctl->_animations)["run"];
    }
    // Only the frame, loop and finish signals: the callbacks are looked at in their own test.
    std::vector<std::string> signals() {
        std::vector<std::string> out;
        for (auto& s : log) {
            if (s.rfind("cb", 0) != 0 && s.rfind("finishCb", 0) != 0) out.push_back(s);
        }
        log.clear();
        return out;
    }
    using Log = std::vector<std::string>;

    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    Ref<FinSprite> sprite;
    Ref<FinAnimationController> ctl;
    Log log;
};

TEST_F(FinAnimations, AdvancesOnlyPastAWholeFrame) {
    FinAnimation& a = run();
    ctl->play("run");
    EXPECT_EQ(signals(), (Log{"frame 0"}));
    ctl->update(0.1);
    EXPECT_EQ(a.curFrame, 0);
    EXPECT_EQ(signals(), Log{});

    ctl->play("run", true);
    (void)signals();
    ctl->update(0.25);
    EXPECT_EQ(a.curFrame, 2);
    EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
    EXPECT_EQ(signals(), (Log{"frame 1", "frame 2"}));
    EXPECT_EQ(sprite->frame.get(), (*sprite->frames->frames)[2].get());

    // Without force and in the same direction a running animation goes on where it is.
    ctl->play("run");
    EXPECT_EQ(a.curFrame, 2);
}

TEST_F(FinAnimations, EndOfAOnceAnimation) {
    FinAnimation& a = run(false);
    ctl->play("run", false, false, 3);
    (void)signals();
    ctl->update(0.15);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.curFrame, 3);
    EXPECT_EQ(signals(), (Log{"frame 3", "finish run"}));
    ctl->update(1.0);
    EXPECT_EQ(signals(), Log{});

    // Reversed, the end is the first position; a frame past the list starts at the far end.
    ctl->play("run", true, true, 10);
    EXPECT_EQ(a.curFrame, 0);
    EXPECT_TRUE(a.finished == false);
}

TEST_F(FinAnimations, LoopsFromTheLoopPointAndBackwards) {
    FinAnimation& a = run();
    a.loopPoint = 2;
    ctl->play("run");
    (void)signals();
    for (int i = 0; i < 5; ++i) ctl->update(0.11);
    EXPECT_EQ(signals(), (Log{"frame 1", "frame 2", "frame 3", "frame 2", "loop run", "frame 3"}));

    a.loopPoint = 0;
    ctl->play("run", true, true);
    EXPECT_EQ(a.curFrame, 3);
    (void)signals();
    for (int i = 0; i < 4; ++i) ctl->update(0.11);
    EXPECT_EQ(signals(), (Log{"frame 2", "frame 1", "frame 0", "frame 3", "loop run"}));
}

TEST_F(FinAnimations, RateZeroEndsAtOnceAndReportsTwice) {
    FinAnimation& a = run(true, 0);
    (*sprite->frames->frames)[0]->duration = 0.05;
    ctl->play("run");
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(signals(), (Log{"frame 0", "finish run", "finish run"}));
    ctl->update(1.0);
    EXPECT_EQ(a.curFrame, 0);
    EXPECT_EQ(signals(), Log{});
}

TEST_F(FinAnimations, DurationDroppingToZeroStopsTheRun) {
    // Frame 0 has a duration of its own; with the rate gone the next frame has none, and the run
    // would take nothing off its timer again.
    (*sprite->frames->frames)[0]->duration = 0.1;
    FinAnimation& a = run();
    ctl->play("run");
    a.set_frameRate(0);
    ctl->update(0.25);
    EXPECT_EQ(a.curFrame, 1);
    EXPECT_TRUE(a.finished);
    EXPECT_TRUE(a.paused);
}

TEST_F(FinAnimations, CallbacksComeBeforeSignals) {
    run(false, 0);
    ctl->play("run");
    EXPECT_EQ(log, (Log{"cb 0/0", "frame 0", "finishCb run", "finish run", "finishCb run", "finish run"}));
}

TEST_F(FinAnimations, FrameIndexWrapsAndAddKeepsValidFrames) {
    EXPECT_EQ(ctl->set_frameIndex(5), 1);
    EXPECT_EQ(sprite->frame.get(), (*sprite->frames->frames)[1].get());
    EXPECT_EQ(ctl->set_frameIndex(-1), -1);
    EXPECT_EQ(sprite->frame.get(), (*sprite->frames->frames)[0].get());

    std::vector<int32_t> asked{0, 1, 7};
    ctl->add("walk", asked, 10);
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 7}));
    EXPECT_EQ(*(*ctl->_animations)["walk"]->frames, (std::vector<int32_t>{0, 1}));
    ctl->add("none", {5, 6});
    EXPECT_FALSE(ctl->_animations->contains("none"));

    // An unknown name changes nothing; null stops and clears the current animation.
    run();
    ctl->play("run");
    ctl->play("nope");
    ASSERT_TRUE(ctl->_curAnim);
    ctl->play(std::nullopt);
    EXPECT_FALSE(ctl->_curAnim);
}

TEST_F(FinAnimations, SwitchingFlipsMarksTheSpriteDirty) {
    ctl->add("a", {0, 1});
    ctl->add("b", {2, 3}, 30, true, true);
    ctl->play("a");
    sprite->dirty = false;
    ctl->play("b");
    EXPECT_TRUE(sprite->dirty);
    EXPECT_TRUE((*ctl->_animations)["a"]->finished);
    EXPECT_TRUE((*ctl->_animations)["a"]->paused);
}

TEST_F(FinAnimations, TimeScalesMultiply) {
    FinAnimation& a = run();
    ScopedAssign<double> global(FinG::animationTimeScale, 0.5);
    ctl->timeScale = 2;
    ctl->play("run");
    ctl->update(0.15);
    EXPECT_EQ(a.curFrame, 1);
    EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
}

// An elapsed time or a time scale given by name can cover any number of frames. One update steps
// through no more than the iteration limit and drops the rest of the time, so the next update
// goes on from a whole frame as usual.
TEST_F(FinAnimations, OneUpdateStepsAtMostTheIterationLimit) {
    struct Case {
        const char* name;
        double elapsed;
        double animationScale;
        double controllerScale;
    };
    // 10 frames a second: 500 s are 5,000 frames.
    const Case cases[] = {
        {"a long elapsed time", 500, 1, 1},
        {"a large animation time scale", 0.5, 1e4, 1},
        {"a large controller time scale", 0.5, 1, 1e4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinAnimation& a = run();
        ctl->play("run", true);
        a.timeScale = c.animationScale;
        ctl->timeScale = c.controllerScale;
        (void)signals();
        ctl->update(c.elapsed);
        const Log seen = signals();
        const auto frames = std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("frame", 0) == 0; });
        EXPECT_EQ(frames, runtime::limits::MaxIterations);
        EXPECT_EQ(a._frameTimer, 0);
        a.timeScale = 1;
        ctl->timeScale = 1;
        const int32_t at = a.curFrame;
        ctl->update(0.15);
        EXPECT_EQ(a.curFrame, (at + 1) % 4);
        EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
    }
}

// A position written by name at either end of the int is past the end of the run it is in: a
// step from it wraps or ends there, as a step from the last position does, and a position set
// through the setter far before the first ends a reversed run as -1 does.
TEST_F(FinAnimations, APositionAtTheIntsEndsStepsAsOnePastTheEnd) {
    struct Case {
        const char* name;
        bool looped, reversed;
        int32_t written;
        bool throughTheSetter;
        int32_t at;
        Log seen;
    };
    const Case cases[] = {
        {"forward, looped, 2^31 - 1", true, false, INT32_MAX, false, 0, {"frame 0", "loop run"}},
        {"forward, once, 2^31 - 1", false, false, INT32_MAX, false, 3, {"frame 3", "finish run"}},
        {"reversed, looped, -2^31", true, true, INT32_MIN, false, 3, {"frame 3", "loop run"}},
        {"reversed, once, -2^31", false, true, INT32_MIN, false, 0, {"frame 0", "finish run"}},
        {"reversed, once, -2^31 through the setter", false, true, INT32_MIN, true, 0, {"frame 0", "finish run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinAnimation& a = run(c.looped);
        ctl->play("run", true, c.reversed, 1);
        (void)signals();
        if (c.throughTheSetter) {
            EXPECT_EQ(a.set_curFrame(c.written), c.written);
        } else {
            a.curFrame = c.written;
            ctl->update(0.11);
        }
        EXPECT_EQ(a.curFrame, c.at);
        EXPECT_EQ(signals(), c.seen);
        EXPECT_EQ(a.finished, !c.looped);
    }
}

// A loop point written outside the frames is taken at the nearest end of the list: a looped run,
// either way, stays on its frames and reports a loop as it wraps.
TEST_F(FinAnimations, ALoopPointOutsideTheFramesKeepsTheRunOnThem) {
    ctl->add("three", {0, 1, 2}, 10, true);
    FinAnimation& a = *(*ctl->_animations)["three"];
    for (const int32_t loopPoint : {3, 5, INT32_MAX, -1, INT32_MIN}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "loop point " << loopPoint << (reversed ? ", reversed" : ", forward"));
            a.loopPoint = loopPoint;
            ctl->play("three", true, reversed);
            (void)signals();
            int32_t lowest = a.curFrame, highest = a.curFrame;
            for (int i = 0; i < 60; ++i) {
                ctl->update(0.11);
                lowest = std::min(lowest, a.curFrame);
                highest = std::max(highest, a.curFrame);
            }
            EXPECT_GE(lowest, 0);
            EXPECT_LE(highest, 2);
            const Log seen = signals();
            EXPECT_NE(std::find(seen.begin(), seen.end(), "loop three"), seen.end());
        }
    }
}

TEST(FinPrerotatedAnimation, AngleTable) {
    FinPrerotatedAnimation p(nullptr, 22.5);
    EXPECT_EQ(p.rotations, 16);
    struct Case {
        double angle;
        int32_t index;
    };
    for (Case c : {Case{0, 0}, {11, 0}, {12, 1}, {190, 8}, {340, 15}, {350, 0}, {-10, 0}, {-20, 15}, {725, 0}}) {
        SCOPED_TRACE(c.angle);
        p.set_angle(c.angle);
        EXPECT_EQ(p.curIndex, c.index);
        EXPECT_EQ(p.angle, c.angle);
    }
    EXPECT_THROW(p.set_angle(std::nan("")), runtime::Exception);
    EXPECT_EQ(p.angle, 725);
    // A step so large that it rounds to no rotation keeps one copy instead of dividing by zero.
    FinPrerotatedAnimation wide(nullptr, 1000);
    wide.set_angle(200);
    EXPECT_EQ(wide.curIndex, 0);
}

}  // namespace
