// The bars over the actors of a running stage, read back from the GL frame: green over the
// player, blue over the computer, a black two-pixel border round a see-through empty part, and a
// shown value that drains at one point per second, drawn a step behind the actor's health.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "finch/FinG.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "game/GameOnStage.h"
#include "source/play/Actor.h"
#include "source/play/ActorHealthBar.h"
#include "source/play/PlayState.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

namespace {

using finch::FinG;
using play::Actor;
using play::ActorHealthBar;
using play::PlayState;
using testsupport::GameHarness;
using testsupport::GameOnStage;

class HealthBarTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(onFloor("b", R"({"spawn":[{"x":300,"y":441},{"x":700,"y":441}]})", 500, GameHarness::kSeed, 20), nullptr);
        ASSERT_EQ(state->healthBarGroup->length, 2);
    }

    ActorHealthBar& barOf(const Actor& actor) {
        for (const auto& member : *state->healthBarGroup->members) {
            auto* bar = dynamic_cast<ActorHealthBar*>(member.get());
            if (bar && bar->actor.get() == &actor) return *bar;
        }
        ADD_FAILURE() << "no bar";
        return *dynamic_cast<ActorHealthBar*>((*state->healthBarGroup->members)[0].get());
    }

    // The screen pixel whose centre lies (dx, dy) into the bar drawn at the bar's position.
    uint32_t shown(const ActorHealthBar& bar, double dx, double dy) const {
        return stage.game.pixel(static_cast<int32_t>(std::floor(bar.x + dx)), static_cast<int32_t>(std::floor(bar.y + dy)));
    }
    // Pixels of that colour along the bar's middle row.
    int filled(const ActorHealthBar& bar, uint32_t colour) const {
        int count = 0;
        for (int dx = 0; dx < ActorHealthBar::kWidth; ++dx) count += shown(bar, dx + 0.5, 4) == colour;
        return count;
    }
    // The columns a bar of 64 fills for a value of that fraction of its range: whole hundredths.
    static int fillFor(double fraction) {
        const double step = ActorHealthBar::kWidth / 100.0;
        return static_cast<int>(std::floor(static_cast<int>(ActorHealthBar::kWidth * fraction / step) * step + 0.5));
    }

};

TEST_F(HealthBarTest, EachSideHasItsColourOverABlackBorderAndTheBarFollowsItsActor) {
    struct Case {
        const char* who;
        Actor* actor;
        uint32_t fill;
    };
    const Case cases[] = {{"player", state->actors[0].get(), ActorHealthBar::kPlayerColour},
                          {"computer", state->actors[1].get(), ActorHealthBar::kComputerColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ActorHealthBar& bar = barOf(*c.actor);
        EXPECT_EQ(c.actor->getTeam() == 1, c.fill == ActorHealthBar::kComputerColour);
        EXPECT_DOUBLE_EQ(bar.x, c.actor->get_x() - 32 + c.actor->get_width() * 0.5);
        EXPECT_DOUBLE_EQ(bar.y, c.actor->get_y() - 24);
        EXPECT_EQ(bar.max, 3);
        EXPECT_EQ(shown(bar, 32, 4), c.fill);
        EXPECT_EQ(shown(bar, 3, 3), c.fill);
        for (const auto& [dx, dy] : {std::pair{1.0, 4.0}, {32.0, 1.0}, {32.0, 7.0}, {62.5, 4.0}})
            EXPECT_EQ(shown(bar, dx, dy), ActorHealthBar::kBorderColour) << dx << "," << dy;
        EXPECT_EQ(filled(bar, c.fill), 60) << "all but the border";
    }
    // A dead actor's bar is hidden from its next step on, where the actor was last.
    Actor& computer = *state->actors[1];
    ActorHealthBar& bar = barOf(computer);
    const double x = bar.x, y = bar.y;
    computer.hurt(3);
    stage.game.frames(2);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.x, x);
    EXPECT_EQ(bar.y, y);
    EXPECT_EQ(filled(bar, ActorHealthBar::kComputerColour), 0);
}

TEST_F(HealthBarTest, AHitDrainsAPointASecondAndTheBarShowsTheStepBefore) {
    Actor& player = *state->actors[0];
    ActorHealthBar& bar = barOf(player);
    ASSERT_EQ(bar.displayValue, 3);
    player.hurt(1);
    double drained = 0;
    double before = bar.displayValue;
    int steps = 0;
    while (bar.displayValue > 2 && steps < 70) {
        stage.game.frames(1);
        ++steps;
        drained += FinG::elapsed;
        SCOPED_TRACE(steps);
        ASSERT_EQ(bar.value, before) << "drawn with the value of the step before";
        ASSERT_NEAR(bar.displayValue, std::max(2.0, 3 - drained), 1e-9);
        // Read back as it drains: the fill's length follows the value drawn.
        if (steps % 15 == 0) {
            EXPECT_NEAR(filled(bar, ActorHealthBar::kPlayerColour), fillFor(bar.value / 3) - 2, 1);
        }
        before = bar.displayValue;
    }
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 61);
    EXPECT_EQ(bar.displayValue, 2);
    stage.game.frames(1);
    EXPECT_EQ(bar.value, 2);
    EXPECT_NEAR(filled(bar, ActorHealthBar::kPlayerColour), fillFor(2.0 / 3) - 2, 1);
    EXPECT_EQ(filled(barOf(*state->actors[1]), ActorHealthBar::kComputerColour), 60) << "the other bar stays full";

    // Healed, it rises at the same rate; the range stays the health the actor started with.
    player.health = 2.5;
    stage.game.frames(15);
    EXPECT_NEAR(bar.displayValue, 2.25, 1e-9);
    stage.game.frames(30);
    EXPECT_EQ(bar.displayValue, 2.5);
    EXPECT_EQ(bar.max, 3);
}

// An actor whose making fails after its bar joined the group (the group's added-member signal,
// written by name, spent): the bar is left with no actor, and its update is the runtime's null
// error each time instead of reading where the actor was.
TEST_F(HealthBarTest, ABarOutlivingTheActorThatFailedToMakeItHasNothingToShow) {
    auto spent = runtime::make<finch::util::_FinSignal::FinSignal1>();
    spent->destroy();
    state->healthBarGroup->_memberAdded = spent;
    EXPECT_THROW(runtime::make<Actor>(400, 300), runtime::Exception);
    ASSERT_EQ(state->healthBarGroup->length, 3);
    auto* bar = dynamic_cast<ActorHealthBar*>((*state->healthBarGroup->members)[2].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actor.get(), nullptr);
    for (int n = 0; n < 2; ++n) {
        try {
            bar->update(0.1);
            ADD_FAILURE() << "updated with no actor";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.toString(), "Null Object Reference");
        }
    }
    EXPECT_EQ(barOf(*state->actors[0]).actor.get(), state->actors[0].get()) << "the bars of the actors made still follow them";
}

}  // namespace
