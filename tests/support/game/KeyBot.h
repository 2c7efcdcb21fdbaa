// Plays the player's actor by its keys, as well as the computer plays its own: in each of the
// player's turns it walks toward the nearest living computer actor as the computer walks (until
// 200 px from it, at most 5 s), runs the computer opponent's own search (AIPlayer::chooseShot)
// from there, then presses what a person would press through the harness (SDL's queue, the
// game's real input road): a tap of left or right to face that way, an aim key held for as many
// steps as the aim needs (1.5 degrees a step), the fire key held for as many steps as the power
// needs (1/60 a step) and let go.
//
// Given a script instead, it plays the script's keys turn by turn and searches nothing; what it
// played either way can be read back as a script.
//
//   KeyBot bot(game);
//   for (;;) { bot.beforeFrame(); game.frames(1); }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "runtime/Ref.h"

namespace kite::dynamics {
class InteractionFilter;
}
namespace play {
class Actor;
class PlayState;
class Player;
}  // namespace play

namespace testsupport {

class KeyBot {
public:
    // One key held for a number of steps.
    struct Hold {
        int32_t key;
        int steps;
        bool operator==(const Hold&) const = default;
    };
    using Turn = std::vector<Hold>;

    explicit KeyBot(GameHarness& game);
    // Plays `script[n]` in the player's n-th turn; past its end, a tap of the fire key.
    KeyBot(GameHarness& game, std::vector<Turn> script);
    ~KeyBot();
    KeyBot(const KeyBot&) = delete;
    KeyBot& operator=(const KeyBot&) = delete;

    // What the bot presses in one turn, in order, from the turn's first step.
    static Turn turnKeys(bool facingRight, double aimHeight, double aimAngle, double power);

    // Presses and releases what the coming step needs; releases everything when no stage is
    // played or it is not the player's turn.
    void beforeFrame();
    // The keys of every turn begun so far.
    [[nodiscard]] const std::vector<Turn>& played() const { return played_; }

private:
    static play::Actor* nearestTarget(const play::PlayState& state, const play::Player& player);
    static Turn walkTurn(const play::PlayState& state, const play::Player& player);
    Turn searchedTurn(const play::PlayState& state, play::Player& player);
    void releaseAll();

    GameHarness& game_;
    runtime::Ref<kite::dynamics::InteractionFilter> terrain_;
    std::vector<Turn> script_;
    bool scripted_ = false;
    std::vector<Turn> played_;
    Turn plan_;
    size_t next_ = 0;
    int held_ = 0;  // steps the current hold has run
    bool down_ = false;
    bool planned_ = false;
    bool aimed_ = false;
};

}  // namespace testsupport
