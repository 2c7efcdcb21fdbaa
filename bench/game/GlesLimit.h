// The machine's limit for a game frame, the game-like peer's way (bench support's
// GlesLimitFrames): the frame's rectangles as textured quads written into one buffer and drawn with
// one call per run of blending, on a window and GL ES context of its own. The rectangles are what
// the game draws, no more: a sprite's frame cut to its clip rectangle and to the screen, blended
// unless the renderer draws it opaque. A game benchmark runs it beside
// the game's own frame in one loop, one frame each per iteration in alternating order, each timed
// from its first CPU step to the end of glFinish, so that their ratio holds while the machine's
// load drifts.
#pragma once

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "GlesLimitFrames.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/FinSprite.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "game/GameHarness.h"
#include "heron/display/BitmapData.h"
#include "heron/display3D/textures/TextureBase.h"

namespace bench::game {

using Clock = std::chrono::steady_clock;
using Rect = bench::LimitRect;

// The limit for a game screen: its rectangles over a texture of the window's size, half of whose
// pixels are translucent, each quad showing the texels under its own pixels. The game draws its
// pictures one texel a pixel; a small texture stretched over the screen stays in the processor's
// cache and made the limit half again as fast as any frame that reads real pictures.
class LimitFrames : public bench::GlesLimitFrames {
public:
    explicit LimitFrames(std::vector<Rect> rects)
        : GlesLimitFrames(std::move(rects), {0, 8, 0xFFFF8040u, 0x800080FFu, /*texelPerPixel=*/true},
                          testsupport::GameHarness::kWidth, testsupport::GameHarness::kHeight) {}
};

// What the game draws of a sprite, in screen pixels (the game's cameras here do not scroll): its
// frame, cut to its clip rectangle and to the screen, or nothing when that leaves nothing. It is
// opaque when the sprite neither fades nor tints a picture whose texture holds only opaque texels:
// the renderer then draws it with blending off.
inline std::optional<Rect> spriteDraw(const finch::FinSprite& sprite) {
    double left = 0, top = 0, right = sprite.frameWidth, bottom = sprite.frameHeight;
    if (const finch::math::FinRect* clip = sprite.clipRect.get()) {
        left = std::max(left, clip->x);
        top = std::max(top, clip->y);
        right = std::min(right, clip->x + clip->width);
        bottom = std::min(bottom, clip->y + clip->height);
    }
    const double x = sprite.x - sprite.offset->x, y = sprite.y - sprite.offset->y;
    left = std::max(x + left, 0.0);
    top = std::max(y + top, 0.0);
    right = std::min(x + right, static_cast<double>(testsupport::GameHarness::kWidth));
    bottom = std::min(y + bottom, static_cast<double>(testsupport::GameHarness::kHeight));
    if (right <= left || bottom <= top) return std::nullopt;
    const heron::display::BitmapData* pixels = sprite.graphic ? sprite.graphic->bitmap.get() : nullptr;
    const auto* texture =
        pixels ? dynamic_cast<const heron::display3D::textures::TextureBase*>(pixels->__texture.get()) : nullptr;
    const bool opaque = texture && texture->opaque_() && sprite.alpha >= 1 && !sprite.useColorTransform;
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                static_cast<float>(bottom - top), opaque};
}

// A frame's wall time, and in `cpu` the main thread's own share of it, the rest being the
// rasteriser's threads and waits.
template <class Frames>
double timedFrame(Frames& frames, int frame, double& cpu) {
    frames.makeCurrent();
    const auto start = Clock::now();
    const auto cpuStart = bench::ThreadClock::now();
    frames.draw(frame);
    glFinish();
    cpu = std::chrono::duration<double>(bench::ThreadClock::now() - cpuStart).count();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The goals a game's frame is held to: its ratios to the limit's frame, on the wall clock and on
// the main thread's processor clock, and its allocations once warm.
struct FrameGoals {
    const bench::Goal& ratio;
    const bench::Goal& cpuRatio;
    const bench::Goal& allocs;
};

// Runs `warm` pairs of frames untimed, then one pair per benchmark iteration; the game's frame
// is the iteration's time. Each frame is a round (see Rounds.h) on the wall clock and on the main
// thread's processor clock. Counters: the limit's frame ("limit ms"), the ratio of the mean frames
// ("x limit"), that ratio over the goal's limit ("of_limit"), the game's allocations per frame and
// the main thread's processor time per frame on each side ("game cpu ms", "limit cpu ms") and
// their ratio ("x limit cpu"). The wall ratio is the figure of `goals.ratio` (named
// `<benchmark>/x_limit`); it is mostly the shared software rasteriser's, so the processor ratio is
// the figure of `goals.cpuRatio` (`<benchmark>/x_limit_cpu`), where the game's own side of the
// frame shows: what the game does before the rasteriser takes over, against what the peer does.
// The allocations per frame are the figure of `goals.allocs` (`<benchmark>/allocs_per_frame`).
template <class GameFrames>
void runBesideLimit(benchmark::State& state, GameFrames& game, LimitFrames& limit, int warm, const FrameGoals& goals) {
    bench::Rounds gameWall(bench::wallClock()), limitWall(bench::wallClock());
    bench::Rounds gameCpu, limitCpu;
    uint64_t allocations = 0;
    bool counting = false;
    const auto pair = [&](int frame) {
        const bool limitFirst = (frame & 1) != 0;
        double cpu = 0;
        const auto limitFrame = [&] {
            const double seconds = timedFrame(limit, frame, cpu);
            if (!counting) return;
            limitWall.addSeconds(seconds);
            limitCpu.addSeconds(cpu);
        };
        if (limitFirst) limitFrame();
        const bench::AllocScope allocs;
        const double seconds = timedFrame(game, frame, cpu);
        const uint64_t frameAllocations = allocs.count();
        if (counting) {
            allocations += frameAllocations;
            gameWall.addSeconds(seconds);
            gameCpu.addSeconds(cpu);
        }
        if (!limitFirst) limitFrame();
        return seconds;
    };
    int frame = 0;
    for (; frame < warm; ++frame) pair(frame);
    counting = true;
    for (auto _ : state) {
        state.SetIterationTime(pair(frame));
        ++frame;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double ratio = bench::ratioOf(gameWall.meanMs(), limitWall.meanMs());
    state.counters["limit ms"] = limitWall.meanMs();
    state.counters["x limit"] = ratio;
    state.counters["of_limit"] = ratio / goals.ratio.limit();
    state.counters["game cpu ms"] = gameCpu.meanMs();
    state.counters["limit cpu ms"] = limitCpu.meanMs();
    const double cpuRatio = bench::ratioOf(gameCpu.meanMs(), limitCpu.meanMs());
    state.counters["x limit cpu"] = cpuRatio;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    goals.ratio.record(ratio);
    goals.cpuRatio.record(cpuRatio);
    goals.allocs.record(state.counters["allocs/frame"]);
}

}  // namespace bench::game
