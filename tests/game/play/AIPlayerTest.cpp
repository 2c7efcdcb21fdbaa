// The computer opponent: its simulated flight against the closed form, its turns on map a checked
// notice by notice against a model of the search (the generator's draws worked out by hand, the
// clear-line rays cast by the test), the choice of target, the walk's ends, the charge, the
// saturating power search and its charge sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Eventually.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinRandom.h"
#include "finch/sound/FinSound.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "game/GameOnStage.h"
#include "game/PlayStageFixture.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "runtime/Function.h"
#include "runtime/Value.h"
#include "source/play/AIPlayer.h"
#include "source/play/Actor.h"
#include "source/play/Bullet.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"

// Named, not anonymous: the test sources are compiled in batches, beside the actor tests' helpers.
namespace aiplayer_test {

using finch::FinG;
using play::Actor;
using play::AIPlayer;
using play::PlayState;
using runtime::formatFloat;
using testsupport::GameOnStage;
using testsupport::PlayStageFixture;

constexpr double kStep = 1.0 / 60;
constexpr double kFloor = 500;

// The framework's notices, as the log hands them to its listeners.
class NoticeLog {
public:
    NoticeLog() {
        listener_ = [this](runtime::Value data, runtime::Value) { lines.push_back(data.toString()); };
        finch::system::debug::log::LogStyle::NOTICE->onLog->add(listener_);
    }
    ~NoticeLog() { finch::system::debug::log::LogStyle::NOTICE->onLog->remove(listener_); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    std::vector<std::string> lines;

private:
    runtime::Function<void(runtime::Value, runtime::Value)> listener_;
};

// The framework generator worked out by hand: one Park-Miller step per draw.
struct Draws {
    double state;
    double next(double min, double max) {
        state = std::fmod(state * 48271.0, 2147483647.0);
        return state / 2147483647.0 * (max - min) + min;
    }
};

double distance(double ax, double ay, double bx, double by) {
    return std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
}

// What the opponent's shoot phase must log and choose, from the generator's state before it ran:
// the clear-line rays are cast here, the flights come from `simShot` (checked against the closed
// form below) and the judgement is the table's.
struct Search {
    std::vector<std::string> notices;
    double angle = 0;
    double power = 0;
    double aim = 0;
    double targetPower = 0;
};

Search modelSearch(const AIPlayer& ai, double generatorState) {
    Search out;
    Draws draws{generatorState};
    const double x = ai.get_x();
    const double y = ai.get_y();
    const double tx = ai.target->get_x();
    const double ty = ai.target->get_y();
    const bool leftward = x > tx;
    const double from = leftward ? 180 : -70;
    const double to = leftward ? 250 : 0;
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(play::collision::GROUND, play::collision::GROUND);
    for (int tries = 0; tries < 3; ++tries) {
        out.angle = draws.next(from, to);
        const double a = out.angle * std::numbers::pi / 180;
        auto ray = runtime::make<kite::geom::Ray>(kite::geom::Vec2::get(x, y, true).get(),
                                                  kite::geom::Vec2::get(std::cos(a), std::sin(a), true).get());
        auto hit = finch::addons::kite::FinKiteSpace::space->rayCast(ray.get(), false, filter.get());
        const bool clear = !hit || hit->get_distance() > 100;
        if (hit) hit->dispose();
        if (clear) break;
    }
    out.notices.push_back("Shoot test angle = " + formatFloat(out.angle));
    const double targetDistance = distance(x, y, tx, ty);
    out.notices.push_back("Shoot target distance = " + formatFloat(targetDistance));
    out.power = 0.5;
    for (int n = 1; n <= 3; ++n) {
        out.notices.push_back("Shoot test attempt " + std::to_string(n));
        play::SimShotResult r = ai.simShot(out.angle, out.power);
        const double ex = r.endPosition->get_x();
        const double ey = r.endPosition->get_y();
        out.notices.push_back(" - power: " + formatFloat(out.power));
        out.notices.push_back(" - sim result: { endPosition: { x: " + formatFloat(ex) + " y: " + formatFloat(ey) +
                              " }, hitTerrain: " + (r.hitTerrain ? "true" : "false") +
                              ", xAtLastTargetY: " + formatFloat(r.xAtLastTargetY) +
                              ", yVelocityAtEnd: " + formatFloat(r.yVelocityAtEnd) + " }");
        int adjust = -1;
        if (r.hitTerrain && r.yVelocityAtEnd > 0) {
            const double e = distance(x, y, ex, ey);
            adjust = e < targetDistance || e < 80 ? 1 : -1;
            out.notices.push_back(" - hit ground");
            out.notices.push_back(" - distance: " + formatFloat(e));
        } else if (r.hitTerrain) {
            out.notices.push_back(" - hit ceiling");
        } else {
            const double e = distance(x, y, r.xAtLastTargetY < 0 ? ex : r.xAtLastTargetY, ty);
            adjust = e < targetDistance ? 1 : -1;
            out.notices.push_back(" - off map");
            out.notices.push_back(" - distance: " + formatFloat(e));
        }
        out.notices.push_back(" - adjust: " + std::to_string(adjust));
        if ((adjust == 1 && out.power == 1) || (adjust == -1 && out.power == 0)) break;
        out.power = std::clamp(out.power + adjust / (2.0 * n), 0.0, 1.0);
        out.notices.push_back(" - power: " + formatFloat(out.power));
    }
    out.aim = out.angle + draws.next(-5, 5);
    out.targetPower = std::clamp(out.power + draws.next(-0.1, 0.1), 0.0, 1.0);
    return out;
}

int shotsInFlight(const PlayState& state) {
    int count = 0;
    for (auto& member : *state.bulletGroup->members) {
        if (member && member->exists && member->alive) ++count;
    }
    return count;
}

void clearShots(PlayState& state) {
    for (auto& member : *state.bulletGroup->members) {
        if (member && member->exists) member->kill();
    }
}

// A stage of two actors on a flat floor, far enough apart that a walk to the player takes longer
// than the walk's limit; the opponent's phases are called directly or run by frames.
class AIPlayerTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        game.readBack(false);
        ASSERT_NE(onFloor("b", R"({"spawn":[{"x":150,"y":441},{"x":1100,"y":441}]})", kFloor, 7), nullptr);
        ASSERT_EQ(state->actors.size(), 2u);
        player = state->actors[0].get();
        ai = dynamic_cast<AIPlayer*>(state->actors[1].get());
        ASSERT_NE(ai, nullptr);
    }

    // The turn goes to the opponent as the play state hands it over.
    void giveTurnToAI() {
        state->currentActor->set_myTurn(false);
        state->awaitingNextTurn = false;
        state->currentActor = state->actors[1];
        state->actorIndex = 1;
        ai->set_myTurn(true);
    }

    // Moves an actor's shaft (what x and y read) without a frame.
    static void place(Actor& actor, double x, double y) { actor.sprShaft->setPosition(x, y); }

    Actor* player = nullptr;
    AIPlayer* ai = nullptr;
};

TEST_F(AIPlayerTest, SimShotIsItsOwnStepwiseFlightInClosedForm) {
    struct Case {
        const char* name;
        double angle;
        double power;
        double targetDy;  // the target's y against the opponent's
        bool floor;
        bool overTheTop;
    };
    const Case cases[] = {
        {"out through the right", -30, 0.9, -60, false, false},
        {"straight up past the top and back down", -90, 1, 0, false, true},
        {"out through the left", 200, 0.7, 40, false, false},
        {"never nearer a target far above", 30, 0.3, -400, false, false},
        {"no power drops straight down", 0, 0, 150, false, false},
        {"onto the floor", 40, 0.6, 10, true, false},
    };
    place(*ai, 600, 300);
    ai->target = state->actors[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.floor) {
            stage.flatFloor(kFloor);
        } else {
            stage.removeFloor();
        }
        place(*player, 200, 300 + c.targetDy);
        const double x0 = ai->get_x() + ai->get_width() * 0.5;
        const double y0 = ai->get_y();
        const double ty = player->get_y();
        const double a = c.angle * std::numbers::pi / 180;
        const double vx = 500 * c.power * std::cos(a);
        const double vy = 500 * c.power * std::sin(a);
        auto at = [&](int k) {
            return std::pair{x0 + vx * 0.1 * k, y0 + 0.1 * (vy * k + 30.0 * k * (k - 1) / 2)};
        };
        int steps = 0;
        double lastCloser = -1;
        double highest = y0;
        for (int k = 1;; ++k) {
            const auto [x, y] = at(k);
            highest = std::min(highest, y);
            if (k >= 2 && std::abs(ty - y) < std::abs(ty - at(k - 1).second)) lastCloser = x;
            steps = k;
            if (c.floor && y + 8 > kFloor) break;
            if (!(x > 0 && x < FinG::width && y < FinG::height)) break;
            ASSERT_LT(k, 1000);
        }
        play::SimShotResult r = ai->simShot(c.angle, c.power);
        EXPECT_NEAR(r.endPosition->get_x(), at(steps).first, 1e-6);
        EXPECT_NEAR(r.endPosition->get_y(), at(steps).second, 1e-6);
        EXPECT_EQ(r.hitTerrain, c.floor);
        EXPECT_NEAR(r.xAtLastTargetY, lastCloser, 1e-6);
        EXPECT_DOUBLE_EQ(r.yVelocityAtEnd, vy + 30.0 * steps);
        EXPECT_EQ(highest < 0, c.overTheTop);
    }
}

TEST_F(AIPlayerTest, PlanTakesTheNearestActorOffTheComputersSideAndTiesKeepTheEarlier) {
    // A third actor that is not the computer's, after the opponent in the list.
    auto extra = runtime::make<Actor>(0.0, 0.0);
    state->actors.push_back(extra);
    auto other = runtime::make<AIPlayer>(0.0, 0.0);
    state->actors.push_back(other);
    struct Case {
        const char* name;
        double extraX;
        bool extraAlive;
        const Actor* expected;
        double goal;
    };
    // The opponent stands at x 600; the player at 450 (150 away), a computer actor at 590.
    const Case cases[] = {
        {"tie keeps the earlier entry", 750, true, player, 450 + 200},
        {"nearer one wins", 700, true, extra.get(), 700 - 200},
        {"the dead are skipped", 610, false, player, 450 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(*ai, 600, 300);
        place(*player, 450, 300);
        place(*extra, c.extraX, 300);
        place(*other, 590, 300);
        extra->alive = c.extraAlive;
        giveTurnToAI();
        ai->planPhase(kStep);
        EXPECT_EQ(ai->target.get(), c.expected);
        EXPECT_DOUBLE_EQ(ai->moveXTarget, c.goal);
        EXPECT_TRUE(ai->turnPhase == &AIPlayer::movePhase);
    }
    extra->alive = true;
    extra->kill();
    other->kill();
    state->actors.resize(2);
}

TEST_F(AIPlayerTest, WithNoOneToAttackTheTurnGoesBackOnTheFirstFrame) {
    NoticeLog log;
    player->kill();
    giveTurnToAI();
    const double x = ai->get_x();
    stage.game.frames(1);
    EXPECT_FALSE(ai->myTurn);
    EXPECT_TRUE(state->awaitingNextTurn);
    EXPECT_EQ(ai->target, nullptr);
    EXPECT_FALSE(ai->chargingShot);
    EXPECT_TRUE(log.lines.empty());
    stage.game.frames(5);
    EXPECT_NEAR(ai->get_x(), x, 0.01) << "no step was taken";
}

TEST_F(AIPlayerTest, TheWalkEndsNearTheGoalOrWhereNoGroundLiesAhead) {
    NoticeLog log;
    giveTurnToAI();
    ai->target = state->actors[0];
    const double x = ai->get_x();
    const double y = ai->get_y();
    const double w = ai->get_width();
    const double h = ai->get_height();
    struct Case {
        const char* name;
        double goal;
        bool ground;
        bool walks;
        std::string notice;
    };
    const auto box = [&](double left) {
        return "{ x: " + formatFloat(left) + " y: " + formatFloat(y + h) + " w: 5 h: 100 }";
    };
    const Case cases[] = {
        {"just inside 20 px to the right", x + 19.5, true, false,
         "End move (time or target): time(" + formatFloat(kStep) + ") x(" + formatFloat(x) + ") target(" +
             formatFloat(x + 19.5) + ")"},
        {"just inside 20 px to the left", x - 19.5, true, false,
         "End move (time or target): time(" + formatFloat(kStep) + ") x(" + formatFloat(x) + ") target(" +
             formatFloat(x - 19.5) + ")"},
        {"farther is walked", x + 20.5, true, true, ""},
        {"no ground to the right", x + 300, false, false,
         "End move (no ground): x(" + formatFloat(x) + ") y(" + formatFloat(y) + ") check(" + box(x + w + 20) + ")"},
        {"no ground to the left", x - 300, false, false,
         "End move (no ground): x(" + formatFloat(x) + ") y(" + formatFloat(y) + ") check(" + box(x - 25) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ground) {
            stage.flatFloor(kFloor);
        } else {
            stage.removeFloor();
        }
        log.lines.clear();
        ai->setPhase(&AIPlayer::movePhase);
        ai->phaseTimer = 0;
        ai->moveXTarget = c.goal;
        ai->lastX = x;
        ai->movePhase(kStep);
        EXPECT_EQ(ai->turnPhase == &AIPlayer::movePhase, c.walks);
        EXPECT_EQ(ai->moveLeft || ai->moveRight, c.walks);
        if (c.walks) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_EQ(ai->moveRight, c.goal > x);
        } else {
            EXPECT_TRUE(ai->turnPhase == &AIPlayer::shootPhase);
            EXPECT_EQ(log.lines, std::vector<std::string>{c.notice});
        }
        EXPECT_FALSE(ai->jump);
    }
    stage.flatFloor(kFloor);
}

TEST_F(AIPlayerTest, StandingStillPastAFifthOfASecondAsksForAJump) {
    giveTurnToAI();
    ai->target = state->actors[0];
    struct Case {
        double timer;  // before the frame's elapsed is added
        double lastXOffset;
        bool jumps;
    };
    const Case cases[] = {{0.19, 0, true}, {0.17, 0, false}, {2.0, 0, true}, {2.0, 1e-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timer) + " " + std::to_string(c.lastXOffset));
        ai->setPhase(&AIPlayer::movePhase);
        ai->jump = false;
        ai->phaseTimer = c.timer;
        ai->moveXTarget = ai->get_x() - 400;
        ai->lastX = ai->get_x() + c.lastXOffset;
        ai->movePhase(kStep);
        EXPECT_EQ(ai->jump, c.jumps);
        EXPECT_TRUE(ai->moveLeft);
    }
}

TEST_F(AIPlayerTest, AWalkStopsOnTheFirstFrameOverFiveSeconds) {
    NoticeLog log;
    state->queueNextTurn();
    int frames = 0;
    while (!ai->myTurn && frames < 120) {
        stage.game.frames(1);
        ++frames;
    }
    ASSERT_TRUE(ai->myTurn);
    const double start = ai->get_x();
    double timer = 0;
    frames = 0;
    while (ai->turnPhase != &AIPlayer::shootPhase && frames < 400) {
        timer = ai->phaseTimer;
        stage.game.frames(1);
        ++frames;
    }
    ASSERT_TRUE(ai->turnPhase == &AIPlayer::shootPhase);
    EXPECT_LE(timer, 5);
    EXPECT_GT(ai->phaseTimer, 5);
    EXPECT_GT(std::abs(ai->get_x() - start), 400) << "it walked toward the player all the while";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "End move (time or target): time(" + formatFloat(ai->phaseTimer) + ") x(" +
                                formatFloat(ai->lastX) + ") target(" + formatFloat(ai->moveXTarget) + ")");
    EXPECT_NEAR(ai->moveXTarget, player->get_x() + (start > player->get_x() ? 200 : -200), 0.5);
}

TEST_F(AIPlayerTest, TheChargeFiresOnceThePowerReachesItsTarget) {
    struct Case {
        double targetPower;
        int frames;  // charge frames up to and including the one that fires
    };
    const Case cases[] = {{0, 1}, {0.04, 3}, {0.09, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetPower);
        clearShots(*state);
        giveTurnToAI();
        ai->aimAngle = -45;
        ai->targetPower = c.targetPower;
        ai->setPhase(&AIPlayer::chargePhase);
        for (int i = 1; i < c.frames; ++i) {
            ai->chargePhase(kStep);
            ASSERT_TRUE(ai->myTurn);
            EXPECT_TRUE(ai->chargingShot);
        }
        EXPECT_EQ(shotsInFlight(*state), 0);
        ai->chargePhase(kStep);
        EXPECT_EQ(shotsInFlight(*state), 1);
        EXPECT_FALSE(ai->myTurn);
        EXPECT_TRUE(state->awaitingNextTurn);
        // The turn's end resets the opponent for its next turn.
        EXPECT_FALSE(ai->chargingShot);
        EXPECT_EQ(ai->shootPower, 0);
        EXPECT_EQ(ai->testPower, -1);
        EXPECT_EQ(ai->moveXTarget, -1);
        EXPECT_EQ(ai->target, nullptr);
        EXPECT_TRUE(ai->turnPhase == &AIPlayer::planPhase);
    }
    clearShots(*state);
}

TEST_F(AIPlayerTest, ThePowerSearchStopsAtFullOrNoPower) {
    stage.removeFloor();
    struct Case {
        const char* name;
        double targetDx;
        double power;
    };
    // A target far beyond the screen makes every flight too short; one a few pixels away makes
    // even a drop at no power too long (it lands half an actor's width off).
    const Case cases[] = {{"too weak twice", 3000, 1}, {"too strong twice", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLog log;
        giveTurnToAI();
        place(*ai, 300, 300);
        ai->target = state->actors[0];
        place(*player, 300 + c.targetDx, 300);
        ai->shootPhase(kStep);
        EXPECT_EQ(ai->testPower, c.power);
        EXPECT_NEAR(ai->targetPower, c.power, 0.1);
        std::vector<std::string> attempts;
        std::vector<std::string> powers;
        for (const auto& line : log.lines) {
            if (line.starts_with("Shoot test attempt")) attempts.push_back(line);
            if (line.starts_with(" - power: ")) powers.push_back(line.substr(10));
            if (line.starts_with(" - adjust: ")) {
                EXPECT_EQ(line, c.power == 1 ? " - adjust: 1" : " - adjust: -1");
            }
        }
        EXPECT_EQ(attempts, (std::vector<std::string>{"Shoot test attempt 1", "Shoot test attempt 2"}));
        const std::string end = c.power == 1 ? "1" : "0";
        EXPECT_EQ(powers, (std::vector<std::string>{"0.5", end, end}));
    }
    stage.flatFloor(kFloor);
}

TEST_F(AIPlayerTest, AKilledOpponentStopsOnlyItsOwnChargeSound) {
    // Ended by itself (the charge sound lasts 1.45 s): let go.
    giveTurnToAI();
    ai->target = state->actors[0];
    ai->shootPhase(kStep);
    runtime::Ref<finch::sound::FinSound> ended = ai->chargeSound;
    ASSERT_NE(ended, nullptr);
    EXPECT_NE(ended->_channel, nullptr);
    ai->targetPower = 100;
    stage.game.frames(100);
    // The mixer plays in real time, and frames can run faster than that: the sound's end is
    // waited for on the clock.
    testsupport::eventually([&] { return ai->chargeSound == nullptr; }, [&] { stage.game.frames(1); });
    EXPECT_TRUE(ai->chargingShot);
    EXPECT_EQ(ai->chargeSound, nullptr);
    auto otherAfterEnd = FinG::sound->play(runtime::Value("assets/sounds/charge.wav"));

    // Fired: the stopped sound is let go, and the pool hands its object out again.
    giveTurnToAI();
    ai->target = state->actors[0];
    ai->shootPhase(kStep);
    runtime::Ref<finch::sound::FinSound> fired = ai->chargeSound;
    ASSERT_NE(fired, nullptr);
    ai->targetPower = 0;
    ai->chargePhase(kStep);
    clearShots(*state);
    EXPECT_EQ(ai->chargeSound, nullptr);
    // The launch sound of that very shot took the stopped sound's object from the pool.
    auto otherAfterStop = fired;
    EXPECT_NE(otherAfterStop->_channel, nullptr);

    // Killed while charging: its own sound stops, the others play on.
    giveTurnToAI();
    ai->target = state->actors[0];
    ai->shootPhase(kStep);
    runtime::Ref<finch::sound::FinSound> own = ai->chargeSound;
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, otherAfterStop);
    ASSERT_NE(own, otherAfterEnd);
    ai->kill();
    EXPECT_EQ(ai->chargeSound, nullptr);
    EXPECT_EQ(own->_channel, nullptr);
    EXPECT_NE(otherAfterStop->_channel, nullptr);
    EXPECT_NE(otherAfterEnd->_channel, nullptr);
}

// The opponent's first turn on map a, whole: handed over by the play state, a five-second walk
// over the real ground and one frame of search, logged line by line as the model predicts.
TEST(AIPlayerOnMapA, EachSeedLogsTheSearchTheModelPredictsAndAimsAsIt) {
    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.readBack(false);
    for (int32_t seed : {1, 7, 424242}) {
        SCOPED_TRACE(seed);
        NoticeLog log;
        PlayState* state = stage.start("a", seed);
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->actors.size(), 2u);
        auto* ai = dynamic_cast<AIPlayer*>(state->actors[1].get());
        ASSERT_NE(ai, nullptr);
        state->queueNextTurn();
        int frames = 0;
        while (ai->turnPhase != &AIPlayer::shootPhase && frames < 60 * 8) {
            stage.game.frames(1);
            ++frames;
        }
        ASSERT_TRUE(ai->turnPhase == &AIPlayer::shootPhase);
        ASSERT_EQ(log.lines.size(), 1u);
        const std::string moveEnd = log.lines[0];
        EXPECT_TRUE(moveEnd.starts_with("End move (")) << moveEnd;
        const double generator = FinG::random->internalSeed;
        stage.game.frames(1);
        ASSERT_TRUE(ai->turnPhase == &AIPlayer::chargePhase);
        const Search model = modelSearch(*ai, generator);
        std::vector<std::string> expected{moveEnd};
        expected.insert(expected.end(), model.notices.begin(), model.notices.end());
        EXPECT_EQ(log.lines, expected);
        EXPECT_EQ(ai->testAngle, model.angle);
        EXPECT_EQ(ai->testPower, model.power);
        EXPECT_EQ(ai->targetAimAngle, model.aim);
        EXPECT_EQ(ai->aimAngle, model.aim);
        EXPECT_EQ(ai->targetPower, model.targetPower);
        EXPECT_EQ(ai->shootPower, 0);
        EXPECT_NE(ai->chargeSound, nullptr);

        // The charge then runs a frame at a time and fires at the first power past the target.
        const int chargeFrames = static_cast<int>(std::ceil(model.targetPower / kStep - 1e-9));
        stage.game.frames(std::max(0, chargeFrames - 1));
        if (chargeFrames > 1) {
            EXPECT_TRUE(ai->myTurn);
        }
        stage.game.frames(1);
        EXPECT_FALSE(ai->myTurn);
        EXPECT_EQ(shotsInFlight(*state), 1);
    }
}

}  // namespace aiplayer_test
