// A map-select frame in the running game (the whole program on the offscreen GL ES context, as
// the tests run it): the background and five labelled buttons updated and drawn by the framework,
// then rendered by the display layer, beside the machine's limit for the same draws: the same
// rectangles, textured, written into one buffer and drawn with one call per run of blending (the
// game-like peer's way), on a window and context of its own. The opaque background is drawn with
// blending off on both sides, as the game's renderer draws it.
//
// Both sides run in one loop, one frame each per iteration in alternating order, each timed from
// its first CPU step to the end of glFinish, so their ratio ("x limit") holds while the machine's
// load drifts; the limit is 1.5. That ratio is mostly the shared software rasteriser's: the
// game's own processor time per frame against the peer's ("x limit cpu") has a goal of its own, 6,
// which a doubling of the game's side of the frame would cross. A warm frame of the game
// allocates nothing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "GlesLimit.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/ui/FinButton.h"
#include "game/GameHarness.h"
#include "source/menu/MapSelectState.h"

namespace {

using bench::game::LimitFrames;
using bench::game::Rect;
constexpr int kWarmFrames = 30;
constexpr double kLimitRatio = 1.5;
constexpr double kCpuLimitRatio = 6;

// The game's frame: one pass of the native loop with one update step of the map-select screen.
class GameFrames {
public:
    GameFrames() {
        if (!game_.start()) return;
        game_.readBack(false);
        game_.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
        window_ = SDL_GL_GetCurrentWindow();
        context_ = SDL_GL_GetCurrentContext();
        // The pointer rests on the first map's button, which then shows its highlight.
        game_.mouseMove(320, 270);
        game_.frames(2);
    }
    [[nodiscard]] bool ready() const { return window_ != nullptr; }
    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
    void draw(int) { game_.frames(1); }

    // What the screen draws, in screen pixels: the background's visible part, every button and
    // every label.
    [[nodiscard]] std::vector<Rect> draws() const {
        std::vector<Rect> out;
        const auto* screen = dynamic_cast<const menu::MapSelectState*>(finch::FinG::get_state());
        if (screen && screen->bg)
            if (const std::optional<Rect> background = bench::game::spriteDraw(*screen->bg)) out.push_back(*background);
        for (const auto& member : *finch::FinG::get_state()->members) {
            auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
            if (!button) continue;
            for (const finch::FinSprite* sprite : {static_cast<const finch::FinSprite*>(button),
                                                   static_cast<const finch::FinSprite*>(button->label.get())})
                if (const std::optional<Rect> drawn = sprite ? bench::game::spriteDraw(*sprite) : std::nullopt)
                    out.push_back(*drawn);
        }
        return out;
    }

private:
    testsupport::GameHarness game_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

const bench::Goal mapSelectFrameGoal("MapSelectFrame/x_limit", kLimitRatio);
const bench::Goal mapSelectCpuGoal("MapSelectFrame/x_limit_cpu", kCpuLimitRatio);
const bench::Goal mapSelectAllocsGoal("MapSelectFrame/allocs_per_frame", 0);

void BM_MapSelectFrame(benchmark::State& state) {
    mapSelectFrameGoal.begin();
    mapSelectCpuGoal.begin();
    mapSelectAllocsGoal.begin();
    GameFrames game;
    if (!game.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const std::vector<Rect> draws = game.draws();
    LimitFrames limit(draws);
    bench::game::runBesideLimit(state, game, limit, kWarmFrames, {mapSelectFrameGoal, mapSelectCpuGoal, mapSelectAllocsGoal});
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_MapSelectFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
