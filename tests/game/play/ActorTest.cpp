// Actors, the player's control and shots on a flat floor: standing, walking, jumping with its
// grace and cooldown, dying off screen, aiming, charging and firing, and a shot's own flight,
// which passes through actors and ends at the screen's sides and bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Eventually.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/math/FinPoint.h"
#include "finch/sound/FinSound.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "game/GameOnStage.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/Material.h"
#include "kite/shape/Shape.h"
#include "kite/space/Space.h"
#include "source/Main.h"
#include "source/play/Actor.h"
#include "source/play/Bullet.h"
#include "source/play/Player.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using play::Actor;
using play::Bullet;
using play::PlayState;
using testsupport::GameOnStage;

// The floor's top; an actor made at y = 441 has its feet (y + 59) on it.
constexpr double kFloor = 500;

class ActorTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(onFloor("b", R"({"spawn":[{"x":200,"y":441},{"x":400,"y":441}]})", kFloor, 7), nullptr);
        ASSERT_GE(state->actors.size(), 2u);
        player = dynamic_cast<play::Player*>(state->actors[0].get());
        ASSERT_NE(player, nullptr);
        other = state->actors[1].get();
    }

    double bodyY(const Actor& actor) const { return actor.body->get_position()->get_y(); }
    double bodyX(const Actor& actor) const { return actor.body->get_position()->get_x(); }
    double velocityY(const Actor& actor) const { return actor.body->get_velocity()->get_y(); }
    std::vector<Bullet*> flying() const {
        std::vector<Bullet*> out;
        for (auto& member : *state->bulletGroup->members) {
            if (member && member->exists && member->alive) out.push_back(dynamic_cast<Bullet*>(member.get()));
        }
        return out;
    }

    play::Player* player = nullptr;
    Actor* other = nullptr;
};

TEST_F(ActorTest, ARestingActorStaysGroundedAndStillJumpsAfterFallingAsleep) {
    const double rest = bodyY(*player);
    EXPECT_NEAR(rest, kFloor - 59, 1.0);
    for (int i = 0; i < 600; ++i) {
        stage.game.frames(1);
        ASSERT_LT(player->offGroundTimer, Actor::kGroundGrace) << "step " << i;
    }
    stage.game.frames(600);
    EXPECT_LT(player->offGroundTimer, Actor::kGroundGrace) << "still grounded after ten more seconds";
    player->jump = true;
    stage.game.frames(1);
    EXPECT_DOUBLE_EQ(velocityY(*player), -Actor::kJumpSpeed);
    EXPECT_DOUBLE_EQ(player->jumpCooldown, Actor::kJumpCooldown);
    EXPECT_FALSE(player->jump);
    stage.game.frames(5);
    EXPECT_LT(bodyY(*player), rest - 5);
}

TEST_F(ActorTest, WalkingASecondCoversAHundredPixelsAndJumpsPeakAtAThird) {
    const double start = bodyX(*player);
    for (int i = 0; i < 60; ++i) {
        player->moveRight = true;
        stage.game.frames(1);
    }
    EXPECT_NEAR(bodyX(*player) - start, 100, 3);
    EXPECT_EQ(player->footShape->get_material()->get_dynamicFriction(), 0) << "the foot glides while walking";
    stage.game.frames(1);
    EXPECT_EQ(player->footShape->get_material()->get_dynamicFriction(), 1);
    EXPECT_EQ(player->footShape->get_material()->get_staticFriction(), 2);
    EXPECT_DOUBLE_EQ(player->body->get_velocity()->get_x(), 0);

    // Both requests: left wins.
    const double before = bodyX(*player);
    for (int i = 0; i < 10; ++i) {
        player->moveLeft = player->moveRight = true;
        stage.game.frames(1);
    }
    EXPECT_LT(bodyX(*player), before - 10);

    stage.game.frames(30);
    const double rest = bodyY(*player);
    player->jump = true;
    double top = rest;
    for (int i = 0; i < 60; ++i) {
        stage.game.frames(1);
        top = std::min(top, bodyY(*player));
    }
    // v²/2g is 33.3 px; the engine's stepping (velocity first, then position) peaks a step's
    // worth of height lower.
    EXPECT_NEAR(rest - top, 200.0 * 200.0 / (2 * 600), 2.5);
}

TEST_F(ActorTest, AJumpNeedsGroundWithinTheGraceAndNoCooldown) {
    struct Case {
        int airborneSteps;
        bool jumps;
    };
    // 0.1 s of grace is six steps of 1/60 s.
    const Case cases[] = {{1, true}, {4, true}, {8, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airborneSteps);
        stage.flatFloor(kFloor);
        player->body->get_position()->setxy(200, kFloor - 59);
        player->body->get_velocity()->setxy(0, 0);
        stage.game.frames(20);
        ASSERT_LT(player->offGroundTimer, Actor::kGroundGrace);
        stage.removeFloor();
        stage.game.frames(c.airborneSteps);
        player->jump = true;
        stage.game.frames(1);
        EXPECT_EQ(velocityY(*player) == -Actor::kJumpSpeed, c.jumps) << velocityY(*player);
        EXPECT_FALSE(player->jump) << "a request is used up either way";
        player->jumpCooldown = 0;
    }

    // A second request right after a jump, still within the grace, meets the cooldown.
    stage.flatFloor(kFloor);
    player->body->get_position()->setxy(200, kFloor - 59);
    player->body->get_velocity()->setxy(0, 0);
    stage.game.frames(30);
    player->jump = true;
    stage.game.frames(1);
    ASSERT_DOUBLE_EQ(velocityY(*player), -Actor::kJumpSpeed);
    player->jump = true;
    stage.game.frames(1);
    EXPECT_GT(velocityY(*player), -Actor::kJumpSpeed + 1);
    EXPECT_NEAR(player->jumpCooldown, Actor::kJumpCooldown - 1.0 / 60, 1e-9);
}

TEST_F(ActorTest, RequestsWaitForTheActorsTurn) {
    ASSERT_FALSE(other->myTurn);
    other->moveRight = true;
    other->jump = true;
    const double x = bodyX(*other);
    stage.game.frames(10);
    EXPECT_TRUE(other->moveRight && other->jump) << "not consumed outside the turn";
    EXPECT_NEAR(bodyX(*other), x, 0.5);
}

TEST(ActorSlap, TheSlapGrowsFromSevenThousandToFullAtFifteen) {
    struct Case {
        double impulse;
        std::optional<double> volume;
    };
    const Case cases[] = {{0, std::nullopt},   {7000, std::nullopt}, {7400, 0.05}, {11000, 0.5},
                          {15000, 1.0},        {40000, 1.0},         {std::nan(""), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        const auto volume = Actor::slapVolume(c.impulse);
        ASSERT_EQ(volume.has_value(), c.volume.has_value());
        if (volume) {
            EXPECT_DOUBLE_EQ(*volume, *c.volume);
        }
    }
}

TEST_F(ActorTest, LeavingTheViewOnAnySideKills) {
    struct Case {
        const char* side;
        double x, y;
    };
    // The shaft's picture is 41 x 59 at most; these places leave none of it in the view.
    const Case cases[] = {{"top", 300, -200}, {"left", -200, 300}, {"right", 1400, 300}, {"bottom", 300, 900}};
    std::vector<runtime::Ref<Actor>> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        auto actor = runtime::make<Actor>(c.x, c.y);
        state->add(actor);
        made.push_back(actor);
        stage.game.frames(1);
        EXPECT_FALSE(actor->alive);
        EXPECT_EQ(actor->body->get_space(), nullptr) << "out of the physics world";
    }
    auto seen = runtime::make<Actor>(300, 300);
    state->add(seen);
    stage.game.frames(1);
    EXPECT_TRUE(seen->alive);
}

TEST_F(ActorTest, HurtKillsAtZeroAndKeepsCounting) {
    other->hurt(1);
    EXPECT_DOUBLE_EQ(other->health, 2);
    EXPECT_TRUE(other->alive);
    other->hurt(2);
    EXPECT_FALSE(other->alive);
    other->hurt(1);
    EXPECT_DOUBLE_EQ(other->health, -1);
    EXPECT_EQ(other->body->get_space(), nullptr);
}

TEST_F(ActorTest, TheAimTurnsAtNinetyDegreesASecondAndMirrorsWithTheFacing) {
    stage.game.keyDown(FinKey::UP);
    stage.game.frames(120);
    stage.game.keyUp(FinKey::UP);
    stage.game.frames(1);
    EXPECT_DOUBLE_EQ(player->aimHeight, -90) << "clamped, not -180";
    EXPECT_DOUBLE_EQ(player->aimAngle, -90);

    player->aimHeight = -45;
    stage.game.keyDown(FinKey::LEFT);
    stage.game.frames(1);
    EXPECT_FALSE(player->facingRight);
    EXPECT_DOUBLE_EQ(player->aimAngle, 225);
    stage.game.keyUp(FinKey::LEFT);
    stage.game.keyDown(FinKey::RIGHT);
    stage.game.frames(1);
    EXPECT_TRUE(player->facingRight);
    EXPECT_DOUBLE_EQ(player->aimAngle, -45);
    stage.game.keyUp(FinKey::RIGHT);
    stage.game.frames(1);
}

TEST_F(ActorTest, ATapFiresAtOneStepsPowerAndEndsTheTurn) {
    stage.game.keyDown(FinKey::X);
    stage.game.frames(1);
    const double step = FinG::elapsed;
    EXPECT_TRUE(player->chargingShot);
    EXPECT_DOUBLE_EQ(player->shootPower, step);
    EXPECT_NE(player->chargeSound, nullptr);
    stage.game.keyUp(FinKey::X);
    stage.game.frames(1);
    const auto shots = flying();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->velocity->x, 500 * step, 1e-9) << "aim 0, so the whole speed is sideways";
    EXPECT_FALSE(player->myTurn);
    EXPECT_TRUE(state->awaitingNextTurn);
    EXPECT_FALSE(player->chargingShot);
    EXPECT_EQ(player->shootPower, 0);
    EXPECT_EQ(player->chargeSound, nullptr) << "the stopped sound is let go";

    // Holding three seconds charges no further than one. The charge sound (1.45 s) has ended by
    // then and is let go, so the release stops nothing that the pool handed out since.
    player->set_myTurn(true);
    stage.game.keyDown(FinKey::X);
    stage.game.frames(1);
    runtime::Ref<finch::sound::FinSound> charge = player->chargeSound;
    ASSERT_NE(charge, nullptr);
    stage.game.frames(179);
    EXPECT_DOUBLE_EQ(player->shootPower, 1);
    // The game's clock is stepped, but the mixer plays in real time: when the frames ran faster
    // than the sound, hold on until it has really ended.
    testsupport::eventually([&] { return player->chargeSound == nullptr; }, [&] { stage.game.frames(1); });
    EXPECT_DOUBLE_EQ(player->shootPower, 1);
    EXPECT_EQ(player->chargeSound, nullptr);
    auto reused = FinG::sound->play(runtime::Value("assets/sounds/charge.wav"), 0.5);
    stage.game.keyUp(FinKey::X);
    stage.game.frames(1);
    EXPECT_EQ(flying().size(), 1u);
    EXPECT_NE(reused->_channel, nullptr) << "the release left the other sound playing";
}

TEST_F(ActorTest, AShotFollowsTheFrameworkMotionAndPassesThroughActors) {
    player->aimAngle = 0;
    player->shootPower = 1;
    player->shoot();
    auto shots = flying();
    ASSERT_EQ(shots.size(), 1u);
    Bullet& shot = *shots[0];
    const double x0 = player->get_x() + player->get_width() * 0.5;
    const double y0 = player->get_y();
    EXPECT_DOUBLE_EQ(shot.x, x0);
    EXPECT_DOUBLE_EQ(shot.y, y0);
    double t = 0;
    bool passedOther = false;
    for (int i = 0; i < 25 && shot.alive; ++i) {
        stage.game.frames(1);
        t += FinG::elapsed;
        ASSERT_TRUE(shot.alive) << "step " << i;
        EXPECT_NEAR(shot.x, x0 + 500 * t, 1e-6);
        EXPECT_NEAR(shot.y, y0 + 150 * t * t, 1e-6);
        EXPECT_NEAR(shot.velocity->y, 300 * t, 1e-6);
        EXPECT_NEAR(shot.angle, std::atan2(300 * t, 500) * 180 / M_PI, 1e-9);
        const double cx = shot.x + 8;
        if (cx > other->get_x() + 12 && cx < other->get_x() + 29 && shot.y + 8 > other->get_y()) passedOther = true;
    }
    EXPECT_TRUE(passedOther) << "the shot crossed the other actor's box alive";
}

TEST_F(ActorTest, AShotDiesOnlyWhenWhollyPastTheLeftRightOrBottom) {
    struct Case {
        double x, y;
        bool survives;
    };
    const Case cases[] = {{-16, 100, true},           {-17, 100, false},
                          {Main::WIDTH, 100, true},   {Main::WIDTH + 1, 100, false},
                          {600, Main::HEIGHT, true},  {600, Main::HEIGHT + 1, false},
                          {600, -400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto shot = runtime::cast<Bullet>(state->bulletGroup->recycle(
            &Bullet::classInfo(), [] { return runtime::Ref<finch::FinBasic>(runtime::make<Bullet>()); }));
        shot->reset(c.x, c.y);
        shot->fire(0, 0);
        shot->acceleration->set(0, 0);
        stage.game.frames(1);
        EXPECT_EQ(shot->alive, c.survives);
        shot->kill();
    }
}

TEST_F(ActorTest, AFlyingShotHoldsTheTurnCountdown) {
    player->aimAngle = -90;
    player->shootPower = 1;
    player->shoot();
    state->queueNextTurn();
    auto shots = flying();
    ASSERT_EQ(shots.size(), 1u);
    int steps = 0;
    while (shots[0]->alive && steps < 600) {
        stage.game.frames(1);
        ++steps;
        if (shots[0]->alive) {
            ASSERT_DOUBLE_EQ(state->nextTurnTimer, 1.0) << "step " << steps;
        }
    }
    ASSERT_FALSE(shots[0]->alive);
    EXPECT_GT(steps, 60) << "up and down takes over a second and a half";
    // The count began in the step in which the shot went, after it had gone.
    double counted = FinG::elapsed;
    EXPECT_DOUBLE_EQ(state->nextTurnTimer, 1.0 - counted);
    while (state->actorIndex == 0 && counted < 2) {
        ASSERT_LE(counted, 1.0);
        stage.game.frames(1);
        counted += FinG::elapsed;
    }
    EXPECT_EQ(state->actorIndex, 1);
    EXPECT_GT(counted, 1.0);
}

}  // namespace
