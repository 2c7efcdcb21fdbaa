// A whole stage of map a played from a seed by the player's keys alone (SDL's queue, the game's
// real input road) against the computer: one script that wins and one that loses, watched step by
// step: whose turn it is, every change of health against the blast that made it, every death,
// the panel one shot-free second after the last blast, and the save file in the temporary home.
//
// Each script ends the stage with the player's first shot, before the computer ever has a turn:
// how the computer walks and how well it aims cannot change the outcome. The actors stand where
// the test's own description of map a puts them, on the map's real ground. The scripts were found
// once by trying keys on that ground and are kept as plain keys, so that the test pins the game
// rather than any search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/util/FinSave.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "game/KeyBot.h"
#include "game/GameOnStage.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "runtime/StringMap.h"
#include "source/SaveData.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"
#include "wren/utils/Unserializer.h"

namespace wholestage_test {

using finch::FinG;
using finch::input::keyboard::FinKey;
using play::PlayState;
using testsupport::KeyBot;
using testsupport::GameOnStage;

constexpr int32_t kSeed = 7;

// Where the two actors stand: the player first, then the computer (the seed's shuffle keeps two
// spawn points in their order).
struct Spots {
    int playerX, playerY;
    int computerX, computerY;

    [[nodiscard]] std::string description() const {
        const auto point = [](int x, int y) {
            return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
        };
        return R"({"spawn":[)" + point(playerX, playerY) + "," + point(computerX, computerY) + "]}";
    }
};

// The player on the hilltop, the computer at the map's left edge. The one turn: a tap of A to face
// left, the aim key held (W up, 1.5 degrees a step) and the fire key held (1/60 of full power a
// step). The shot lands beside the computer on its right, and the blast throws it over
// the left edge, with health left, before the turn could pass to it. The shot lands in the middle
// of the span of landing points that do this: a step more or less of power still wins.
const Spots kWinningSpots{600, 231, 0, 437};
const std::vector<KeyBot::Turn> kWinning = {{{FinKey::A, 1}, {FinKey::W, 2}, {FinKey::X, 51}}};

// The player at the map's left edge, the computer where map a puts it. A tap of the fire key: the
// shot drops at the player's feet, hurts it and throws it over the left edge.
const Spots kLosingSpots{10, 441, 1100, 483};
const std::vector<KeyBot::Turn> kLosing = {{{FinKey::X, 1}}};

constexpr double kRadius = 50;

// What a blast at (x, y) takes from an actor whose body stands at (bx, by): k when one of the
// body's three shapes (circles of radius 10 at (20, 12) and (20, 49), the box from (12, 11) to
// (29, 54)) reaches into the circle, nothing otherwise.
double damage(double x, double y, double bx, double by) {
    const auto circleReaches = [&](double cx, double cy) { return std::hypot(x - bx - cx, y - by - cy) < kRadius + 10; };
    const double nearestX = std::clamp(x, bx + 12, bx + 29);
    const double nearestY = std::clamp(y, by + 11, by + 54);
    const bool reaches =
        circleReaches(20, 12) || circleReaches(20, 49) || std::hypot(x - nearestX, y - nearestY) < kRadius;
    if (!reaches) return 0;
    return 1 - std::min(std::hypot(x - bx, y - by) / (2 * kRadius), 1.0);
}

// What a stage's play showed, step by step.
struct Played {
    std::vector<int> turns{0};  // the player has the first turn from the set-up on
    std::vector<int> blastSteps;
    std::vector<int> hitsOn;  // per actor, blasts that took health
    std::vector<int> deaths;  // actor indices in the order they died
    std::vector<int> deathSteps;
    int panelStep = -1;
    double sinceLastBlast = 0;  // game time from the last blast's step to the panel's, both counted
    // For each turn after the first: game time from the step in which the last shot was gone to
    // the step in which the turn began, both counted.
    std::vector<double> handOvers;
    std::vector<KeyBot::Turn> keys;
};

// Watches a stage step by step and checks each step's changes as they come.
class StageWatch {
public:
    StageWatch(PlayState& state, Played& out) : state_(state), out_(out) { out_.hitsOn.assign(state.actors.size(), 0); }

    void before() {
        was_.clear();
        for (const auto& actor : state_.actors) was_.push_back({actor->health, actor->alive, actor->myTurn});
        rings_ = state_.shockwaveGroup->members->size();
        shotBefore_ = shotFlying();
    }

    void after(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto& rings = *state_.shockwaveGroup->members;
        const bool blasted = rings.size() > rings_;
        double bx = 0, by = 0;
        if (blasted) {
            ASSERT_EQ(rings.size(), rings_ + 1) << "one blast a step";
            // Rings are never killed, so each blast makes a new one, placed at the blast's centre.
            const auto* ring = static_cast<const finch::FinObject*>(rings.back().get());
            bx = ring->x;
            by = ring->y;
            out_.blastSteps.push_back(step);
            out_.sinceLastBlast = 0;
        }
        out_.sinceLastBlast += FinG::elapsed;
        // A shot that explodes in the step it was fired in is never seen flying.
        if ((shotBefore_ || blasted) && !shotFlying()) sinceShotGone_ = 0;
        sinceShotGone_ += FinG::elapsed;
        for (size_t i = 0; i < state_.actors.size(); ++i) {
            SCOPED_TRACE("actor " + std::to_string(i));
            const play::Actor& actor = *state_.actors[i];
            const Was& was = was_[i];
            // Blasts push but do not move the bodies within the step: the position now is the
            // one the blast saw.
            const auto position = actor.body->get_position();
            const double k = blasted && was.alive ? damage(bx, by, position->get_x(), position->get_y()) : 0;
            EXPECT_NEAR(was.health - actor.health, k, 1e-9);
            if (k > 0) ++out_.hitsOn[i];
            if (was.alive && !actor.alive) {
                out_.deaths.push_back(static_cast<int>(i));
                out_.deathSteps.push_back(step);
                EXPECT_TRUE(actor.health <= 0 || !actor.sprShaft->isOnScreen(nullptr)) << "died unhurt on the screen";
            }
            if (!was.alive) {
                EXPECT_FALSE(actor.alive) << "the dead stay dead";
            }
            if (!was.myTurn && actor.myTurn) {
                out_.turns.push_back(static_cast<int>(i));
                out_.handOvers.push_back(sinceShotGone_);
            }
            EXPECT_TRUE(std::isfinite(actor.get_x()) && std::isfinite(actor.get_y()));
        }
    }

private:
    bool shotFlying() const {
        for (const auto& shot : *state_.bulletGroup->members) {
            if (shot && shot->exists && shot->alive) return true;
        }
        return false;
    }

    struct Was {
        double health;
        bool alive;
        bool myTurn;
    };
    PlayState& state_;
    Played& out_;
    std::vector<Was> was_;
    size_t rings_ = 0;
    bool shotBefore_ = false;
    double sinceShotGone_ = 0;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WholeStageTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The test watches the game's state, not its pictures.
        stage.game.readBack(false);
        savePath = finch::util::_FinSave::FinSharedObject::getPath("", "quobbler");
        ASSERT_EQ(savePath.rfind(stage.game.home().path(), 0), 0u) << "the save lies in the temporary home";
        // A save on disk before the stage: the sound settings, as the sound tray stores them after
        // a change of volume.
        FinG::save->data.setField("mute", runtime::Value(false));
        FinG::save->data.setField("volume", runtime::Value(0.5));
        ASSERT_TRUE(FinG::save->flush());
        saveBefore = fileText(savePath);
        ASSERT_FALSE(saveBefore.empty());
    }

    // Plays map a with the actors at `spots` from the seed with `script` until a panel opens (two
    // minutes of game time at most).
    Played play(const Spots& spots, const std::vector<KeyBot::Turn>& script) {
        Played played;
        stage.describe("a", spots.description());
        EXPECT_NE(GameOnStage::play("a", kSeed), nullptr);
        if (!state) return played;
        EXPECT_EQ(state->actors.size(), 2u);
        if (state->actors.size() != 2u) return played;
        EXPECT_EQ(state->actors[0]->get_x(), spots.playerX);
        EXPECT_EQ(state->actors[1]->get_x(), spots.computerX);
        KeyBot bot(stage.game, script);
        StageWatch watch(*state, played);
        for (int step = 1; step <= 60 * 120 && !::testing::Test::HasFatalFailure(); ++step) {
            bot.beforeFrame();
            watch.before();
            stage.game.frames(1);
            watch.after(step);
            if (state->subState) {
                played.panelStep = step;
                break;
            }
        }
        played.keys = bot.played();
        return played;
    }

    // Turns alternate from the player's on, each handed over in the step in which one second of
    // game time had passed since the last turn's shot was gone; the last death came with or after
    // the last blast, and the panel opened in the step in which a second had passed since that
    // blast.
    static void expectTurnsAndTheEnd(const Played& played, const std::vector<KeyBot::Turn>& script) {
        for (size_t i = 0; i < played.turns.size(); ++i) EXPECT_EQ(played.turns[i], static_cast<int>(i % 2)) << "turn " << i;
        ASSERT_EQ(played.handOvers.size() + 1, played.turns.size());
        for (size_t i = 0; i < played.handOvers.size(); ++i)
            EXPECT_NEAR(played.handOvers[i], 1.0, FinG::elapsed / 2) << "turn " << i + 1;
        EXPECT_EQ(played.keys, script) << "every turn of the script played, and no more";
        ASSERT_GT(played.panelStep, 0) << "no panel";
        ASSERT_FALSE(played.blastSteps.empty());
        ASSERT_FALSE(played.deathSteps.empty());
        EXPECT_GE(played.deathSteps.back(), played.blastSteps.back());
        EXPECT_NEAR(played.sinceLastBlast, 1.0, FinG::elapsed / 2);
    }

    std::string savePath;
    std::string saveBefore;
};

TEST_F(WholeStageTest, TheWinningScriptTakesMapAAndTheSaveRecordsIt) {
    const Played played = play(kWinningSpots, kWinning);
    ASSERT_FALSE(HasFatalFailure());
    expectTurnsAndTheEnd(played, kWinning);
    EXPECT_EQ(played.turns, std::vector<int>{0}) << "the computer never had a turn";

    // The one blast hurt the computer and threw it off the screen with health left; the player,
    // far from it, was untouched.
    EXPECT_EQ(played.blastSteps.size(), 1u);
    EXPECT_EQ(played.hitsOn.at(0), 0);
    EXPECT_EQ(played.hitsOn.at(1), 1);
    EXPECT_EQ(played.deaths, std::vector<int>{1});
    EXPECT_GT(state->actors[1]->health, 0);
    EXPECT_FALSE(state->actors[1]->sprShaft->isOnScreen(nullptr));
    EXPECT_TRUE(state->actors[0]->alive);

    auto* panel = dynamic_cast<menu::StageCompleteSubState*>(state->subState.get());
    ASSERT_NE(panel, nullptr) << "Stage Complete";
    EXPECT_EQ(panel->nextMap, std::optional<std::string>("b"));

    // The completion is in the file in the home, read back as the next start would read it.
    const std::string saved = fileText(savePath);
    EXPECT_NE(saved, saveBefore);
    const runtime::Value data = wren::utils::Unserializer::run(saved);
    EXPECT_EQ(data.field("stagesComplete"), runtime::Value(1));
    EXPECT_EQ(data.field("volume"), runtime::Value(0.5)) << "kept beside the record";
    const auto flags = runtime::cast<runtime::StringMap>(data.field("stageCompleteFlag").asObject());
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->get("a"), runtime::Value(true));
    EXPECT_EQ(flags->size(), 1u);
}

TEST_F(WholeStageTest, TheLosingScriptEndsInGameOverAndLeavesTheSaveAlone) {
    const Played played = play(kLosingSpots, kLosing);
    ASSERT_FALSE(HasFatalFailure());
    expectTurnsAndTheEnd(played, kLosing);
    EXPECT_EQ(played.turns, std::vector<int>{0}) << "the computer never had a turn";

    // The player's own shot took some of its health and threw it off the screen with health left.
    EXPECT_EQ(played.blastSteps.size(), 1u);
    EXPECT_EQ(played.hitsOn.at(0), 1);
    EXPECT_EQ(played.hitsOn.at(1), 0);
    EXPECT_EQ(played.deaths, std::vector<int>{0});
    EXPECT_GT(state->actors[0]->health, 0);
    EXPECT_FALSE(state->actors[0]->sprShaft->isOnScreen(nullptr));
    EXPECT_TRUE(state->actors[1]->alive);

    auto* panel = dynamic_cast<menu::GameOverSubState*>(state->subState.get());
    ASSERT_NE(panel, nullptr) << "Game Over";
    EXPECT_EQ(panel->thisStage, "a");

    // Nothing was recorded, in memory or on disk, also while the panel stays.
    stage.game.frames(30);
    EXPECT_EQ(SaveData::get_stagesComplete(), 0);
    EXPECT_EQ(fileText(savePath), saveBefore);
}

}  // namespace wholestage_test
