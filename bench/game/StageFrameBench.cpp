// A steady stage with four actors standing on a floor, the player's turn running and its aim
// marker shown, through the whole program as the game harness runs it:
// - the whole frame (the native loop's pass with the framework's update step, the draw and the
//   display layer's render) beside the machine's limit for the same draws: the rectangles the
//   frame draws (the full map picture, the actors' sprites, the aim marker, the health bars with
//   their filled parts; the empty map picture is clipped to the holes, and there are none yet) as
//   textured quads, blended where the game blends, in one upload, on a context of its own (the
//   game-like peer's way), both in one loop; the limit is 1.5. That ratio is mostly the shared
//   software rasteriser's: the game's own processor time per frame against the peer's has a goal
//   of its own, 6, which a doubling of the game's side of the frame would cross; a warm frame
//   allocates nothing;
// - the stage's own step: the physics world's step and the play state's update (actors, shots,
//   indicators, bars, turn logic), the part of the frame this game adds, which must not allocate;
// - an explosion end to end on map a as its set-up builds it: the blast's effects, both discs,
//   the cells under them rebuilt, the mask copied into the full picture and that picture
//   uploaded to its texture, up to the end of glFinish (limit 4 ms of the main thread's processor
//   time, the median blast); the frames drawn before it
//   are finished first, so that their rasterising is not counted. As between turns, each blast's
//   sound has ended before the next, after a warm-up of a few blasts; its heap allocations
//   (operator new) go against a goal of none.
// Reported: ms, the ratio to the limit and heap allocations per frame, step or explosion.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <optional>
#include <vector>

#include "AllocCounter.h"
#include "GlesLimit.h"
#include "Goal.h"
#include "Rounds.h"
#include "finch/FinBasic.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/math/FinPoint.h"
#include "finch/ui/FinBar.h"
#include "game/PlayStageFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "kite/space/Space.h"
#include "source/play/PlayState.h"

namespace {

using bench::game::LimitFrames;
using bench::game::Rect;
constexpr int kWarmFrames = 30;
constexpr double kLimitRatio = 1.5;
constexpr double kCpuLimitRatio = 6;

// The stage both benchmarks run, settled for four seconds so that every pool and cache has
// reached its steady size; null (the benchmark skipped) when it could not be built.
play::PlayState* fourActorStage(testsupport::PlayStageFixture& stage, benchmark::State& state) {
    if (!stage.ready()) {
        state.SkipWithError("the game did not start");
        return nullptr;
    }
    stage.describe("c", R"({"spawn":[{"x":150,"y":441},{"x":450,"y":441},{"x":750,"y":441},{"x":1050,"y":441}]})");
    play::PlayState* play = stage.start("c");
    if (!play || play->actors.size() != 4) {
        state.SkipWithError("no stage of four actors");
        return nullptr;
    }
    stage.flatFloor(500);
    stage.game.frames(240);
    return play;
}

// What a member draws: every visible sprite's frame as the game draws it, and a bar's filled part
// drawn over it.
void collectDraws(const finch::FinBasic& basic, std::vector<Rect>& out) {
    if (!basic.exists || !basic.visible) return;
    if (const auto* group = dynamic_cast<const finch::group::FinTypedGroup*>(&basic)) {
        if (group->members)
            for (const auto& member : *group->members)
                if (member) collectDraws(*member, out);
        return;
    }
    const auto* sprite = dynamic_cast<const finch::FinSprite*>(&basic);
    if (!sprite || sprite->alpha <= 0) return;
    const std::optional<Rect> drawn = bench::game::spriteDraw(*sprite);
    if (!drawn) return;
    out.push_back(*drawn);
    if (const auto* bar = dynamic_cast<const finch::ui::FinBar*>(sprite)) {
        const double filled = bar->barWidth * bar->get_percent() / 100;
        if (filled > 0)
            out.push_back({drawn->x, drawn->y, static_cast<float>(filled), static_cast<float>(bar->barHeight)});
    }
}

// The game's frame: one pass of the native loop with one update step of the stage.
class StageFrames {
public:
    StageFrames(testsupport::PlayStageFixture& stage, play::PlayState& play) : stage_(stage), play_(play) {
        stage_.game.readBack(false);
        window_ = SDL_GL_GetCurrentWindow();
        context_ = SDL_GL_GetCurrentContext();
    }
    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
    void draw(int) { stage_.game.frames(1); }
    [[nodiscard]] std::vector<Rect> draws() const {
        std::vector<Rect> out;
        for (const auto& member : *play_.members)
            if (member) collectDraws(*member, out);
        return out;
    }

private:
    testsupport::PlayStageFixture& stage_;
    play::PlayState& play_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

const bench::Goal steadyFrameGoal("SteadyFourActorFrame/x_limit", kLimitRatio);
const bench::Goal steadyFrameCpuGoal("SteadyFourActorFrame/x_limit_cpu", kCpuLimitRatio);
const bench::Goal steadyFrameAllocsGoal("SteadyFourActorFrame/allocs_per_frame", 0);

void BM_SteadyFourActorFrame(benchmark::State& state) {
    steadyFrameGoal.begin();
    steadyFrameCpuGoal.begin();
    steadyFrameAllocsGoal.begin();
    testsupport::PlayStageFixture stage;
    play::PlayState* play = fourActorStage(stage, state);
    if (!play) return;
    StageFrames game(stage, *play);
    const std::vector<Rect> draws = game.draws();
    LimitFrames limit(draws);
    bench::game::runBesideLimit(state, game, limit, kWarmFrames,
                                {steadyFrameGoal, steadyFrameCpuGoal, steadyFrameAllocsGoal});
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_SteadyFourActorFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

const bench::Goal stageStepAllocsGoal("SteadyFourActorStageStep/allocs_per_step", 0);

void BM_SteadyFourActorStageStep(benchmark::State& state) {
    stageStepAllocsGoal.begin();
    testsupport::PlayStageFixture stage;
    play::PlayState* play = fourActorStage(stage, state);
    if (!play) return;
    const double step = 1.0 / 60;
    auto& space = *finch::addons::kite::FinKiteSpace::space;
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        space.step(step, finch::addons::kite::FinKiteSpace::velocityIterations,
                   finch::addons::kite::FinKiteSpace::positionIterations);
        play->update(step);
        allocations += scope.count();
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    stageStepAllocsGoal.record(state.counters["allocs/step"]);
}
BENCHMARK(BM_SteadyFourActorStageStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

const bench::Goal explosionMsGoal("StageExplosion/ms", 4);
const bench::Goal explosionAllocsGoal("StageExplosion/allocs_per_explosion", 0);

void BM_StageExplosion(benchmark::State& state) {
    explosionMsGoal.begin();
    explosionAllocsGoal.begin();
    testsupport::PlayStageFixture stage;
    if (!stage.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    play::PlayState* play = stage.start("a", 7);
    auto* renderer = play ? dynamic_cast<heron::display::OpenGLRenderer*>(stage.game.stage()->__renderer.get()) : nullptr;
    if (!play || !play->fullSpr || !renderer) {
        state.SkipWithError("no stage of map a on the GL renderer");
        return;
    }
    stage.game.readBack(false);
    stage.game.frames(30);
    heron::display::BitmapData& full = *play->fullSpr->get_pixels();
    // Long enough for a blast's sound (1.5 s) to end.
    constexpr int kFramesBetween = 100;
    // The sound's end comes from the audio source's clock, not the frames': between blasts the
    // frames go on until it has come, as between turns.
    const auto framesUntilTheSoundEnded = [&] {
        stage.game.frames(kFramesBetween);
        const auto playing = [] {
            for (const auto& member : *finch::FinG::sound->list->members)
                if (member && member->exists) return true;
            return false;
        };
        for (int i = 0; i < 6000 && playing(); ++i) stage.game.frames(1);
    };
    // The warm-up's blasts lie right of both rows.
    for (const double y : {560.0, 620.0, 560.0, 620.0}) {
        play->explosion(1230, y, 50);
        framesUntilTheSoundEnded();
    }
    // Fresh ground each time: two rows of blasts along the map's floor.
    int blast = 0;
    bench::Rounds blasts;
    double uploadSeconds = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const double x = 100 + 60 * (blast % 18);
        const double y = blast / 18 % 2 == 0 ? 560 : 620;
        ++blast;
        // The frames before have finished drawing: their work is not the explosion's.
        glFinish();
        const auto start = bench::ThreadClock::now();
        const bench::AllocScope allocs;
        play->explosion(x, y, 50);
        const auto blasted = bench::ThreadClock::now();
        (void)full.getTexture(renderer->__context3D.get());
        glFinish();
        allocations += allocs.count();
        const auto end = bench::ThreadClock::now();
        blasts.add(end - start);
        uploadSeconds += std::chrono::duration<double>(end - blasted).count();
        state.PauseTiming();
        framesUntilTheSoundEnded();
        glFinish();
        state.ResumeTiming();
    }
    // Each blast carves other ground: the typical one is read, not a sum that one burst of
    // another program's work can lift.
    const double ms = blasts.medianMs();
    state.counters["ms"] = ms;
    state.counters["mean ms"] = blasts.meanMs();
    state.counters["upload ms"] = uploadSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["of_limit"] = ms / explosionMsGoal.limit();
    state.counters["allocs/explosion"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    explosionMsGoal.record(ms);
    explosionAllocsGoal.record(state.counters["allocs/explosion"]);
}
BENCHMARK(BM_StageExplosion)->Unit(benchmark::kMillisecond)->Iterations(36);

}  // namespace
