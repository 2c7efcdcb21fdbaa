// The pixel benchmark program's shared pieces: benchmarks are named "<operation>/<who>", where who
// is "project" for the image layer's own loops and anything else for an anchor doing the same work
// (pixman through cairo or directly, SDL2's blitter and converter, plain table loops). The report
// at the end divides each project median by each anchor median of the same operation.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pixel_bench {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

struct Entry {
    std::string operation;
    std::string who;
    std::function<void(benchmark::State&)> run;
};

// Filled by the two sources of benchmarks before main registers them.
std::vector<Entry>& entries();
void addProjectBenchmarks();
void addAnchorBenchmarks();

// Random straight pixels as bytes; premultiplied ones keep every colour byte at most its alpha.
std::vector<uint8_t> randomBytes(uint32_t seed);
std::vector<uint8_t> premultipliedBytes(uint32_t seed);

// Items per second and the counted allocations of the measured calls, per call.
void report(benchmark::State& state, uint64_t allocations);

}  // namespace pixel_bench
