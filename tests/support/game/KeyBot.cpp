#include "game/KeyBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/input/keyboard/FinKey.h"
#include "kite/dynamics/InteractionFilter.h"
#include "source/play/AIPlayer.h"
#include "source/play/CollisionGroups.h"
#include "source/play/PlayState.h"
#include "source/play/Player.h"

namespace testsupport {

namespace {

using finch::input::keyboard::FinKey;

// The player's aim turns this far per step of 1/60 s; the charge rises by a step's time.
constexpr double kAimStep = 1.5;
constexpr double kPowerStep = 1.0 / 60;

play::PlayState* playedStage() {
    auto* state = dynamic_cast<play::PlayState*>(finch::FinG::get_state());
    return state && !state->subState ? state : nullptr;
}

}  // namespace

KeyBot::KeyBot(GameHarness& game)
    : game_(game),
      terrain_(runtime::make<kite::dynamics::InteractionFilter>(play::collision::GROUND, play::collision::GROUND)) {}

KeyBot::KeyBot(GameHarness& game, std::vector<Turn> script) : KeyBot(game) {
    script_ = std::move(script);
    scripted_ = true;
}

KeyBot::~KeyBot() = default;

KeyBot::Turn KeyBot::turnKeys(bool facingRight, double aimHeight, double aimAngle, double power) {
    Turn keys;
    // The search's angles lie either side of straight up: up to 70 degrees above the horizon,
    // plus the aim error.
    const bool right = std::cos(aimAngle * M_PI / 180) >= 0;
    if (right != facingRight) keys.push_back({right ? FinKey::D : FinKey::A, 1});
    const double height = right ? aimAngle : 180 - aimAngle;
    const double wanted = std::remainder(height, 360.0);
    const int steps = static_cast<int>(std::lround(std::abs(wanted - aimHeight) / kAimStep));
    if (steps > 0) keys.push_back({wanted < aimHeight ? FinKey::W : FinKey::S, steps});
    keys.push_back({FinKey::X, std::max(1, static_cast<int>(std::lround(power / kPowerStep)))});
    return keys;
}

play::Actor* KeyBot::nearestTarget(const play::PlayState& state, const play::Player& player) {
    play::Actor* target = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& actor : state.actors) {
        if (!actor->alive || actor->getTeam() == 0) continue;
        const double distance = std::hypot(actor->get_x() - player.get_x(), actor->get_y() - player.get_y());
        if (distance < best) {
            best = distance;
            target = actor.get();
        }
    }
    return target;
}

KeyBot::Turn KeyBot::walkTurn(const play::PlayState& state, const play::Player& player) {
    // As the computer walks: toward the nearest one until 200 px from it, for at most 5 s.
    const play::Actor* target = nearestTarget(state, player);
    if (!target) return {};
    const double dx = target->get_x() - player.get_x();
    const double walk = std::abs(dx) - play::AIPlayer::kStandOff;
    if (walk < play::AIPlayer::kGoalSlack) return {};
    const int steps =
        static_cast<int>(std::lround(std::min(play::AIPlayer::kMoveTime, walk / play::Actor::kWalkSpeed) * 60));
    return {{dx > 0 ? FinKey::D : FinKey::A, steps}};
}

KeyBot::Turn KeyBot::searchedTurn(const play::PlayState& state, play::Player& player) {
    play::Actor* target = nearestTarget(state, player);
    // Nobody left to aim at (the last one fell off during this turn): any shot ends the turn,
    // and a full-power one lands away from the player.
    if (!target) return {{FinKey::X, 60}};
    const play::ShotChoice choice = play::AIPlayer::chooseShot(player, *target, *terrain_, -1, false);
    return turnKeys(player.facingRight, player.aimHeight, choice.aimAngle, choice.power);
}

void KeyBot::releaseAll() {
    if (down_ && next_ < plan_.size()) game_.keyUp(plan_[next_].key);
    down_ = false;
    plan_.clear();
    next_ = 0;
    held_ = 0;
}

void KeyBot::beforeFrame() {
    play::PlayState* state = playedStage();
    auto* player = state && !state->actors.empty() ? dynamic_cast<play::Player*>(state->actors[0].get()) : nullptr;
    if (!player || !player->myTurn || !player->alive) {
        releaseAll();
        planned_ = false;
        return;
    }
    if (!planned_) {
        planned_ = true;
        aimed_ = scripted_;
        plan_ = scripted_ ? (played_.size() < script_.size() ? script_[played_.size()] : Turn{{FinKey::X, 1}})
                          : walkTurn(*state, *player);
        played_.push_back(plan_);
        next_ = 0;
        held_ = 0;
    }
    // The search runs where the walk ended, as the computer's does.
    if (!aimed_ && next_ >= plan_.size() && !down_) {
        aimed_ = true;
        const Turn shot = searchedTurn(*state, *player);
        plan_.insert(plan_.end(), shot.begin(), shot.end());
        played_.back() = plan_;
    }
    if (next_ >= plan_.size()) return;
    if (down_ && held_ == plan_[next_].steps) {
        game_.keyUp(plan_[next_].key);
        down_ = false;
        ++next_;
    }
    // The next key goes down in the same step as the last one comes up.
    if (next_ < plan_.size() && !down_) {
        game_.keyDown(plan_[next_].key);
        down_ = true;
        held_ = 0;
    }
    if (down_) ++held_;
}

}  // namespace testsupport
