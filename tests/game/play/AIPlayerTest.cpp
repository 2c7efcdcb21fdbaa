// The computer opponent: its simulated flight against the closed form, what its shot search
// promises across seeds on flat ground, over a hill and behind a ridge (the angle range by side,
// the preference for a clear line, the power's steps and ends, the judgement of each simulated
// flight, the random aim and power spread), its turns on map a, the choice of target, the walk's
// ends, the charge and its charge sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "EndsWithin.h"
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

// One search as its notices report it.
struct Attempt {
    double power = 0;
    std::string outcome;  // "hit ground", "hit ceiling" or "off map"
    double distance = -1;  // the landing's distance, where the outcome has one
    int adjust = 0;
    std::optional<double> next;  // the power after the adjustment; none when the search stopped
};
struct SearchLog {
    double angle = 0;
    double targetDistance = 0;
    std::vector<Attempt> attempts;
};

double numberAfter(const std::string& line, const std::string& prefix) {
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    return std::stod(line.substr(prefix.size()));
}

SearchLog readSearch(const std::vector<std::string>& lines) {
    SearchLog out;
    for (const std::string& line : lines) {
        if (line.starts_with("Shoot test angle = ")) {
            out.angle = numberAfter(line, "Shoot test angle = ");
        } else if (line.starts_with("Shoot target distance = ")) {
            out.targetDistance = numberAfter(line, "Shoot target distance = ");
        } else if (line.starts_with("Shoot test attempt ")) {
            out.attempts.emplace_back();
        } else if (out.attempts.empty()) {
            continue;
        } else if (line.starts_with(" - power: ")) {
            Attempt& a = out.attempts.back();
            if (a.outcome.empty()) {
                a.power = numberAfter(line, " - power: ");
            } else {
                a.next = numberAfter(line, " - power: ");
            }
        } else if (line == " - hit ground" || line == " - hit ceiling" || line == " - off map") {
            out.attempts.back().outcome = line.substr(3);
        } else if (line.starts_with(" - distance: ")) {
            out.attempts.back().distance = numberAfter(line, " - distance: ");
        } else if (line.starts_with(" - adjust: ")) {
            out.attempts.back().adjust = static_cast<int>(numberAfter(line, " - adjust: "));
        }
    }
    return out;
}

// Whether ground lies within the clear-line distance of (x, y) along `angle` degrees.
bool blockedAt(double x, double y, double angle) {
    const double a = angle * std::numbers::pi / 180;
    auto filter = runtime::make<kite::dynamics::InteractionFilter>(play::collision::GROUND, play::collision::GROUND);
    auto ray = runtime::make<kite::geom::Ray>(kite::geom::Vec2::get(x, y, true).get(),
                                              kite::geom::Vec2::get(std::cos(a), std::sin(a), true).get());
    auto hit = finch::addons::kite::FinKiteSpace::space->rayCast(ray.get(), false, filter.get());
    const bool blocked = hit && hit->get_distance() <= AIPlayer::kClearLine;
    if (hit) hit->dispose();
    return blocked;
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
        double shooterY = 300;
    };
    const Case cases[] = {
        {"out through the right", -30, 0.9, -60, false, false},
        {"straight up past the top and back down", -90, 1, 0, false, true},
        {"out through the left", 200, 0.7, 40, false, false},
        {"never nearer a target far above", 30, 0.3, -400, false, false},
        {"no power drops straight down", 0, 0, 150, false, false},
        {"onto the floor", 40, 0.6, 10, true, false},
        // Placed by name where no fall comes back into the map: the flight ends at its limit.
        {"from far above the map", 0, 0, 0, false, true, -1e300},
    };
    ai->target = state->actors[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(*ai, 600, c.shooterY);
        if (c.floor) {
            stage.flatFloor(kFloor);
        } else {
            stage.removeFloor();
        }
        place(*player, 200, 300 + c.targetDy);
        const double x0 = ai->get_x() + ai->get_width() * 0.5;
        const double y0 = ai->get_y();
        const double ty = player->get_y();
        // The fired shot's speed and fall, in steps of the simulation's.
        const double a = c.angle * std::numbers::pi / 180;
        const double vx = play::Bullet::kSpeed * c.power * std::cos(a);
        const double vy = play::Bullet::kSpeed * c.power * std::sin(a);
        const double dt = AIPlayer::kSimStep;
        const double fall = play::Bullet::kFall * dt;
        auto at = [&](int k) {
            return std::pair{x0 + vx * dt * k, y0 + dt * (vy * k + fall * k * (k - 1) / 2)};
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
            if (k == AIPlayer::kMostSimSteps) break;
        }
        play::SimShotResult r = testsupport::endsWithin(std::chrono::seconds(10), "the simulated shot",
                                                        [&] { return ai->simShot(c.angle, c.power); });
        EXPECT_NEAR(r.endPosition->get_x(), at(steps).first, 1e-6);
        EXPECT_NEAR(r.endPosition->get_y(), at(steps).second, 1e-6);
        EXPECT_EQ(r.hitTerrain, c.floor);
        EXPECT_NEAR(r.xAtLastTargetY, lastCloser, 1e-6);
        EXPECT_DOUBLE_EQ(r.yVelocityAtEnd, vy + fall * steps);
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
        bool widened = false;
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
        // Given a shape by name far wider than a map, the body has no footing the samples can
        // step across.
        {"a body wider than any map", x + 300, true, false,
         "End move (no ground): x(" + formatFloat(x) + ") y(" + formatFloat(y) + ") check(" + box(x + w + 20) + ")",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.widened) {
            (void)ai->body->get_shapes()->add(
                runtime::make<kite::shape::Polygon>(kite::shape::Polygon::rect(-5e299, 0, 1e300, 10)).get());
        }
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
        testsupport::endsWithin(std::chrono::seconds(10), "the walk's step", [&] { ai->movePhase(kStep); });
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

// What the search promises, checked on what it chose and reported for many seeds, and never on a
// copy of its steps: an angle in its side's range, a clear first stretch preferred, a power that
// starts in the middle and moves by halving steps toward the side the judged flight calls for,
// stopping only at a limit, and an aim and a charge target spread around the searched ones.
TEST_F(AIPlayerTest, TheSearchKeepsItsPromisesAcrossSeedsOnFlatGroundAndOverAHill) {
    stage.removeFloor();
    stage.flatFloor(kFloor);
    constexpr double kY = kFloor - 59;  // an actor standing on the floor
    struct Block {
        double x, y, w, h;  // against the opponent's x and the floor's top
    };
    struct Case {
        const char* name;
        double aiX;
        double targetX;
        std::vector<Block> blocks;
        bool someClear;  // whether any direction of the range is clear
    };
    const Case cases[] = {
        {"flat, target to the right", 300, 900, {}, true},
        {"flat, target to the left", 900, 300, {}, true},
        {"flat, target at the same x", 600, 600, {}, true},
        {"a hill between, to the right", 200, 1000, {{300, -260, 200, 260}}, true},
        {"a hill between, to the left", 1000, 200, {{-500, -260, 200, 260}}, true},
        {"a ridge before the low directions, to the right", 300, 900, {{60, -99, 40, 99}}, true},
        {"a ridge before the low directions, to the left", 900, 300, {{-100, -99, 40, 99}}, true},
        {"walled in", 300, 900, {{12, -200, 40, 200}}, false},
    };
    constexpr int kSeeds = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<runtime::Ref<kite::phys::Body>> blocks;
        for (const Block& b : c.blocks) {
            auto body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
            auto box = kite::shape::Polygon::rect(c.aiX + b.x, kFloor + b.y, b.w, b.h);
            (void)body->get_shapes()->add(runtime::make<kite::shape::Polygon>(box).get());
            body->set_space(finch::addons::kite::FinKiteSpace::space.get());
            blocks.push_back(body);
        }
        const bool leftward = c.aiX > c.targetX;
        const double from = leftward ? 180 : -70;
        const double to = leftward ? 250 : 0;
        int blockedShare = 0;
        for (double a = from; a <= to; a += 1) blockedShare += blockedAt(c.aiX, kY, a);
        const double blockedPart = blockedShare / (to - from + 1);
        int clearChosen = 0;
        bool aimLeft = false, aimRight = false, powerSpread = false;
        for (int32_t seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // Spread over the generator's range: small seeds make small first draws.
            FinG::random->internalSeed = static_cast<int32_t>((seed * 104729LL * 7919LL) % 2147483646 + 1);
            giveTurnToAI();
            place(*ai, c.aiX, kY);
            place(*player, c.targetX, kY);
            ai->target = state->actors[0];
            NoticeLog log;
            ai->shootPhase(kStep);
            if (runtime::Ref<finch::sound::FinSound> sound = ai->chargeSound) {
                ai->chargeSound = nullptr;
                sound->cleanup(sound->autoDestroy, true);
            }
            const SearchLog search = readSearch(log.lines);

            EXPECT_NEAR(search.angle, ai->testAngle, 1e-9);
            EXPECT_GE(ai->testAngle, from);
            EXPECT_LE(ai->testAngle, to);
            clearChosen += !blockedAt(c.aiX, kY, ai->testAngle);

            ASSERT_FALSE(search.attempts.empty());
            ASSERT_LE(search.attempts.size(), static_cast<size_t>(AIPlayer::kPowerAttempts));
            EXPECT_EQ(search.attempts[0].power, AIPlayer::kFirstPower);
            for (size_t n = 0; n < search.attempts.size(); ++n) {
                SCOPED_TRACE("attempt " + std::to_string(n + 1));
                const Attempt& at = search.attempts[n];
                // The judgement of the flight: short of the target, or landing close by, wants more.
                if (at.outcome == "hit ground") {
                    const bool more = at.distance < search.targetDistance || at.distance < AIPlayer::kNearLanding;
                    EXPECT_EQ(at.adjust, more ? 1 : -1);
                } else if (at.outcome == "off map") {
                    EXPECT_EQ(at.adjust, at.distance < search.targetDistance ? 1 : -1);
                } else {
                    EXPECT_EQ(at.outcome, "hit ceiling");
                    EXPECT_EQ(at.adjust, -1);
                }
                const bool atLimit = (at.adjust > 0 && at.power == 1) || (at.adjust < 0 && at.power == 0);
                if (atLimit) {
                    EXPECT_FALSE(at.next.has_value()) << "a search at its limit stops";
                    EXPECT_EQ(n + 1, search.attempts.size());
                    break;
                }
                ASSERT_TRUE(at.next.has_value());
                EXPECT_NEAR(*at.next, std::clamp(at.power + at.adjust / (2.0 * (n + 1)), 0.0, 1.0), 1e-12);
                if (n + 1 < search.attempts.size()) {
                    EXPECT_EQ(search.attempts[n + 1].power, *at.next);
                } else {
                    EXPECT_NEAR(ai->testPower, *at.next, 1e-12) << "the last adjustment is used unsimulated";
                }
            }

            const double aimError = ai->targetAimAngle - ai->testAngle;
            EXPECT_LE(std::abs(aimError), AIPlayer::kAimError);
            EXPECT_EQ(ai->aimAngle, ai->targetAimAngle);
            aimLeft |= aimError < 0;
            aimRight |= aimError > 0;
            EXPECT_GE(ai->targetPower, 0);
            EXPECT_LE(ai->targetPower, 1);
            EXPECT_LE(std::abs(ai->targetPower - ai->testPower), AIPlayer::kPowerError + 1e-12);
            powerSpread |= ai->targetPower != ai->testPower;
            EXPECT_TRUE(ai->turnPhase == &AIPlayer::chargePhase);
        }
        EXPECT_TRUE(aimLeft && aimRight) << "the aim spreads to both sides";
        EXPECT_TRUE(powerSpread);
        if (!c.someClear) {
            EXPECT_EQ(blockedPart, 1.0) << "the wall covers the whole range";
        } else if (blockedPart > 0) {
            // Three draws where one would do: a blocked choice needs three blocked draws in a row.
            EXPECT_GE(blockedPart, 0.2) << "the ridge covers a good part of the range";
            EXPECT_GT(clearChosen, kSeeds * (1 - blockedPart)) << "more clear choices than single draws would give";
        } else {
            EXPECT_EQ(clearChosen, kSeeds);
        }
        for (auto& body : blocks) body->set_space(nullptr);
    }
    stage.flatFloor(kFloor);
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

// The opponent's first turn on map a, whole: handed over by the play state, a walk over the real
// ground that ends with its notice, one frame of search aimed toward the player's side, and a
// charge that fires on the first frame its power reaches the charge target.
TEST(AIPlayerOnMapA, EachSeedWalksAimsTowardThePlayerAndFiresAtItsChargeTarget) {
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
        EXPECT_TRUE(log.lines[0].starts_with("End move (")) << log.lines[0];
        stage.game.frames(1);
        ASSERT_TRUE(ai->turnPhase == &AIPlayer::chargePhase);
        const SearchLog search = readSearch(log.lines);
        EXPECT_NEAR(search.angle, ai->testAngle, 1e-9);
        const bool leftward = ai->get_x() > state->actors[0]->get_x();
        EXPECT_GE(ai->testAngle, leftward ? 180 : -70);
        EXPECT_LE(ai->testAngle, leftward ? 250 : 0);
        EXPECT_FALSE(search.attempts.empty());
        EXPECT_LE(std::abs(ai->targetAimAngle - ai->testAngle), AIPlayer::kAimError);
        EXPECT_EQ(ai->aimAngle, ai->targetAimAngle);
        EXPECT_EQ(ai->shootPower, 0);
        EXPECT_NE(ai->chargeSound, nullptr);

        // The charge then runs a frame at a time and fires at the first power past the target.
        const int chargeFrames = static_cast<int>(std::ceil(ai->targetPower / kStep - 1e-9));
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
