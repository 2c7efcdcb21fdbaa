// A stage start decodes its map's three pictures (empty, full and mask, the game's size each)
// through the asset system; this measures that for each of the four maps from the built layout,
// in the benchmark thread's processor time, the least round (see Rounds.h), against a limit of
// 30 ms, a third of the stage start's budget. The ratio is printed as `of_limit`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "source/Main.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"

namespace {

constexpr double kLimitMs = 30.0;
const char* const kMaps[] = {"a", "b", "c", "d"};

runtime::Ref<wren::utils::AssetLibrary> builtLibrary() {
    const std::string bin = QUOBBLER_GAME_BIN;
    std::ifstream in(bin + "/manifest/default.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return wren::utils::AssetLibrary::fromManifest(wren::utils::AssetManifest::parse(text, bin + "/manifest"));
}

const bench::Goal mapGoals[] = {{"DecodeMapPictures/a/ms", kLimitMs},
                                {"DecodeMapPictures/b/ms", kLimitMs},
                                {"DecodeMapPictures/c/ms", kLimitMs},
                                {"DecodeMapPictures/d/ms", kLimitMs}};

void BM_DecodeMapPictures(benchmark::State& state) {
    const bench::Goal msGoal = bench::Goal::declared(std::string("DecodeMapPictures/") + kMaps[state.range(0)] + "/ms");
    msGoal.begin();
    wren::_internal::backend::native::NativeCFFI::__init();
    const auto library = builtLibrary();
    const std::string base = std::string("assets/images/map/") + kMaps[state.range(0)] + "/";
    const std::string ids[] = {base + "empty.png", base + "full.png", base + "mask.png"};
    for (const std::string& id : ids) {
        const auto image = library ? library->getImage(id) : nullptr;
        if (!image || image->width != Main::WIDTH || image->height != Main::HEIGHT) {
            state.SkipWithError(("cannot decode " + id).c_str());
            return;
        }
    }
    bench::Rounds rounds;
    for (auto _ : state) {
        const auto start = bench::ThreadClock::now();
        // Nothing is preloaded, so each call reads and decodes the file.
        for (const std::string& id : ids) benchmark::DoNotOptimize(library->getImage(id));
        rounds.add(bench::ThreadClock::now() - start);
    }
    // The same three files each round: the goal reads the least (see Rounds.h).
    const double ms = rounds.leastMs();
    state.counters["mean ms"] = rounds.meanMs();
    state.counters["ms"] = ms;
    state.counters["of_limit"] = ms / kLimitMs;
    state.SetLabel(std::string("map ") + kMaps[state.range(0)]);
    msGoal.record(ms);
}
BENCHMARK(BM_DecodeMapPictures)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
