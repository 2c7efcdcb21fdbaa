// The pixel operations at 1280 × 720 through the image's own loops, and random pixel reads.
#include <benchmark/benchmark.h>

#include <random>

#include "AllocCounter.h"
#include "wren/graphics/Image.h"
#include "wren/system/CFFI.h"
#include "wren/utils/Float32Array.h"

namespace {

using runtime::make;
using runtime::Ref;
using wren::graphics::Image;
using wren::math::Rectangle;
using wren::math::Vector2;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

Ref<Image> frame(int32_t format, bool premultiplied, bool transparent, uint32_t seed) {
    auto image = make<Image>(nullptr, 0, 0, kWidth, kHeight);
    image->buffer->format = format;
    image->buffer->premultiplied = premultiplied;
    image->buffer->transparent = transparent;
    std::mt19937 random(seed);
    uint8_t* bytes = image->buffer->data->bytes();
    for (int32_t i = 0; i < image->buffer->data->byteLength; ++i) bytes[i] = static_cast<uint8_t>(random());
    return image;
}

void setPixelsPerSecond(benchmark::State& state, uint64_t allocations) {
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["allocs/iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Arguments: 0 row copy, 1 conversion, 2 blend, 3 masked copy, 4 masked blend.
void BM_CopyPixels(benchmark::State& state) {
    wren::system::CFFI::enabled = false;
    const auto loop = state.range(0);
    const bool blend = loop == 2 || loop == 4;
    const bool masked = loop >= 3;
    auto source = frame(0, false, true, 1);
    auto dest = frame(loop == 1 ? 2 : 0, false, true, 2);
    auto alpha = masked ? frame(0, false, true, 3) : nullptr;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // One pixel off the origin keeps the whole-image block copy out of the measurement.
        bench::AllocScope scope;
        dest->copyPixels(source, make<Rectangle>(0, 0, kWidth, kHeight), make<Vector2>(1, 0), alpha, nullptr, blend);
        allocations += scope.count();
        benchmark::DoNotOptimize(dest->buffer->data->bytes());
    }
    setPixelsPerSecond(state, allocations);
}
BENCHMARK(BM_CopyPixels)->DenseRange(0, 4)->ArgName("loop");

void BM_CopyPixelsWholeImage(benchmark::State& state) {
    wren::system::CFFI::enabled = false;
    auto source = frame(0, false, true, 1);
    auto dest = frame(0, false, true, 2);
    for (auto _ : state) {
        dest->copyPixels(source, make<Rectangle>(0, 0, kWidth, kHeight), make<Vector2>(0, 0));
        benchmark::DoNotOptimize(dest->buffer->data->bytes());
    }
    setPixelsPerSecond(state, 0);
}
BENCHMARK(BM_CopyPixelsWholeImage);

// Argument: premultiplied buffer or not.
void BM_FillRect(benchmark::State& state) {
    wren::system::CFFI::enabled = false;
    auto image = frame(2, state.range(0) != 0, true, 4);
    for (auto _ : state) {
        image->fillRect(make<Rectangle>(0, 0, kWidth, kHeight), 0x80402080);
        benchmark::DoNotOptimize(image->buffer->data->bytes());
    }
    setPixelsPerSecond(state, 0);
}
BENCHMARK(BM_FillRect)->Arg(0)->Arg(1)->ArgName("premultiplied");

void BM_ColorTransform(benchmark::State& state) {
    wren::system::CFFI::enabled = false;
    auto image = frame(2, state.range(0) != 0, true, 5);
    auto matrix = make<wren::utils::Float32Array>(20);
    for (int32_t i : {0, 6, 12, 18}) matrix->set(i, 0.9);
    matrix->set(4, 0.05);
    for (auto _ : state) {
        image->colorTransform(make<Rectangle>(0, 0, kWidth, kHeight), matrix);
        benchmark::DoNotOptimize(image->buffer->data->bytes());
    }
    setPixelsPerSecond(state, 0);
}
BENCHMARK(BM_ColorTransform)->Arg(0)->Arg(1)->ArgName("premultiplied");

void BM_CopyChannel(benchmark::State& state) {
    wren::system::CFFI::enabled = false;
    auto source = frame(0, false, true, 6);
    auto dest = frame(2, state.range(0) != 0, true, 7);
    for (auto _ : state) {
        dest->copyChannel(source, make<Rectangle>(0, 0, kWidth, kHeight), make<Vector2>(0, 0),
                          wren::graphics::ImageChannel::RED, wren::graphics::ImageChannel::ALPHA);
        benchmark::DoNotOptimize(dest->buffer->data->bytes());
    }
    setPixelsPerSecond(state, 0);
}
BENCHMARK(BM_CopyChannel)->Arg(0)->Arg(1)->ArgName("premultiplied");

// A million reads at random positions, as the terrain's pixel tests do.
void BM_GetPixel32Random(benchmark::State& state) {
    auto image = frame(2, state.range(0) != 0, true, 8);
    std::mt19937 random(9);
    std::vector<std::pair<int32_t, int32_t>> points(1'000'000);
    for (auto& p : points) p = {static_cast<int32_t>(random() % kWidth), static_cast<int32_t>(random() % kHeight)};
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        uint32_t sum = 0;
        for (const auto& [x, y] : points) sum += static_cast<uint32_t>(image->getPixel32(x, y, 1));
        allocations += scope.count();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.counters["allocs/iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetPixel32Random)->Arg(0)->Arg(1)->ArgName("premultiplied");

}  // namespace
