// A stage as it is built and as its turns run: the seeded spawn order with the player first, the
// pictures and the damage mask, the member order, the water the description gives, the map
// descriptions that cannot be played, and the hand-over of turns one shot-free second after a
// turn ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinPoint.h"
#include "game/GameOnStage.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Rectangle.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/space/Space.h"
#include "runtime/Value.h"
#include "source/play/AIPlayer.h"
#include "source/play/Actor.h"
#include "source/play/Player.h"
#include "source/play/PlayState.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace {

using finch::FinG;
using play::Actor;
using play::EndState;
using play::PlayState;
using testsupport::GameHarness;
using testsupport::GameOnStage;
using testsupport::PlayStageFixture;

// The framework generator's shuffle worked out by hand: Park-Miller steps, each swap partner drawn
// uniformly from i to the end.
std::vector<int> shuffled(int count, int32_t seed) {
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    double state = seed;
    for (int i = 0; i + 1 < count; ++i) {
        state = std::fmod(state * 48271.0, 2147483647.0);
        const int j = i + static_cast<int>(std::floor(state / 2147483647.0 * (count - i)));
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    return order;
}

int memberIndex(const PlayState& state, const finch::FinBasic* member) {
    const auto& members = *state.members;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].get() == member) return static_cast<int>(i);
    }
    return -1;
}

using StageTest = GameOnStage;

TEST_F(StageTest, SpawnOrderIsTheSeededShuffleAndThePlayerComesFirst) {
    struct Case {
        const char* map;
        std::vector<double> xs;  // the description's x of each spawn point, in file order
        int32_t seed;
    };
    stage.describe("d", R"({"spawn":[{"x":100,"y":300},{"x":300,"y":300},{"x":500,"y":300},
                                          {"x":700,"y":300},{"x":900,"y":300}]})");
    const Case cases[] = {{"a", {150, 1100}, 7},
                          {"c", {108, 450, 792, 1130}, 7},
                          {"d", {100, 300, 500, 700, 900}, 7},
                          {"d", {100, 300, 500, 700, 900}, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " seed " + std::to_string(c.seed));
        play(c.map, c.seed);
        ASSERT_NE(state, nullptr);
        const std::vector<int> order = shuffled(static_cast<int>(c.xs.size()), c.seed);
        ASSERT_EQ(state->actors.size(), c.xs.size());
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(i);
            const Actor& actor = *state->actors[i];
            // One step has run since set-up; the body fell at most a little, sideways not at all.
            EXPECT_DOUBLE_EQ(actor.get_x(), c.xs[static_cast<size_t>(order[i])]);
            EXPECT_EQ(actor.body->get_userData().field("index").toInt32(), static_cast<int32_t>(i));
            EXPECT_EQ(actor.getTeam(), i == 0 ? 0 : 1);
            EXPECT_EQ(dynamic_cast<const play::Player*>(&actor) != nullptr, i == 0);
            EXPECT_EQ(dynamic_cast<const play::AIPlayer*>(&actor) != nullptr, i != 0);
        }
        EXPECT_EQ(state->currentActor, state->actors[0]);
        EXPECT_EQ(state->actorIndex, 0);
    }
}

TEST_F(StageTest, SetUpBuildsTheStageInDrawOrder) {
    play("a", 7);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->actors[0]->myTurn);
    EXPECT_FALSE(state->actors[1]->myTurn);
    auto gravity = finch::addons::kite::FinKiteSpace::space->get_gravity();
    EXPECT_EQ(gravity->get_x(), 0);
    EXPECT_EQ(gravity->get_y(), 600);
    EXPECT_EQ(state->damageMask->get_container(), nullptr) << "the mask is never drawn";
    EXPECT_EQ(state->damageMask->get_width(), FinG::width);
    EXPECT_EQ(state->damageMask->get_height(), FinG::height);

    const finch::FinBasic* order[] = {state->emptySpr.get(),      state->fullSpr.get(),        state->actors[0].get(),
                                      state->actors[1].get(),      state->aimIndicator.get(),   state->bulletGroup.get(),
                                      state->shockwaveGroup.get(), state->healthBarGroup.get(), state->flashSprite.get()};
    int last = -1;
    for (const finch::FinBasic* member : order) {
        const int at = memberIndex(*state, member);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_FALSE(state->flashSprite->visible);
    EXPECT_EQ(state->flashSprite->scrollFactor->x, 0);
    EXPECT_EQ(state->flashSprite->scrollFactor->y, 0);
    // Turned and placed about the middle of its 88 px picture, so that the middle is the aim point.
    EXPECT_EQ(state->aimIndicator->offset->x, 44);
    EXPECT_EQ(state->aimIndicator->origin->y, 44);
    // The player has the turn, so the aim marker shows 100 px right of its middle (aim 0).
    EXPECT_TRUE(state->aimIndicator->visible);
    const Actor& player = *state->actors[0];
    EXPECT_DOUBLE_EQ(state->aimIndicator->x, player.get_x() + player.get_width() * 0.5 + 100);
    EXPECT_DOUBLE_EQ(state->aimIndicator->y, player.get_y());
}

TEST_F(StageTest, TheFullPictureIsOpaqueAfterSetUpAndAgainOnRetry) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        play("a");
        ASSERT_NE(state, nullptr);
        heron::display::BitmapData* full = state->fullSpr->get_pixels();
        ASSERT_NE(full, nullptr);
        for (int y = 0; y < FinG::height; y += 37) {
            for (int x = 0; x < FinG::width; x += 41) ASSERT_EQ(full->getPixel32(x, y) >> 24, 0xFFu) << x << "," << y;
        }
        // Black in the mask becomes a hole in the full picture; the next stage must not see it.
        const heron::geom::Rectangle hole(600, 300, 80, 60);
        state->damageMask->get_pixels()->fillRect(&hole, 0xFF000000);
        state->damageMask->dirty = true;
        state->updateDamageMask();
        EXPECT_EQ(full->getPixel32(640, 330) >> 24, 0u);
        EXPECT_EQ(full->getPixel32(590, 330) >> 24, 0xFFu);
    }
}

// A map's pictures are read when it is picked, each decoded once: the stage shows and carves what
// it decoded. A retry decodes them afresh, as the pictures of the last stage were carved.
TEST_F(StageTest, AStageDecodesEachOfItsMapsPicturesOnce) {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    static int decodes = 0;
    static decltype(CFFI::wren_image_load_bytes) fromBytes = nullptr;
    static decltype(CFFI::wren_image_load_file) fromFile = nullptr;
    fromBytes = CFFI::wren_image_load_bytes;
    fromFile = CFFI::wren_image_load_file;
    CFFI::wren_image_load_bytes = [](const runtime::Value& bytes, const runtime::Value& buffer) {
        ++decodes;
        return fromBytes(bytes, buffer);
    };
    CFFI::wren_image_load_file = [](const runtime::Value& path, const runtime::Value& buffer) {
        ++decodes;
        return fromFile(path, buffer);
    };
    struct Restore {
        ~Restore() {
            CFFI::wren_image_load_bytes = fromBytes;
            CFFI::wren_image_load_file = fromFile;
        }
    } restore;
    for (const char* map : {"a", "c", "c"}) {
        SCOPED_TRACE(map);
        decodes = 0;
        play(map);
        ASSERT_NE(state, nullptr);
        ASSERT_FALSE(state->actors.empty());
        EXPECT_EQ(decodes, 3) << "the empty and the full picture and the mask";
    }
}

TEST_F(StageTest, DescriptionCoordinatesCountAsNumbersOrZero) {
    // The same stage described once with odd values and once with the numbers they stand for: with
    // the same seed every actor ends its first step at the same place.
    const char* odd = R"({"spawn":[{"x":200,"y":100.5,"extra":[1]},{"x":300.25},{"x":true,"y":150},
                                    {"x":"12","y":80},{"x":600,"y":false},{"x":700,"y":null},
                                    {"x":-0.0,"y":5000},{"x":[5],"y":{"z":1}}],
                          "layout":{}})";
    const char* plain = R"({"spawn":[{"x":200,"y":100.5},{"x":300.25,"y":0},{"x":1,"y":150},
                                      {"x":0,"y":80},{"x":600,"y":0},{"x":700,"y":0},
                                      {"x":0,"y":5000},{"x":0,"y":0}]})";
    std::vector<std::pair<double, double>> places[2];
    for (int round = 0; round < 2; ++round) {
        stage.describe("b", round == 0 ? odd : plain);
        play("b");
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->actors.size(), 8u) << (stage.errors().empty() ? "" : stage.errors().back());
        for (const auto& actor : state->actors) places[round].emplace_back(actor->get_x(), actor->get_y());
    }
    for (size_t i = 0; i < places[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(places[0][i].first, places[1][i].first);
        EXPECT_DOUBLE_EQ(places[0][i].second, places[1][i].second);
    }
}

// Water is where the description's spans say, below each span's surface and from its x0 up to
// its x1; entries that are not objects are passed over and coordinates count as the spawn
// points' do. The real maps have the water their pictures show.
TEST_F(StageTest, TheStageKnowsItsWaterFromTheDescription) {
    stage.describe("b", R"({"spawn":[{"x":600,"y":100}],
                            "water":[{"x0":100,"x1":200,"y":500},"sea",{"x0":"12","x1":300,"y":600},
                                     {"x0":700,"x1":800,"y":true}]})");
    struct Point {
        double x, y;
        bool under;
    };
    struct Case {
        const char* map;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"b", {{150, 501, true}, {150, 500, false}, {99, 501, false}, {0, 601, true}, {250, 550, false},
               {300, 700, false}, {750, 2, true}, {900, 719, false}}},
        {"a", {{640, 719, false}, {5, 719, false}}},
        {"c", {{5, 593, true}, {5, 592, false}, {1270, 700, true}}},
        {"d", {{640, 661, true}, {640, 660, false}, {400, 719, false}, {900, 719, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        play(c.map);
        ASSERT_NE(state, nullptr);
        ASSERT_FALSE(state->actors.empty());
        for (const Point& p : c.points) {
            EXPECT_EQ(state->underWater(p.x, p.y), p.under) << p.x << "," << p.y;
        }
    }
}

TEST_F(StageTest, AMapThatCannotBePlayedIsReportedAndLeft) {
    struct Case {
        const char* map;
        const char* json;
    };
    const Case cases[] = {{"nodescription", nullptr},
                          {"broken", R"({"spawn":[{"x":1,"y":2}])"},
                          {"nospawn", R"({"spawns":[{"x":1,"y":2}]})"},
                          {"emptyspawn", R"({"spawn":[]})"},
                          {"notarray", R"({"spawn":{"x":1,"y":2}})"},
                          {"notobject", R"([{"x":1,"y":2}])"},
                          {"nopictures", R"({"spawn":[{"x":1,"y":2}]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        if (c.json) stage.describe(c.map, c.json);
        ASSERT_NE(stage.start("a"), nullptr);
        const size_t before = stage.errors().size();
        play(c.map);
        ASSERT_NE(state, nullptr) << "the switch to the stage itself happens";
        EXPECT_GT(stage.errors().size(), before);
        EXPECT_TRUE(state->actors.empty());
        stage.game.frames(1);
        EXPECT_EQ(PlayStageFixture::stage(), nullptr) << "left for the menus";
    }
}

TEST_F(StageTest, TheTurnPassesOnTheStepWhenASecondOfStepsHasRun) {
    ASSERT_NE(onFloor("b", R"({"spawn":[{"x":200,"y":441},{"x":500,"y":441},{"x":800,"y":441}]})", 500, 7, 0), nullptr);
    std::vector<Actor*> actors;
    for (auto& a : state->actors) actors.push_back(a.get());

    state->queueNextTurn();
    EXPECT_FALSE(actors[0]->myTurn);
    EXPECT_TRUE(state->awaitingNextTurn);
    // The countdown runs through the steps' own elapsed times; the hand-over comes in the first
    // step after which their sum exceeds one second.
    double sum = 0;
    int steps = 0;
    while (!actors[1]->myTurn && steps < 200) {
        const double before = sum;
        stage.game.frames(1);
        sum += FinG::elapsed;
        ++steps;
        if (!actors[1]->myTurn) {
            EXPECT_LE(sum, 1.0 + 1e-12) << "still waiting after " << before;
        }
    }
    EXPECT_GT(sum, 1.0);
    EXPECT_LE(sum - FinG::elapsed, 1.0);
    EXPECT_EQ(state->actorIndex, 1);
    EXPECT_FALSE(state->awaitingNextTurn);
    // The computer's turn ends (as its shot would end it); with the third dead the turn wraps to
    // the player.
    actors[2]->hurt(3);
    EXPECT_FALSE(actors[2]->alive);
    state->queueNextTurn();
    EXPECT_FALSE(actors[1]->myTurn);
    for (int i = 0; i < 70 && !actors[0]->myTurn; ++i) stage.game.frames(1);
    EXPECT_TRUE(actors[0]->myTurn);
    EXPECT_EQ(state->actorIndex, 0);
    EXPECT_TRUE(actors[2]->myTurn) << "a dead actor stepped over was handed the flag on the way";
}

TEST_F(StageTest, TheEndOfTheStageFollowsWhoIsAlive) {
    stage.describe("b", R"({"spawn":[{"x":200,"y":441},{"x":500,"y":441},{"x":800,"y":441}]})");
    play("b");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->checkEndState(), EndState::NONE);
    state->actors[1]->hurt(3);
    EXPECT_EQ(state->checkEndState(), EndState::NONE);
    state->actors[2]->hurt(5);
    EXPECT_EQ(state->checkEndState(), EndState::PLAYER) << "the player alone wins";
    state->actors[0]->hurt(3);
    EXPECT_EQ(state->checkEndState(), EndState::AI);
    EXPECT_EQ(play::toString(EndState::NONE), "EndState.NONE");
    EXPECT_EQ(play::toString(EndState::PLAYER), "EndState.PLAYER");
    EXPECT_EQ(play::toString(EndState::AI), "EndState.AI");
    EXPECT_EQ(runtime::Value(runtime::Ref<PlayState>(state)).field("checkEndState").call().toString(), "AI");

    // One blast that kills the last of both sides loses the stage.
    PlayState* again = stage.start("b");
    ASSERT_NE(again, nullptr);
    again->actors[1]->hurt(3);
    for (auto& actor : again->actors) actor->hurt(1.0);
    for (auto& actor : again->actors) actor->hurt(2.0);
    EXPECT_EQ(again->checkEndState(), EndState::AI);
}

TEST_F(StageTest, TheCurrentActorDyingEndsItsTurn) {
    ASSERT_NE(onFloor("c", R"({"spawn":[{"x":200,"y":441},{"x":800,"y":441}]})", 500, GameHarness::kSeed, 0), nullptr);
    state->actors[0]->hurt(3);
    stage.game.frames(1);
    EXPECT_FALSE(state->actors[0]->myTurn);
    stage.game.frames(1);
    EXPECT_TRUE(state->awaitingNextTurn);
    EXPECT_FALSE(state->aimIndicator->visible);
    EXPECT_EQ(state->checkEndState(), EndState::AI);
}

}  // namespace
