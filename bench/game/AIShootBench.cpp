// The computer opponent's shoot frame on map a, after the player's first shot: from the same generator state every time, the
// clear-line rays, up to three simulated flights with their circle queries, the notices and the
// start of the charge, in the benchmark thread's processor time of the mean round of eight turns
// (a busy machine still lengthens it; the limit lies far above). Reported against the limit of
// 1 ms as `of_limit`, with the heap allocations of the phase in the first and in the hundredth
// turn: every pooled vector and ray result goes back, so the two counts are equal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/FinG.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/math/FinRandom.h"
#include "finch/sound/FinSound.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "game/PlayStageFixture.h"
#include "runtime/Weak.h"
#include "source/play/AIPlayer.h"
#include "source/play/PlayState.h"

namespace {

constexpr double kLimitMs = 1.0;
constexpr int32_t kSeed = 7;

// One turn's shoot phase from the seed's generator state; the charge sound is let go after it, as
// its end would, so that every turn finds the same sounds in the pool.
uint64_t shootTurn(play::AIPlayer& ai, const runtime::Ref<play::Actor>& target, double generator) {
    ai.set_myTurn(true);
    ai.target = target;
    finch::FinG::random->internalSeed = generator;
    bench::AllocScope scope;
    ai.shootPhase(1.0 / 60);
    const uint64_t allocations = scope.count();
    if (ai.chargeSound) {
        runtime::Ref<finch::sound::FinSound> sound = ai.chargeSound;
        ai.chargeSound = nullptr;
        sound->cleanup(sound->autoDestroy, true);
    }
    ai.set_myTurn(false);
    return allocations;
}

const bench::Goal shootMsGoal("AIShootFrame/ms", kLimitMs);
// Whatever the first turn allocates, the hundredth allocates no more.
const bench::Goal shootGrowthGoal("AIShootFrame/allocs_turn100_beyond_turn1", 0);

void BM_AIShootFrame(benchmark::State& state) {
    shootMsGoal.begin();
    shootGrowthGoal.begin();
    testsupport::PlayStageFixture stage;
    if (!stage.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    stage.game.readBack(false);
    play::PlayState* play = stage.start("a", kSeed);
    if (!play || play->actors.size() != 2) {
        state.SkipWithError("no stage on map a");
        return;
    }
    auto* ai = dynamic_cast<play::AIPlayer*>(play->actors[1].get());
    // The player's turn as the keys play it (a third of the power, straight ahead), then the
    // opponent's first turn as the game plays it, up to the frame of its shoot phase.
    stage.game.keyDown(finch::input::keyboard::FinKey::X);
    stage.game.frames(20);
    stage.game.keyUp(finch::input::keyboard::FinKey::X);
    for (int frame = 0; frame < 60 * 15 && ai->turnPhase != &play::AIPlayer::shootPhase; ++frame) stage.game.frames(1);
    if (ai->turnPhase != &play::AIPlayer::shootPhase) {
        state.SkipWithError("the opponent never reached its shoot phase");
        return;
    }
    const runtime::Ref<play::Actor> target = ai->target;
    const double generator = finch::FinG::random->internalSeed;
    // The framework's sound list makes a sound object only when none of its members is free, and
    // whether the player's charge, launch and blast sounds have ended by now depends on the
    // mixer's real time: one sound played and let go leaves a free member for the first turn, as
    // every later turn finds the one let go by the turn before.
    {
        runtime::Ref<finch::sound::FinSound> warm =
            finch::FinG::sound->play(runtime::Value("assets/sounds/charge.wav"), 0.5, false, nullptr, true);
        warm->cleanup(warm->autoDestroy, true);
    }
    // The charge sound's end handler refers to the opponent weakly, and an object makes its one
    // weak-reference block at the first such reference and keeps it for its life: one allocation
    // in the opponent's first shoot phase ever, no pool. Made here, it leaves the turns' counts to
    // what they return.
    const runtime::Weak<play::AIPlayer> weakBlock(ai);

    const uint64_t firstTurn = shootTurn(*ai, target, generator);
    const uint64_t secondTurn = shootTurn(*ai, target, generator);
    uint64_t hundredthTurn = 0;
    for (int turn = 3; turn <= 100; ++turn) hundredthTurn = shootTurn(*ai, target, generator);

    // A shoot phase lasts less than the shortest round the thread clock reads (Rounds.h): a round
    // is eight turns, each with its set-up and the charge sound let go, which count in with it.
    constexpr int kTurnsPerRound = 8;
    bench::Rounds rounds;
    for (auto _ : state) {
        const auto start = bench::ThreadClock::now();
        for (int i = 0; i < kTurnsPerRound; ++i) shootTurn(*ai, target, generator);
        rounds.add(bench::ThreadClock::now() - start);
    }
    const double ms = rounds.meanMs() / kTurnsPerRound;
    state.counters["ms"] = ms;
    state.counters["of_limit"] = ms / kLimitMs;
    state.counters["allocs_turn1"] = static_cast<double>(firstTurn);
    state.counters["allocs_turn2"] = static_cast<double>(secondTurn);
    state.counters["allocs_turn100"] = static_cast<double>(hundredthTurn);
    shootMsGoal.record(ms);
    shootGrowthGoal.record(static_cast<double>(hundredthTurn) - static_cast<double>(firstTurn));
}
BENCHMARK(BM_AIShootFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
