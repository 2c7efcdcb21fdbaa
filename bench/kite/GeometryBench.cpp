// Speed of the terrain's geometry road: tracing an alpha mask with marching squares and cutting
// the traced rings into convex pieces, and how the convex decomposition scales with the number of
// vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "AllocCounter.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchingSquares.h"

namespace {

using kite_impl::geom::KI_Convex;
using kite_impl::geom::KI_GeomVert;
using kite_impl::geom::KI_MarchingSquares;
using RingList = kite_impl::util::ZNPList_T<KI_GeomVert>;

void freeRing(KI_GeomVert* r) {
    while (r) {
        KI_GeomVert* v = r;
        KI_GeomVert::unlink(r, v);
        KI_GeomVert::free(v);
    }
}

void freeAll(RingList& l) {
    while (l.head) freeRing(l.pop_unsafe());
}

// A star-shaped ring of n vertices with random radii: deep notches on every side.
KI_GeomVert* starRing(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    KI_GeomVert* r = nullptr;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.4 * unit(rng)) / n * 2 * M_PI;
        const double rad = 100 + 900 * unit(rng);
        KI_GeomVert::append(r, KI_GeomVert::get(rad * std::cos(a), rad * std::sin(a)));
    }
    return r->next;
}

void BM_ConvexDecomposition(benchmark::State& state) {
    const int n = int(state.range(0));
    KI_GeomVert* ring = starRing(n, 7);
    RingList pieces;
    KI_Convex::decompose_ring(ring, true, pieces);  // warms the pools
    freeAll(pieces);
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        KI_Convex::decompose_ring(ring, true, pieces);
        benchmark::DoNotOptimize(pieces.head);
        freeAll(pieces);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(n);
    freeRing(ring);
}
BENCHMARK(BM_ConvexDecomposition)->RangeMultiplier(2)->Range(10, 5000)->Complexity(benchmark::oNLogN);

// The terrain's rebuild after one explosion: a 1280 x 720 alpha mask, a hole of radius 40 cut,
// each touched 30-px terrain cell traced again (5-px granularity, quality 2, combining on) and
// every traced ring cut into convex pieces with the Delaunay pass.
void BM_TerrainRecarve(benchmark::State& state) {
    constexpr int W = 1280, H = 720, CELL = 30;
    std::vector<uint8_t> alpha(size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) alpha[size_t(y * W + x)] = y > 400 + 60 * std::sin(x / 90.0) ? 255 : 0;
    const double cx = 640, cy = 420, r = 40;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) alpha[size_t(y * W + x)] = 0;
    const KI_MarchingSquares::Iso iso = [&](double x, double y) -> std::optional<double> {
        int ix = std::min(std::max(int(x), 0), W - 1), iy = std::min(std::max(int(y), 0), H - 1);
        return 128.0 - alpha[size_t(iy * W + ix)];
    };
    const int c0 = int((cx - r) / CELL), c1 = int((cx + r) / CELL);
    const int r0 = int((cy - r) / CELL), r1 = int((cy + r) / CELL);
    RingList traced, pieces;
    auto rebuild = [&]() {
        int64_t count = 0;
        for (int j = r0; j <= r1; ++j)
            for (int i = c0; i <= c1; ++i) {
                KI_MarchingSquares::run(iso, i * CELL, j * CELL, (i + 1) * CELL, (j + 1) * CELL, 5, 5, 2, true, traced);
                while (traced.head) {
                    KI_GeomVert* ring = traced.pop_unsafe();
                    KI_Convex::decompose_ring(ring, true, pieces);
                    count += pieces.length;
                    freeAll(pieces);
                    freeRing(ring);
                }
            }
        return count;
    };
    rebuild();  // warms the pools and working arrays
    uint64_t allocs = 0;
    int64_t pieceCount = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        pieceCount += rebuild();
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.counters["pieces/iter"] = benchmark::Counter(double(pieceCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerrainRecarve)->Unit(benchmark::kMicrosecond);

}  // namespace
