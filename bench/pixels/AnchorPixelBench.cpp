// The anchors: the same work at 1280 × 720 done by pixman (through cairo, as the renderer's
// software path would, or directly where cairo has no such call), by SDL2's blitter and converter,
// and by plain 256 × 256 table loops. Only this benchmark program links these libraries directly.
#include <SDL.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "AllocCounter.h"
#include "PixelBench.h"

namespace pixel_bench {
namespace {
namespace anchor_bench {

constexpr int32_t kStride = kWidth * 4;

// One measured call per iteration; `fresh` runs first with the timer paused.
template <class Fresh, class Call>
void measure(benchmark::State& state, Fresh fresh, Call call) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        bench::AllocScope scope;
        call();
        allocations += scope.count();
    }
    report(state, allocations);
}

// The usual premultiplication tables: [alpha][colour].
struct Tables {
    Tables() {
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                premultiply[a][c] = static_cast<uint8_t>((c * a + 127) / 255);
                unpremultiply[a][c] = static_cast<uint8_t>(a == 0 ? c : std::min(255, (c * 255 + a / 2) / a));
            }
        }
    }
    uint8_t premultiply[256][256];
    uint8_t unpremultiply[256][256];
};
const Tables& tables() {
    static const Tables t;
    return t;
}

// A cairo ARGB32 image surface over bytes of our own (same stride as the project's images).
struct CairoImage {
    explicit CairoImage(std::vector<uint8_t> initial) : bytes(std::move(initial)) {
        surface = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kStride);
        context = cairo_create(surface);
    }
    ~CairoImage() {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;

    std::vector<uint8_t> bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
};

struct PixmanImage {
    PixmanImage(std::vector<uint8_t> initial, pixman_format_code_t format) : bytes(std::move(initial)) {
        image = pixman_image_create_bits(format, kWidth, kHeight, reinterpret_cast<uint32_t*>(bytes.data()), kStride);
    }
    ~PixmanImage() { pixman_image_unref(image); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    std::vector<uint8_t> bytes;
    pixman_image_t* image = nullptr;
};

struct SdlSurface {
    SdlSurface(const std::vector<uint8_t>& initial, Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        load(initial);
    }
    ~SdlSurface() { SDL_FreeSurface(surface); }
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;
    void load(const std::vector<uint8_t>& from) {
        for (int32_t y = 0; y < kHeight; ++y) {
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, from.data() + y * kStride, kStride);
        }
    }
    SDL_Surface* surface = nullptr;
};

void add(const char* operation, const char* who, std::function<void(benchmark::State&)> run) {
    entries().push_back({operation, who, std::move(run)});
}

void cairoOver(benchmark::State& state) {
    CairoImage source(premultipliedBytes(1));
    CairoImage dest(premultipliedBytes(2));
    const auto pristine = dest.bytes;
    cairo_set_operator(dest.context, CAIRO_OPERATOR_OVER);
    measure(
        state,
        [&] {
            dest.bytes = pristine;
            cairo_surface_mark_dirty(dest.surface);
        },
        [&] {
            cairo_set_source_surface(dest.context, source.surface, 0, 0);
            cairo_paint(dest.context);
            cairo_surface_flush(dest.surface);
        });
}

void sdlBlend(benchmark::State& state) {
    const auto destBytes = randomBytes(2);
    SdlSurface source(randomBytes(1), SDL_PIXELFORMAT_ARGB8888);
    SdlSurface dest(destBytes, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(source.surface, SDL_BLENDMODE_BLEND);
    measure(state, [&] { dest.load(destBytes); }, [&] { SDL_BlitSurface(source.surface, nullptr, dest.surface, nullptr); });
}

void pixmanComposite(benchmark::State& state, pixman_op_t op, pixman_format_code_t from, pixman_format_code_t to) {
    PixmanImage source(randomBytes(1), from);
    PixmanImage dest(randomBytes(2), to);
    measure(
        state, [] {},
        [&] { pixman_image_composite32(op, source.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kWidth, kHeight); });
    benchmark::DoNotOptimize(dest.bytes.data());
}

// A whole-image pass of one table per colour byte, indexed by the pixel's alpha, in place.
template <class Row>
void tableLoop(benchmark::State& state, const std::vector<uint8_t>& initial, Row perPixel) {
    auto bytes = initial;
    measure(
        state, [&] { std::memcpy(bytes.data(), initial.data(), initial.size()); },
        [&] {
            uint8_t* p = bytes.data();
            for (int64_t i = 0; i < kPixels; ++i, p += 4) perPixel(p);
        });
    benchmark::DoNotOptimize(bytes.data());
}

}  // namespace anchor_bench
}  // namespace

void addAnchorBenchmarks() {
    using namespace anchor_bench;
    add("BlendStraight", "pixman_over_cairo", cairoOver);
    add("BlendStraight", "sdl_blit", sdlBlend);
    add("BlendPremultiplied", "pixman_over_cairo", cairoOver);
    add("RowCopy", "pixman_src", [](benchmark::State& s) {
        pixmanComposite(s, PIXMAN_OP_SRC, PIXMAN_a8r8g8b8, PIXMAN_a8r8g8b8);
    });
    add("RowCopy", "memcpy", [](benchmark::State& s) {
        const auto from = randomBytes(1);
        auto to = randomBytes(2);
        measure(s, [] {}, [&] { std::memcpy(to.data(), from.data(), from.size()); });
        benchmark::DoNotOptimize(to.data());
    });
    add("ConvertRGBAtoBGRA", "pixman_src", [](benchmark::State& s) {
        pixmanComposite(s, PIXMAN_OP_SRC, PIXMAN_a8b8g8r8, PIXMAN_a8r8g8b8);
    });
    add("ConvertRGBAtoBGRA", "sdl_convert", [](benchmark::State& s) {
        const auto from = randomBytes(1);
        auto to = randomBytes(2);
        measure(s, [] {}, [&] {
            SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_ABGR8888, from.data(), kStride, SDL_PIXELFORMAT_ARGB8888,
                              to.data(), kStride);
        });
        benchmark::DoNotOptimize(to.data());
    });
    add("FillRect", "pixman_fill", [](benchmark::State& s) {
        auto bytes = randomBytes(4);
        measure(s, [] {}, [&] {
            pixman_fill(reinterpret_cast<uint32_t*>(bytes.data()), kStride / 4, 32, 0, 0, kWidth, kHeight, 0x40201040);
        });
        benchmark::DoNotOptimize(bytes.data());
    });
    add("FillRect", "memset", [](benchmark::State& s) {
        auto bytes = randomBytes(4);
        measure(s, [] {}, [&] { std::memset(bytes.data(), 0x40, bytes.size()); });
        benchmark::DoNotOptimize(bytes.data());
    });

    const auto unpremultiplyRow = [](uint8_t* p) {
        const uint8_t* t = tables().unpremultiply[p[3]];
        p[0] = t[p[0]];
        p[1] = t[p[1]];
        p[2] = t[p[2]];
    };
    add("Unpremultiply", "table_loop", [=](benchmark::State& s) { tableLoop(s, premultipliedBytes(5), unpremultiplyRow); });
    add("UnpremultiplyRandomBytes", "table_loop", [=](benchmark::State& s) { tableLoop(s, randomBytes(5), unpremultiplyRow); });
    add("Premultiply", "table_loop", [](benchmark::State& s) {
        tableLoop(s, randomBytes(6), [](uint8_t* p) {
            const uint8_t* t = tables().premultiply[p[3]];
            p[0] = t[p[0]];
            p[1] = t[p[1]];
            p[2] = t[p[2]];
        });
    });
    add("Premultiply", "sdl_premultiply", [](benchmark::State& s) {
        const auto from = randomBytes(6);
        auto to = from;
        measure(s, [] {}, [&] {
            SDL_PremultiplyAlpha(kWidth, kHeight, SDL_PIXELFORMAT_ARGB8888, from.data(), kStride,
                                 SDL_PIXELFORMAT_ARGB8888, to.data(), kStride);
        });
        benchmark::DoNotOptimize(to.data());
    });

    // Colour transform anchors: four channel tables, and un/premultiplication tables around them.
    static uint8_t channel[4][256];
    for (int c = 0; c < 256; ++c) {
        for (int k = 0; k < 4; ++k) channel[k][c] = static_cast<uint8_t>(c * 9 / 10 + (k == 2 ? 12 : 5) * (c > 0));
    }
    add("ColorTransformStraight", "table_loop", [](benchmark::State& s) {
        tableLoop(s, randomBytes(7), [](uint8_t* p) {
            p[0] = channel[2][p[0]];
            p[1] = channel[1][p[1]];
            p[2] = channel[0][p[2]];
            p[3] = channel[3][p[3]];
        });
    });
    add("ColorTransformPremultiplied", "table_loop", [](benchmark::State& s) {
        tableLoop(s, premultipliedBytes(7), [](uint8_t* p) {
            const uint8_t* u = tables().unpremultiply[p[3]];
            const uint8_t a = channel[3][p[3]];
            const uint8_t* m = tables().premultiply[a];
            p[0] = m[channel[2][u[p[0]]]];
            p[1] = m[channel[1][u[p[1]]]];
            p[2] = m[channel[0][u[p[2]]]];
            p[3] = a;
        });
    });
}

}  // namespace pixel_bench
