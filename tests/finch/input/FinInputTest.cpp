#include <gtest/gtest.h>

#include <vector>

#include "finch/input/FinInput.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::input::FinInput;
using S = finch::input::FinInputState;

TEST(FinInputTest, PressAndReleaseFollowTheTransitionTable) {
    struct Case {
        int32_t before, afterPress, afterRelease;
    };
    const Case cases[] = {{S::JUST_RELEASED, S::JUST_PRESSED, S::RELEASED},
                          {S::RELEASED, S::JUST_PRESSED, S::RELEASED},
                          {S::PRESSED, S::PRESSED, S::JUST_RELEASED},
                          {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        FinInput input(runtime::Value(7));
        input.current = c.before;
        input.press();
        EXPECT_EQ(input.current, c.afterPress);
        EXPECT_EQ(input.last, c.before);
        input.current = c.before;
        input.release();
        EXPECT_EQ(input.current, c.afterRelease);
        EXPECT_EQ(input.last, c.before);
    }
}

TEST(FinInputTest, AJustStateLastsExactlyOneUpdateStep) {
    FinInput input(runtime::Value(65));
    EXPECT_TRUE(input.hasState(S::RELEASED));
    EXPECT_FALSE(input.get_pressed() || input.get_justPressed() || input.get_justReleased());

    input.press();
    input.update();
    EXPECT_TRUE(input.get_justPressed());
    EXPECT_TRUE(input.get_pressed());
    input.update();
    EXPECT_EQ(input.current, S::PRESSED);
    EXPECT_FALSE(input.get_justPressed());
    input.press();  // auto-repeat while held: no second just-pressed
    input.update();
    EXPECT_EQ(input.current, S::PRESSED);

    input.release();
    input.update();
    EXPECT_TRUE(input.get_justReleased());
    EXPECT_TRUE(input.hasState(S::RELEASED));
    input.update();
    EXPECT_EQ(input.current, S::RELEASED);
    EXPECT_EQ(input.last, S::RELEASED);
}

TEST(FinInputTest, DownAndUpBeforeAStepShowOnlyTheRelease) {
    FinInput input(runtime::Value(1));
    input.press();
    input.release();
    EXPECT_EQ(input.current, S::JUST_RELEASED);
    EXPECT_EQ(input.last, S::JUST_PRESSED);
    input.update();
    EXPECT_EQ(input.current, S::JUST_RELEASED);
    EXPECT_EQ(input.last, S::JUST_RELEASED);
    input.update();
    EXPECT_EQ(input.current, S::RELEASED);

    // Two downs before one step: the press is never seen as just pressed.
    input.press();
    input.press();
    EXPECT_EQ(input.current, S::PRESSED);
}

// Device reports and updates in order: 'd' down, 'u' up as a device reports it, 'r' release and
// 'x' reset as the managers' resets call them, '.' an update step, which records the state seen.
TEST(FinInputTest, AnUpReportBeforeThePressWasSeenWaitsOneStep) {
    struct Case {
        const char* what;
        const char* events;
        std::vector<int32_t> seen;
    };
    const Case cases[] = {
        {"a tap between two steps: pressed, then released", "du...", {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"an up after the press was seen is at once", "d.u..", {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"down again before the held release: held", "du.d..", {S::JUST_PRESSED, S::PRESSED, S::PRESSED}},
        {"down, up, down in one step: one press, held", "dud..", {S::JUST_PRESSED, S::PRESSED}},
        {"two taps in one step: one tap", "dudu...", {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"a reset's release drops the held one", "du.r..", {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"a reset before the step: the tap is gone", "dur..", {S::JUST_RELEASED, S::RELEASED}},
        {"reset clears the held release", "dux.d..", {S::RELEASED, S::JUST_PRESSED, S::PRESSED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FinInput input(runtime::Value(3));
        std::vector<int32_t> seen;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'd': input.press(); break;
                case 'u': input.releaseWhenSeen(); break;
                case 'r': input.release(); break;
                case 'x': input.reset(); break;
                default:
                    input.update();
                    seen.push_back(input.current);
            }
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(FinInputTest, HasStateAndResetOverEveryState) {
    const int32_t states[] = {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED};
    const bool expected[4][4] = {{true, true, false, false},
                                 {false, true, false, false},
                                 {false, false, true, false},
                                 {false, false, true, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(states[i]);
        FinInput input(runtime::Value(0));
        input.current = states[i];
        for (int j = 0; j < 4; ++j) EXPECT_EQ(input.hasState(states[j]), expected[i][j]) << states[j];
        EXPECT_FALSE(input.hasState(5));
        EXPECT_FALSE(input.hasState(-2));
        input.reset();
        input.update();
        EXPECT_EQ(input.current, S::RELEASED);
        EXPECT_EQ(input.last, S::RELEASED);
    }
}

TEST(FinInputTest, ByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.input.FinInput");
    ASSERT_NE(info, nullptr);
    const runtime::Value args[] = {runtime::Value(12)};
    runtime::Value input(info->create(args));
    EXPECT_EQ(input.fieldNames(),
              (std::vector<std::string>{"ID", "justReleased", "pressed", "justPressed", "current", "last"}));
    EXPECT_EQ(input.field("ID").toInt32(), 12);
    input.field("press").call();
    EXPECT_TRUE(input.field("justPressed").toBool());
    EXPECT_EQ(input.field("current").toInt32(), S::JUST_PRESSED);
    const runtime::Value state[] = {runtime::Value(S::PRESSED)};
    EXPECT_TRUE(input.field("hasState").call(state).toBool());
}

}  // namespace
