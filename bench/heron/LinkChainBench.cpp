// Chains of sprites an eighth, a quarter, a half and all of the nesting limit deep, each made by
// addChild, both ways: from the bottom up (each new top takes the chain made so far) and from the
// top down (each new child goes under the deepest). No chain may be deeper than the limit, so a
// round makes several chains, the same number at every depth. What a link costs beyond the list
// insert is its check (a walk up from the holder, as far as the heights it raises) and its "added"
// event (capture over every ancestor, and the bubble back). From the bottom up neither has more
// than the holder to visit, so the chains grow linearly. From the top down the event looks at
// every ancestor for listeners once a link, so the chains grow with the square; the check's walk
// raises the chain with room for the links that follow, so it walks the whole chain only as often
// as the depth doubles. The figure is the time a link spends per ancestor, beside a step up along
// `parent` alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "heron/display/Sprite.h"
#include "runtime/Limits.h"

namespace {

using heron::display::Sprite;
using runtime::Ref;

constexpr int32_t kLimit = runtime::limits::MaxLinkDepth;
constexpr int32_t kDepths[] = {kLimit / 8, kLimit / 4, kLimit / 2, kLimit};
// Chains a round makes at every depth: enough that the shallowest round is many clock steps.
constexpr int32_t kChains = 8;
// Walks up from every sprite of a chain that a round of pointer steps takes.
constexpr int32_t kPointerPasses = 64;

// A link's cost may at most grow this much a doubling of the depth from the bottom up: linear, and
// room for the larger chain's objects falling out of the caches.
const bench::Goal bottomUpGoal("LinkChain/bottom_up_growth_per_doubling", 2.5);
// From the top down, a link per ancestor, over a step up along `parent` at the same depth: a look
// at each ancestor for listeners of "added", on the way down and back, is a pointer step and a
// load from another line of the object; the check's walk, shared out over the links it makes room
// for, adds a little more.
const bench::Goal topDownGoal("LinkChain/top_down_per_ancestor_over_pointer_step", 2.5);

// Processor seconds to link kChains chains of `depth` new sprites each (`depth` links: the top is
// the holder of the first). One chain at a time is made, linked and taken apart, so that what a
// round touches stays as large as one chain; the making and the taking apart are off the clock.
double chainSeconds(int32_t depth, bool bottomUp) {
    double seconds = 0;
    std::vector<Ref<Sprite>> sprites;
    sprites.reserve(static_cast<size_t>(depth) + 1);
    for (int32_t c = 0; c < kChains; ++c) {
        sprites.clear();
        for (int32_t i = 0; i <= depth; ++i) sprites.push_back(runtime::make<Sprite>());
        const auto start = bench::ThreadClock::now();
        for (size_t i = 1; i < sprites.size(); ++i) {
            if (bottomUp) sprites[i]->addChild(sprites[i - 1].get());
            else sprites[i - 1]->addChild(sprites[i].get());
        }
        seconds += std::chrono::duration<double>(bench::ThreadClock::now() - start).count();
        // From the top down, so that each removal's event has one ancestor to visit and no release
        // goes down the whole chain.
        for (size_t i = 1; i < sprites.size(); ++i) {
            Sprite* child = bottomUp ? sprites[sprites.size() - 1 - i].get() : sprites[i].get();
            child->parent->removeChild(child);
        }
    }
    return seconds;
}

// Processor seconds for the walks up that the top-down chains' links make, step by step along
// `parent` alone: the pointer step that a link's cost per ancestor is held against.
double pointerStepSeconds(int32_t depth) {
    std::vector<Ref<Sprite>> sprites;
    for (int32_t i = 0; i <= depth; ++i) {
        sprites.push_back(runtime::make<Sprite>());
        if (i > 0) sprites[static_cast<size_t>(i) - 1]->addChild(sprites.back().get());
    }
    int64_t steps = 0;
    const auto start = bench::ThreadClock::now();
    for (int32_t pass = 0; pass < kPointerPasses; ++pass) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            const heron::display::DisplayObject* at = sprites[i].get();
            benchmark::DoNotOptimize(at);
            for (; at; at = at->parent) ++steps;
        }
    }
    benchmark::DoNotOptimize(steps);
    const double seconds = std::chrono::duration<double>(bench::ThreadClock::now() - start).count();
    for (size_t i = sprites.size(); i-- > 1;) sprites[i - 1]->removeChild(sprites[i].get());
    return seconds;
}

// Every depth both ways in each iteration, so that all of them see the same moments of the
// machine's load; a figure is the median of its rounds (see Rounds.h). A link from the top down
// costs what one from the bottom up costs, and a visit to each ancestor above its holder: the
// difference of the two, over those visits, is the cost per ancestor.
void BM_LinkChainGrowth(benchmark::State& state) {
    bottomUpGoal.begin();
    topDownGoal.begin();
    constexpr size_t kCount = std::size(kDepths);
    std::vector<bench::Rounds> bottomUp(kCount), topDown(kCount), pointerSteps(kCount);
    for (auto _ : state) {
        for (size_t d = 0; d < kCount; ++d) {
            bottomUp[d].addSeconds(chainSeconds(kDepths[d], true));
            topDown[d].addSeconds(chainSeconds(kDepths[d], false));
            pointerSteps[d].addSeconds(pointerStepSeconds(kDepths[d]));
        }
    }
    double worstGrowth = 0;
    double worstOverStep = 0;
    for (size_t d = 0; d < kCount; ++d) {
        const std::string depth = std::to_string(kDepths[d]);
        const double up = bottomUp[d].medianMs();
        const double down = topDown[d].medianMs();
        // The i-th link from the top visits the i - 1 ancestors above its holder.
        const double ancestors = static_cast<double>(kChains) * kDepths[d] * (kDepths[d] - 1) / 2;
        const double perAncestor = (down - up) * 1e6 / ancestors;
        // A walk from each of the chain's depth + 1 sprites to the top.
        const double steps = static_cast<double>(kPointerPasses) * (kDepths[d] + 1) * (kDepths[d] + 2) / 2;
        const double perStep = pointerSteps[d].medianMs() * 1e6 / steps;
        state.counters["bottom_up_ms_" + depth] = up;
        state.counters["top_down_ms_" + depth] = down;
        state.counters["top_down_ns_per_ancestor_" + depth] = perAncestor;
        state.counters["pointer_step_ns_" + depth] = perStep;
        const double overStep = bench::ratioOf(perAncestor, perStep);
        state.counters["top_down_per_ancestor_over_pointer_step_" + depth] = overStep;
        worstOverStep = std::max(worstOverStep, overStep);
        const double upGrowth = d == 0 ? 1 : bench::ratioOf(up, bottomUp[d - 1].medianMs());
        const double downGrowth = d == 0 ? 1 : bench::ratioOf(down, topDown[d - 1].medianMs());
        if (d > 0) {
            state.counters["bottom_up_growth_to_" + depth] = upGrowth;
            state.counters["top_down_growth_to_" + depth] = downGrowth;
            worstGrowth = std::max(worstGrowth, upGrowth);
        }
        std::printf("link chains %4d deep: bottom up %8.3f ms (x%.2f), top down %9.3f ms (x%.2f), "
                    "%.1f ns an ancestor, a pointer step %.2f ns (x%.2f)\n",
                    kDepths[d], up, upGrowth, down, downGrowth, perAncestor, perStep, overStep);
    }
    bottomUpGoal.record(worstGrowth);
    topDownGoal.record(worstOverStep);
}
BENCHMARK(BM_LinkChainGrowth)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
