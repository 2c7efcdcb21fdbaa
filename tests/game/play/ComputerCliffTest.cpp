// Where the computer walks: down any ground an actor could walk back up, and never over a drop it
// could not climb back or into water. The climb the rule counts on is walked again on traced
// ground of the rule's own slopes and steps, either way; the rule's choices are shown on painted
// ground either way, also for a wider body; and on the real maps, over seeds, the computer leaves
// its spawn toward the player on the hills and never walks into the lagoon, from its pillars, from
// the sea stack or down a gentle slope painted into it, nor deeper into it along the sea bed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "game/GameOnStage.h"
#include "game/PlayStageFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Rectangle.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/shape/Circle.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/Json.h"
#include "source/AssetPaths.h"
#include "source/Main.h"
#include "source/play/AIPlayer.h"
#include "source/play/Actor.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"
#include "source/play/Terrain.h"

namespace computer_cliff_test {

using play::Actor;
using play::AIPlayer;
using testsupport::GameOnStage;
using testsupport::PlayStageFixture;

constexpr double kMoveFrames = AIPlayer::kMoveTime * 60 + 5;
// The body's feet lie this far below its top-left corner.
constexpr double kFeet = 59;

double tangent(double degrees) { return std::tan(degrees * std::numbers::pi / 180); }

// The computer and the player on ground painted into the stage's mask and traced as the stage
// traces it. The ground is described walking to the right; `mirrored` turns it about the
// stage's middle for a walk to the left.
class ComputerOnPaintedGround : public GameOnStage {
protected:
    static constexpr double kWaterLine = 560;
    // The stage's last column, which mirroring makes its first.
    static constexpr int kLastColumn = Main::WIDTH - 1;

    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        game.readBack(false);
        const std::string description = R"({"spawn":[{"x":150,"y":441},{"x":1100,"y":441}],"water":[{"x0":0,"x1":)" +
                                        std::to_string(Main::WIDTH) + R"(,"y":)" + std::to_string(kWaterLine) + "}]}";
        ASSERT_NE(onFloor("b", description, 500, 7), nullptr);
        stage.removeFloor();
        player = state->actors[0].get();
        ai = dynamic_cast<AIPlayer*>(state->actors[1].get());
        ASSERT_NE(ai, nullptr);
    }

    // Ground below `surface(x)` in every column, x as seen walking right.
    void paint(const std::function<double(double)>& surface, bool mirrored) {
        auto& mask = *state->terrain->sprite->get_pixels();
        const auto all = runtime::make<heron::geom::Rectangle>(0, 0, Main::WIDTH, Main::HEIGHT);
        mask.fillRect(all.get(), 0xFF000000u);
        for (int x = 0; x < Main::WIDTH; ++x) {
            const double top = std::round(surface(mirrored ? kLastColumn - x : x));
            const auto column = runtime::make<heron::geom::Rectangle>(x, top, 1, Main::HEIGHT - top);
            mask.fillRect(column.get(), 0xFFFFFFFFu);
        }
        state->terrain->invalidate(runtime::make<kite::geom::AABB>(0, 0, Main::WIDTH, Main::HEIGHT).get());
    }

    // Stands `actor` with its shaft's left edge at `x` (walking right) on ground at `ground`,
    // the other actor out of the way behind it, and lets both settle.
    void standOn(Actor& actor, double x, double ground, bool mirrored) {
        Actor& other = &actor == player ? static_cast<Actor&>(*ai) : *player;
        place(other, 20, ground, mirrored);
        place(actor, x, ground, mirrored);
        player->set_myTurn(false);
        ai->set_myTurn(false);
        game.frames(20);
        actor.set_myTurn(true);
    }

    // The feet's and the leading edge's farthest reach while `walk` runs frames, as seen
    // walking right.
    struct Reach {
        double deepest = 0;
        double farthest = 0;
    };
    Reach follow(Actor& actor, bool mirrored, int frames, const std::function<bool()>& walk) {
        Reach reach{actor.get_y() + kFeet, -1e9};
        for (int frame = 0; frame < frames && walk(); ++frame) {
            game.frames(1);
            reach.deepest = std::max(reach.deepest, actor.get_y() + kFeet);
            reach.farthest = std::max(reach.farthest, leadingEdge(actor, mirrored));
        }
        return reach;
    }

    // The computer's own walk toward the far end of the ground.
    Reach computerWalk(bool mirrored) {
        ai->target = state->actors[0];
        ai->moveXTarget = mirrored ? 0 : Main::WIDTH;
        ai->lastX = ai->get_x();
        ai->setPhase(&AIPlayer::movePhase);
        const Reach reach = follow(*ai, mirrored, static_cast<int>(kMoveFrames),
                                   [&] { return ai->turnPhase == &AIPlayer::movePhase; });
        // No shot: the ground stays as painted for the next case.
        ai->setPhase(nullptr);
        ai->set_myTurn(false);
        return reach;
    }

    static double leadingEdge(Actor& actor, bool mirrored) {
        body(actor).aabb_validate();
        return mirrored ? kLastColumn - body(actor).aabb->minx : body(actor).aabb->maxx;
    }
    static kite_impl::phys::KI_Body& body(Actor& actor) { return *actor.body->ki_inner; }

    static void place(Actor& actor, double x, double ground, bool mirrored) {
        const double left = mirrored ? kLastColumn - x - 40 : x;
        actor.body->get_position()->setxy(left, ground - kFeet - 2);
        actor.body->get_velocity()->setxy(0, 0);
    }

    Actor* player = nullptr;
    AIPlayer* ai = nullptr;
};

// Straight ground at `top` up to `edge`, then falling at `degrees` (90: a step) to `bottom`.
std::function<double(double)> descent(double top, double edge, double degrees, double bottom) {
    return [=](double x) {
        if (x < edge) return top;
        if (degrees >= 90) return bottom;
        return std::min(bottom, top + (x - edge) * tangent(degrees));
    };
}

// What the rule counts on, walked on traced ground: an actor walks up a ramp of each climb's
// slope with its walk requests alone, and the computer's walk, jumping when stuck, takes a step
// of each climb's height. Going left is the leftward climb, going right the rightward one.
TEST_F(ComputerOnPaintedGround, AnActorWalksBackUpWhatTheComputerWalksDown) {
    constexpr double kBottom = 500;
    constexpr double kRise = 100;
    struct Case {
        const char* name;
        AIPlayer::Climb climb;
        bool leftward;
        bool step;
    };
    const Case cases[] = {
        {"leftward up a ramp", AIPlayer::kClimbLeftward, true, false},
        {"rightward up a ramp", AIPlayer::kClimbRightward, false, false},
        {"leftward up a step", AIPlayer::kClimbLeftward, true, true},
        {"rightward up a step", AIPlayer::kClimbRightward, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double rise = c.step ? c.climb.step : kRise;
        const double run = c.step ? 0 : rise / tangent(c.climb.slope);
        // Rising toward the walk: the descent of a walk the other way, seen from its far end.
        const auto falling = descent(kBottom - rise, kLastColumn - 500 - run, c.step ? 90 : c.climb.slope, kBottom);
        paint([&](double x) { return falling(kLastColumn - x); }, c.leftward);
        Actor& walker = c.step ? static_cast<Actor&>(*ai) : *player;
        standOn(walker, 400, kBottom, c.leftward);
        const double beyond = 500 + run + 60;
        Reach reach;
        if (c.step) {
            reach = computerWalk(c.leftward);
        } else {
            reach = follow(walker, c.leftward, static_cast<int>(kMoveFrames), [&] {
                (c.leftward ? walker.moveLeft : walker.moveRight) = true;
                return leadingEdge(walker, c.leftward) < beyond;
            });
            walker.set_myTurn(false);
        }
        EXPECT_GE(reach.farthest, beyond) << "got up";
        EXPECT_LE(walker.get_y() + kFeet, kBottom - rise + 2) << "on top";
    }
}

// The computer at the top of ground falling away in the walk's direction: it walks down what its
// climb back, the other way, takes, and stops before what it does not, never lower than the climb
// back takes, and before ground in water; already in water, it goes no deeper. A body with a
// second foot on its leading side stops with all of itself short of a tall step, as the first
// does.
TEST_F(ComputerOnPaintedGround, TheComputerWalksDownWhatItCouldClimbBackAndStopsBeforeTheRest) {
    constexpr double kTop = 400;
    constexpr double kEdge = 600;
    constexpr double kBottom = 500;
    enum Ground { SLOPE, STEEP_SLOPE, STEP, TALL_STEP, INTO_WATER, DEEPER_INTO_WATER };
    struct Case {
        const char* name;
        Ground ground;
        bool wide;
    };
    const Case cases[] = {
        {"a slope inside the climb", SLOPE, false},
        {"a slope steeper than an actor walks up", STEEP_SLOPE, false},
        {"a step the climb takes", STEP, false},
        {"a step too tall to jump", TALL_STEP, false},
        {"a gentle slope into water", INTO_WATER, false},
        {"a gentle slope deeper into water", DEEPER_INTO_WATER, false},
        {"a tall step with a wide body", TALL_STEP, true},
    };
    for (bool leftward : {false, true}) {
        // Walking down one way, the climb back is the other way's.
        const AIPlayer::Climb back = leftward ? AIPlayer::kClimbRightward : AIPlayer::kClimbLeftward;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (leftward ? " walking left" : " walking right"));
            double top = kTop;
            double degrees = 90;
            double bottom = kBottom;
            switch (c.ground) {
                case SLOPE: degrees = back.slope - 5; break;
                case STEEP_SLOPE: degrees = back.slope + 10; break;
                case STEP: bottom = kTop + back.step - 1; break;
                case TALL_STEP: bottom = kTop + 40; break;
                case INTO_WATER:
                    degrees = 20;
                    bottom = kWaterLine + 60;
                    break;
                case DEEPER_INTO_WATER:
                    top = kWaterLine + 40;
                    degrees = 20;
                    bottom = top + 60;
                    break;
            }
            paint(descent(top, kEdge, degrees, bottom), leftward);
            runtime::Ref<kite::shape::Circle> widening;
            if (c.wide) {
                // A second foot beside the first, on the leading side.
                widening = runtime::make<kite::shape::Circle>(10);
                widening->translate(kite::geom::Vec2::get(leftward ? -10 : 50, 49, true).get());
                ai->body->get_shapes()->add(widening.get());
                auto filter = runtime::make<kite::dynamics::InteractionFilter>(play::collision::ACTORS,
                                                                              play::collision::EVERYTHING);
                ai->body->setShapeFilters(filter.get());
            }
            standOn(*ai, kEdge - 100, top, leftward);
            const Reach reach = computerWalk(leftward);
            const bool down = c.ground == SLOPE || c.ground == STEP;
            if (down) {
                EXPECT_GE(reach.deepest, bottom - 2) << "walked down";
            } else if (c.ground == INTO_WATER) {
                EXPECT_LE(reach.deepest, kWaterLine) << "stayed out of the water";
                EXPECT_GE(reach.deepest, kWaterLine - 20) << "walked down to it";
            } else if (c.ground == DEEPER_INTO_WATER) {
                EXPECT_LE(reach.deepest, top + 2) << "went no deeper";
            } else {
                EXPECT_LE(reach.deepest, kTop + back.step) << "no lower than it climbs back";
                if (c.ground == TALL_STEP) {
                    EXPECT_LE(reach.farthest, kEdge) << "all of it stopped short of the edge";
                }
            }
            if (widening) ai->body->get_shapes()->remove(widening.get());
        }
    }
}

// The hills map from both spawns: from the left hilltop the computer walks down off it toward
// the player on the right; from the right, over the boulder toward the player on the left. The
// seeds put the computer on either side (the shuffle of two spawns swaps them for the first
// three).
TEST(ComputerCliff, OnTheHillsTheComputerLeavesItsSpawnTowardThePlayer) {
    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.readBack(false);
    for (int32_t seed : {424242, 123456, 31337, 7, 2026}) {
        SCOPED_TRACE(seed);
        play::PlayState* state = stage.start("a", seed);
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->actors.size(), 2u);
        auto* ai = dynamic_cast<AIPlayer*>(state->actors[1].get());
        ASSERT_NE(ai, nullptr);
        const double player = state->actors[0]->get_x();
        const double start = ai->get_x();
        state->queueNextTurn();
        for (int frame = 0; frame < 60 * 8 && ai->turnPhase != &AIPlayer::shootPhase; ++frame) stage.game.frames(1);
        ASSERT_TRUE(ai->turnPhase == &AIPlayer::shootPhase);
        EXPECT_LE(std::abs(ai->get_x() - player), std::abs(start - player) - 250)
            << "from x " << start << " to " << ai->get_x() << ", the player at " << player;
    }
}

// The sea's surface on the lagoon map, as the map's description gives it to the stage.
double lagoonSurface() {
    const runtime::Value text = finch::FinG::assets->getAsset(AssetPaths::mapDescription("c"), std::string("text"));
    if (!text.isString()) return 0;
    const runtime::Value water = runtime::json::parse(text.asString()).field("water");
    const runtime::Array* spans = water.asArray();
    return spans && !spans->items.empty() ? spans->items.front().field("y").toFloat() : 0;
}

// The lagoon map, whose actors stand on islands in the sea: over seeds, in the computers' own
// turns, no walk that begins out of the water takes a computer's feet into it, off an island or
// the arch between two. Then a computer put on the sea stack walks toward either side of it and
// stays out of the water (the stack's flanks are too steep to walk down as well); one put on the
// sea bed, already in the water, walks toward its deeper part no deeper; and one on a dry shelf
// painted between two islands walks down the gentle slope beyond it to the surface and no
// further. The bed and the slope fall gently, so that nothing but the water stops the walk.
TEST(ComputerCliff, NoComputerWalksIntoTheLagoon) {
    // The stack's top, and the sea bed's crest between the first two islands.
    constexpr double kStackX = 978;
    constexpr double kStackTop = 557;
    constexpr double kBedX = 340;
    constexpr double kBedTop = 669;
    // Frames after a walk in which a fall from its last step still shows.
    constexpr int kAfterWalk = 20;
    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.readBack(false);
    const double sea = lagoonSurface();
    ASSERT_GT(sea, kStackTop);
    ASSERT_LT(sea, kBedTop);
    struct Walk {
        double startFeet = 0;
        double deepestFeet = 0;
        int framesLeft = kAfterWalk;
    };
    // Walks that begin in the water, where a blast threw the computer, are the painted ground's.
    const auto check = [&](const Walk& walk) {
        if (walk.startFeet <= sea) {
            EXPECT_LE(walk.deepestFeet, sea) << "a computer walked into the water";
        }
    };
    // The player on the first, the fourth and the third island.
    for (int32_t seed : {3, 123456, 424242}) {
        SCOPED_TRACE(seed);
        play::PlayState* state = stage.start("c", seed);
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(state->underWater(kStackX, sea + 1));
        std::map<AIPlayer*, Walk> walking;
        int walks = 0;
        for (int frame = 0; frame < 60 * 60 && walks < 4; ++frame) {
            // The player's turns are handed on at once: only the computers act.
            if (state->currentActor == state->actors[0] && state->currentActor->myTurn && !state->awaitingNextTurn)
                state->queueNextTurn();
            stage.game.frames(1);
            if (PlayStageFixture::stage() != state || state->subState) break;  // the stage ended
            for (const auto& actor : state->actors) {
                auto* ai = dynamic_cast<AIPlayer*>(actor.get());
                if (!ai || !ai->alive) continue;
                const double feet = ai->get_y() + kFeet;
                const bool inWalk = ai->myTurn && ai->turnPhase == &AIPlayer::movePhase;
                auto found = walking.find(ai);
                if (inWalk && found == walking.end()) {
                    found = walking.emplace(ai, Walk{feet, feet}).first;
                    ++walks;
                }
                if (found == walking.end()) continue;
                Walk& walk = found->second;
                walk.deepestFeet = std::max(walk.deepestFeet, feet);
                if (!inWalk && --walk.framesLeft == 0) {
                    check(walk);
                    walking.erase(found);
                }
            }
        }
        for (const auto& [ai, walk] : walking) check(walk);
        EXPECT_GE(walks, 3) << "the computers took their turns";
    }

    play::PlayState* state = stage.start("c", 3);
    ASSERT_NE(state, nullptr);
    auto* ai = dynamic_cast<AIPlayer*>(state->actors[1].get());
    ASSERT_NE(ai, nullptr);
    // The computer's own walk from its feet on ground at `top` by `x`, toward one side.
    const auto walkFrom = [&](double x, double top, bool right) {
        ai->body->get_position()->setxy(x, top - kFeet - 4);
        ai->body->get_velocity()->setxy(0, 0);
        stage.game.frames(20);
        ai->set_myTurn(true);
        ai->target = state->actors[0];
        ai->moveXTarget = right ? Main::WIDTH : 0;
        ai->lastX = ai->get_x();
        ai->setPhase(&AIPlayer::movePhase);
        Walk walk{ai->get_y() + kFeet, ai->get_y() + kFeet};
        for (int frame = 0; frame < kMoveFrames + kAfterWalk && walk.framesLeft > 0; ++frame) {
            stage.game.frames(1);
            walk.deepestFeet = std::max(walk.deepestFeet, ai->get_y() + kFeet);
            if (ai->turnPhase != &AIPlayer::movePhase) {
                ai->setPhase(nullptr);
                --walk.framesLeft;
            }
        }
        ai->set_myTurn(false);
        return walk;
    };
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "off the stack to the right" : "off the stack to the left");
        const Walk walk = walkFrom(kStackX, kStackTop, right);
        ASSERT_LT(walk.startFeet, sea);
        check(walk);
    }
    {
        SCOPED_TRACE("along the sea bed toward the first island");
        const Walk walk = walkFrom(kBedX, kBedTop, false);
        ASSERT_GT(walk.startFeet, sea);
        EXPECT_LE(walk.deepestFeet, walk.startFeet + 2) << "a computer in the water walked deeper into it";
    }
    {
        SCOPED_TRACE("from a dry shelf down a gentle slope into the sea");
        // Painted into the map's ground between the first two islands, whose flanks end and begin
        // there: a shelf above the surface, then a slope far gentler than the computer walks down,
        // which runs on below the surface to the second island's flank.
        constexpr int kFirstFlank = 218;
        constexpr int kSecondFlank = 383;
        constexpr double kShelfTop = 575;
        constexpr double kShelfEnd = 270;
        constexpr double kSlope = 25;
        const auto surface = [&](int x) { return std::round(kShelfTop + std::max(0.0, x - kShelfEnd) * tangent(kSlope)); };
        ASSERT_GT(surface(kSecondFlank - 1), sea + 30);
        auto& mask = *state->terrain->sprite->get_pixels();
        for (int x = kFirstFlank; x < kSecondFlank; ++x) {
            const double top = surface(x);
            mask.fillRect(runtime::make<heron::geom::Rectangle>(x, top, 1, Main::HEIGHT - top).get(), 0xFFFFFFFFu);
        }
        const auto painted =
            runtime::make<kite::geom::AABB>(kFirstFlank, kShelfTop, kSecondFlank - kFirstFlank, Main::HEIGHT - kShelfTop);
        state->terrain->invalidate(painted.get());
        const Walk walk = walkFrom(kFirstFlank + 4, kShelfTop, true);
        ASSERT_LT(walk.startFeet, sea);
        check(walk);
        EXPECT_GT(walk.deepestFeet, kShelfTop + 2) << "walked down the slope toward the water";
    }
}

}  // namespace computer_cliff_test
