// The image layer's own pixel loops at 1280 × 720, through the image's operations with native calls
// off. Operations that change their own input are given fresh pixels before every call (outside
// the timing), so that every call does the work its name says.
#include <cstring>
#include <random>

#include "AllocCounter.h"
#include "PixelBench.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/graphics/Image.h"
#include "wren/system/CFFI.h"
#include "wren/utils/Float32Array.h"

namespace pixel_bench {
namespace {
namespace project_bench {

using runtime::make;
using runtime::Ref;
using wren::_internal::graphics::ImageDataUtil;
using wren::graphics::Image;
using wren::graphics::ImageChannel;
using wren::math::Rectangle;
using wren::math::Vector2;

constexpr int32_t RGBA32 = 0;
constexpr int32_t BGRA32 = 2;

struct Layout {
    int32_t format = BGRA32;
    bool premultiplied = false;
    bool transparent = true;
};

// `extraColumns` widens the image so that a copy at (1, 0) still covers 1280 × 720 pixels.
Ref<Image> image(Layout layout, const std::vector<uint8_t>& bytes, int32_t extraColumns = 0) {
    auto out = make<Image>(nullptr, 0, 0, kWidth + extraColumns, kHeight);
    out->buffer->format = layout.format;
    out->buffer->premultiplied = layout.premultiplied;
    out->buffer->transparent = layout.transparent;
    uint8_t* d = out->buffer->data->bytes();
    const size_t row = static_cast<size_t>(kWidth) * 4;
    for (int32_t y = 0; y < kHeight; ++y) {
        std::memcpy(d + y * out->buffer->get_stride(), bytes.data() + y * row, row);
    }
    return out;
}

void restore(Image& target, const std::vector<uint8_t>& bytes, Layout layout) {
    std::memcpy(target.buffer->data->bytes(), bytes.data(), bytes.size());
    target.buffer->format = layout.format;
    target.buffer->premultiplied = layout.premultiplied;
}

// One measured call per iteration; `fresh` runs first with the timer paused.
template <class Fresh, class Call>
void measure(benchmark::State& state, Fresh fresh, Call call) {
    wren::system::CFFI::enabled = false;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        bench::AllocScope scope;
        call();
        allocations += scope.count();
    }
    wren::system::CFFI::enabled = true;
    report(state, allocations);
}

// copyPixels of the whole source to (1, 0) of a destination one column wider: every row goes
// through the loops, none through the whole-image block copy.
void copyTo(benchmark::State& state, Layout from, Layout to, bool mergeAlpha, bool masked, bool freshDest) {
    const auto sourceBytes = from.premultiplied ? premultipliedBytes(1) : randomBytes(1);
    const auto destBytes = to.premultiplied ? premultipliedBytes(2) : randomBytes(2);
    auto source = image(from, sourceBytes);
    auto dest = image(to, destBytes, 1);
    auto alpha = masked ? image({RGBA32, false, true}, randomBytes(3)) : nullptr;
    auto rect = make<Rectangle>();
    auto point = make<Vector2>();
    const std::vector<uint8_t> pristine(dest->buffer->data->bytes(),
                                        dest->buffer->data->bytes() + dest->buffer->data->byteLength);
    measure(
        state,
        [&] {
            if (freshDest) restore(*dest, pristine, to);
            rect->setTo(0, 0, kWidth, kHeight);
            point->x = 1;
            point->y = 0;
        },
        [&] { dest->copyPixels(source, rect, point, alpha, nullptr, mergeAlpha); });
    benchmark::DoNotOptimize(dest->buffer->data->bytes());
}

// A whole-buffer pass that changes its own input: restored before every call.
template <class Call>
void inPlace(benchmark::State& state, Layout layout, const std::vector<uint8_t>& bytes, Call call) {
    auto target = image(layout, bytes);
    measure(state, [&] { restore(*target, bytes, layout); }, [&] { call(target); });
    benchmark::DoNotOptimize(target->buffer->data->bytes());
}

Ref<wren::utils::Float32Array> fadingMatrix() {
    auto matrix = make<wren::utils::Float32Array>(20);
    for (int32_t i : {0, 6, 12, 18}) matrix->set(i, 0.9);
    matrix->set(4, 0.05);
    matrix->set(19, 0.02);
    return matrix;
}

void add(const char* operation, std::function<void(benchmark::State&)> run) {
    entries().push_back({operation, "project", std::move(run)});
}

}  // namespace project_bench
}  // namespace

void addProjectBenchmarks() {
    using namespace project_bench;
    const Layout straight{BGRA32, false, true};
    const Layout premultiplied{BGRA32, true, true};
    const Layout rgba{RGBA32, false, true};
    const Layout opaque{BGRA32, false, false};

    add("BlendStraight", [=](benchmark::State& s) { copyTo(s, straight, straight, true, false, true); });
    add("BlendPremultiplied", [=](benchmark::State& s) { copyTo(s, premultiplied, premultiplied, true, false, true); });
    add("ConvertRGBAtoBGRA", [=](benchmark::State& s) { copyTo(s, rgba, straight, false, false, false); });
    add("RowCopy", [=](benchmark::State& s) { copyTo(s, opaque, opaque, false, false, false); });
    add("MaskedCopy", [=](benchmark::State& s) { copyTo(s, straight, straight, false, true, false); });
    add("MaskedBlend", [=](benchmark::State& s) { copyTo(s, straight, straight, true, true, true); });

    add("WholeImageCopy", [=](benchmark::State& s) {
        auto source = image(straight, randomBytes(1));
        auto dest = image(straight, randomBytes(2));
        auto rect = make<Rectangle>();
        auto point = make<Vector2>();
        measure(s, [&] { rect->setTo(0, 0, kWidth, kHeight); }, [&] { dest->copyPixels(source, rect, point); });
    });

    add("FillRect", [=](benchmark::State& s) {
        auto target = image(premultiplied, premultipliedBytes(4));
        auto rect = make<Rectangle>();
        measure(s, [&] { rect->setTo(0, 0, kWidth, kHeight); }, [&] { target->fillRect(rect, 0x80402080); });
        benchmark::DoNotOptimize(target->buffer->data->bytes());
    });

    add("Unpremultiply", [=](benchmark::State& s) {
        inPlace(s, premultiplied, premultipliedBytes(5), [](const Ref<Image>& i) { ImageDataUtil::unmultiplyAlpha(i); });
    });
    add("UnpremultiplyRandomBytes", [=](benchmark::State& s) {
        inPlace(s, premultiplied, randomBytes(5), [](const Ref<Image>& i) { ImageDataUtil::unmultiplyAlpha(i); });
    });
    add("Premultiply", [=](benchmark::State& s) {
        inPlace(s, straight, randomBytes(6), [](const Ref<Image>& i) { ImageDataUtil::multiplyAlpha(i); });
    });

    for (const bool p : {false, true}) {
        add(p ? "ColorTransformPremultiplied" : "ColorTransformStraight", [=](benchmark::State& s) {
            auto matrix = fadingMatrix();
            auto rect = make<Rectangle>();
            inPlace(s, p ? premultiplied : straight, p ? premultipliedBytes(7) : randomBytes(7),
                    [&](const Ref<Image>& i) {
                        rect->setTo(0, 0, kWidth, kHeight);
                        i->colorTransform(rect, matrix);
                    });
        });
        add(p ? "CopyChannelPremultiplied" : "CopyChannelStraight", [=](benchmark::State& s) {
            auto source = image(rgba, randomBytes(8));
            auto rect = make<Rectangle>();
            auto point = make<Vector2>();
            inPlace(s, p ? premultiplied : straight, p ? premultipliedBytes(9) : randomBytes(9),
                    [&](const Ref<Image>& i) {
                        rect->setTo(0, 0, kWidth, kHeight);
                        i->copyChannel(source, rect, point, ImageChannel::RED, ImageChannel::ALPHA);
                    });
        });
    }

    // A million reads at random positions, as the terrain's pixel tests do (items: the reads).
    add("GetPixel32Random", [=](benchmark::State& s) {
        auto target = image(premultiplied, premultipliedBytes(10));
        std::mt19937 random(11);
        std::vector<std::pair<int32_t, int32_t>> points(1'000'000);
        for (auto& p : points) p = {static_cast<int32_t>(random() % kWidth), static_cast<int32_t>(random() % kHeight)};
        uint64_t allocations = 0;
        for (auto _ : s) {
            bench::AllocScope scope;
            uint32_t sum = 0;
            for (const auto& [x, y] : points) sum += static_cast<uint32_t>(target->getPixel32(x, y, 1));
            allocations += scope.count();
            benchmark::DoNotOptimize(sum);
        }
        s.SetItemsProcessed(s.iterations() * static_cast<int64_t>(points.size()));
        s.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(s.iterations());
    });
}

}  // namespace pixel_bench
