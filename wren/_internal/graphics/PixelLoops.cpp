#include "wren/_internal/graphics/PixelLoops.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

namespace wren::_internal::graphics::PixelLoops {

using math::RGBA;
using math::_RGBA::RGBA_Impl_;

namespace {
namespace pixel_loops_fast {

static_assert(std::endian::native == std::endian::little, "pixel words are read as little-endian");

// The format and premultiplication state are template arguments: each loop branches once per call.
template <int32_t F>
using Format = std::integral_constant<int32_t, F>;

// Bit positions of red, green, blue and alpha in a pixel's four bytes read as a little-endian word.
template <int32_t F>
struct Layout {
    static constexpr uint32_t R = F == 1 ? 8 : F == 2 ? 16 : 0;
    static constexpr uint32_t G = F == 1 ? 16 : 8;
    static constexpr uint32_t B = F == 1 ? 24 : F == 2 ? 0 : 16;
    static constexpr uint32_t A = F == 1 ? 0 : 24;
};

inline uint32_t loadWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void storeWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }

// The packed colour's premultiplication factor without its table: ceil(a × 65536 / 255) is
// a × 257 plus one for every alpha but 0, so the loops can compute it in vector lanes.
constexpr uint32_t alpha16(uint32_t a) { return a * 257 + (a != 0 ? 1 : 0); }
constexpr bool alpha16MatchesTable() {
    for (uint32_t a = 0; a < 256; ++a) {
        if (alpha16(a) != RGBA_Impl_::__alpha16[a]) return false;
    }
    return true;
}
static_assert(alpha16MatchesTable());

// Alpha 0 gives 0 and alpha 255 gives c, as the packed colour's premultiply does.
inline uint32_t premultiplied(uint32_t c, uint32_t f) { return (c * f) >> 16; }

// Unpremultiplied colour byte for every (alpha, colour) pair, filled from the packed colour's own
// unpremultiply so that the table cannot round differently from it.
struct UnpremultiplyTable {
    UnpremultiplyTable() {
        for (uint32_t a = 0; a < 256; ++a) {
            for (uint32_t c = 0; c < 256; ++c) {
                RGBA p(c, 0, 0, a);
                p.unpremultiply();
                bytes[a][c] = static_cast<uint8_t>(p.r());
            }
        }
        // The lanes compute c × 255 / a rounded half up, or half down where the doubles round
        // every exact half down; where they round some each way, the lanes need the table.
        for (uint32_t a = 1; a < 255; ++a) {
            bool up = true, down = true;
            for (uint32_t c = 0; c < 256; ++c) {
                const uint32_t x = 510 * c + a;
                const uint32_t halfUp = std::min(255u, x / (2 * a));
                const uint32_t halfDown = std::min(255u, x / (2 * a) - (x % (2 * a) == 0 ? 1 : 0));
                up = up && bytes[a][c] == halfUp;
                down = down && bytes[a][c] == halfDown;
            }
            uint32_t* set = down ? halvesDown : halvesMixed;
            if (!up) set[a / 32] |= 1u << (a % 32);
        }
    }
    uint8_t bytes[256][256];
    // Alphas where the packed colour rounds every exact half down, and where it rounds some each way.
    uint32_t halvesDown[8] = {};
    uint32_t halvesMixed[8] = {};
};
const UnpremultiplyTable& unpremultiplyTable() {
    static const UnpremultiplyTable table;
    return table;
}

struct Straight {
    uint32_t r, g, b, a;
};

template <int32_t F, bool P>
inline Straight unpack(uint32_t w, const UnpremultiplyTable& table) {
    using L = Layout<F>;
    Straight s{(w >> L::R) & 0xFF, (w >> L::G) & 0xFF, (w >> L::B) & 0xFF, (w >> L::A) & 0xFF};
    if constexpr (P) {
        const uint8_t* row = table.bytes[s.a];
        s = {row[s.r], row[s.g], row[s.b], s.a};
    }
    return s;
}

template <int32_t F, bool P>
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    using L = Layout<F>;
    if constexpr (P) {
        const uint32_t f = alpha16(a);
        r = premultiplied(r, f);
        g = premultiplied(g, f);
        b = premultiplied(b, f);
    }
    return (r << L::R) | (g << L::G) | (b << L::B) | (a << L::A);
}

// Calls body(Format<F>{}, std::bool_constant<P>{}) for the region's format and state.
template <class Body>
void withLayout(int32_t format, bool premultiplied, Body&& body) {
    auto state = [&](auto f) {
        if (premultiplied) {
            body(f, std::true_type{});
        } else {
            body(f, std::false_type{});
        }
    };
    switch (format) {
        case 1: state(Format<1>{}); break;
        case 2: state(Format<2>{}); break;
        default: state(Format<0>{}); break;
    }
}

template <class Body>
void withLayouts(const Region& dest, const Region& source, Body&& body) {
    withLayout(source.format, source.premultiplied, [&](auto sf, auto sp) {
        withLayout(dest.format, dest.premultiplied, [&](auto df, auto dp) { body(sf, sp, df, dp); });
    });
}

// Whether two regions' bytes can meet: the chunked loops read ahead of their writes and must then
// fall back to going pixel by pixel, as the reference does.
bool overlaps(const Region& a, const Region& b) {
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
    auto end = [](const Region& r) {
        return r.first + r.stride * (r.height - 1) + static_cast<int64_t>(r.width) * 4;
    };
    return a.first < end(b) && b.first < end(a);
}

// Calls row(d, s, width) for every row of the two regions. Everything the rows need is passed by
// value: stores through byte pointers may alias any memory, so fields read inside a row loop would
// be reloaded on every pixel and keep it from being vectorised.
template <class Row>
void forEachRow(const Region& dest, const Region& source, Row&& row) {
    uint8_t* d = dest.first;
    const uint8_t* s = source.first;
    const int64_t destStride = dest.stride;
    const int64_t sourceStride = source.stride;
    const int32_t width = dest.width;
    const int32_t height = dest.height;
    for (int32_t r = 0; r < height; ++r, d += destStride, s += sourceStride) row(d, s, width);
}

// ---- source-over blending ----

// Every value rounded here is at least 0, so truncating v + 0.5 is flooring it.
constexpr int32_t roundHalfUp(double v) {
    const double r = v + 0.5;
    return r < 2147483647.0 ? static_cast<int32_t>(r) : 2147483647;
}

// The source's alpha scaled by the mask byte, rounded half up: m × a / 255 is never exactly half
// way (255 is odd), so the doubles' result is this integer one.
constexpr uint32_t scaledAlpha(uint32_t m, uint32_t a) {
    const uint32_t t = m * a + 128;
    return (t + (t >> 8)) >> 8;
}
constexpr bool scaledAlphaMatchesDoubles() {
    for (uint32_t m = 0; m < 256; ++m) {
        for (uint32_t a = 0; a < 256; ++a) {
            const auto doubles = roundHalfUp((static_cast<double>(m) / 255.0) * static_cast<double>(a));
            if (scaledAlpha(m, a) != static_cast<uint32_t>(doubles)) return false;
        }
    }
    return true;
}
static_assert(scaledAlphaMatchesDoubles());

// Source-over in doubles, as first written: the lane loops fall back on it where a quotient lies
// exactly half way, and regions sharing bytes go through it one pixel at a time.
RGBA overInDoubles(Straight s, Straight d, double sa) {
    if (sa == 1.0) return RGBA(s.r, s.g, s.b, 255);
    if (sa == 0.0) return d.a == 0 ? RGBA() : RGBA(d.r, d.g, d.b, d.a);
    const double da = static_cast<double>(d.a) / 255.0;
    const double k = 1.0 - sa;
    const double ba = k * da + sa;
    if (ba == 0) return RGBA();
    auto mix = [&](uint32_t dc, uint32_t sc) {
        return RGBA_Impl_::clampAt(
            roundHalfUp((static_cast<double>(dc) * da * k + static_cast<double>(sc) * sa) / ba));
    };
    return RGBA(mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), RGBA_Impl_::clampAt(roundHalfUp(ba * 255.0)));
}

// ---- many pixels at once ----

// Where a format keeps its channels, as shift counts: passed at run time, since a shift by a
// variable count costs what a constant one does and saves a clone per format pair.
struct Shifts {
    uint32_t r, g, b, a;
};
template <int32_t F>
constexpr Shifts shiftsOf() {
    return {Layout<F>::R, Layout<F>::G, Layout<F>::B, Layout<F>::A};
}
constexpr Shifts shiftsOf(int32_t format) {
    return format == 1 ? shiftsOf<1>() : format == 2 ? shiftsOf<2>() : shiftsOf<0>();
}

// What one step of the lane loops needs besides its pixels.
struct Step {
    Shifts source, dest;
    uint32_t maskShift;
    const UnpremultiplyTable* table;
    // The table's two alpha sets, twice over: one load fills the widest lanes.
    uint32_t halvesDown[16];
    uint32_t halvesMixed[16];
    // Both sets as two bits per alpha (1: every half down, 2: some each way), which the widest
    // lanes read in one permute.
    uint32_t halfCodes[16];
    // Byte shuffles that take each channel of a source or destination pixel to the low byte of its
    // lane, and that take four packed channel bytes per pixel into the destination's layout.
    uint8_t splitSource[4][64];
    uint8_t splitDest[4][64];
    uint8_t joinDest[64];
};

// The shuffles of `split` for a format with channels at `at`.
void fillSplits(uint8_t (&control)[4][64], Shifts at) {
    const uint32_t shifts[4] = {at.r, at.g, at.b, at.a};
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t i = 0; i < 64; ++i) {
            const bool low = i % 4 == 0;
            control[c][i] = low ? static_cast<uint8_t>(i % 16 + shifts[c] / 8) : 0x80;
        }
    }
}
// After packing, each 16 bytes hold four red bytes, then four green, four blue and four alphas.
void fillJoin(uint8_t (&control)[64], Shifts at) {
    const uint32_t shifts[4] = {at.r, at.g, at.b, at.a};
    for (int32_t i = 0; i < 64; ++i) {
        const int32_t pixel = i % 16 / 4;
        const int32_t byte = i % 4;
        int32_t channel = 0;
        while (static_cast<int32_t>(shifts[channel] / 8) != byte) ++channel;
        control[i] = static_cast<uint8_t>(channel * 4 + pixel);
    }
}

using RowFunction = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int32_t, const Step&);

// One bit per lane, set where the lane of a comparison's result is true; one overload per width.
using Lanes4 = int32_t __attribute__((vector_size(16)));
using Lanes8 = int32_t __attribute__((vector_size(32)));
using Lanes16 = int32_t __attribute__((vector_size(64)));
[[gnu::always_inline]] inline uint32_t laneBits(Lanes4 m) {
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
}
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t laneBits(Lanes8 m) {
    return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(m)));
}
[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline uint32_t laneBits(Lanes16 m) {
    return _mm512_movepi32_mask(reinterpret_cast<__m512i>(m));
}

// The lanes marked in `lanes` of the pixels at `pixels` unpremultiplied through the table, into
// the lanes' straight channels. Rarely needed, so kept out of the loops' way.
[[gnu::cold, gnu::noinline]] void lookUpPixels(uint32_t lanes, const uint8_t* pixels, Shifts at,
                                               const UnpremultiplyTable& table, int32_t* r, int32_t* g, int32_t* b) {
    for (; lanes != 0; lanes &= lanes - 1) {
        const int32_t k = __builtin_ctz(lanes);
        const uint32_t w = loadWord(pixels + 4 * k);
        const uint8_t* row = table.bytes[(w >> at.a) & 0xFF];
        r[k] = row[(w >> at.r) & 0xFF];
        g[k] = row[(w >> at.g) & 0xFF];
        b[k] = row[(w >> at.b) & 0xFF];
    }
}

// The lane steps once per instruction set, each built with that set enabled throughout (helpers
// built without it would have their wide vectors taken apart before being inlined).
namespace lanes_sse2 {
constexpr int32_t kLanes = 4;
using FloatVector = __m128;
[[gnu::always_inline]] inline __m128 floorVector(__m128 v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }
using IntVector = __m128i;
// a × b + c; rounded twice here, which every use allows.
[[gnu::always_inline]] inline __m128 mulAddVector(__m128 a, __m128 b, __m128 c) {
    return _mm_add_ps(_mm_mul_ps(a, b), c);
}
// The four bytes at `base` + index for every lane with its mask set; no gathers before AVX2.
[[gnu::always_inline]] inline __m128i gatherBytes(__m128i index, __m128i lanes, const uint8_t* base) {
    alignas(16) int32_t at[4], on[4], out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    _mm_store_si128(reinterpret_cast<__m128i*>(on), lanes);
    for (int32_t k = 0; k < 4; ++k) out[k] = on[k] != 0 ? static_cast<int32_t>(loadWord(base + at[k])) : 0;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(out));
}
[[gnu::always_inline]] inline __m128 minVector(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
[[gnu::always_inline]] inline __m128 maxVector(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
[[gnu::always_inline]] inline uint32_t bitsNotLess(__m128 a, __m128 b) {
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_cmpnlt_ps(a, b)));
}
// Comparisons straight to one bit per lane.
[[gnu::always_inline]] inline uint32_t bitsLess(__m128 a, __m128 b) {
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(a, b)));
}
[[gnu::always_inline]] inline uint32_t bitsNotEqual(__m128i a, __m128i b) {
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)))) ^ 0xFu;
}
// No byte shuffles or 32-bit packs before SSSE3 / SSE4.1: these stand in, and the loops split and
// join pixels by shifts instead.
constexpr bool kShuffles = false;
[[gnu::always_inline]] inline __m128i shuffleBytes(__m128i v, __m128i control) {
    alignas(16) uint8_t in[16], at[16], out[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(in), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(at), control);
    for (int32_t k = 0; k < 16; ++k) out[k] = (at[k] & 0x80) != 0 ? 0 : in[at[k] & 15];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(out));
}
[[gnu::always_inline]] inline __m128i packBytes(__m128i r, __m128i g, __m128i b, __m128i a) {
    return _mm_packus_epi16(_mm_packs_epi32(r, g), _mm_packs_epi32(b, a));
}
[[gnu::always_inline]] inline uint32_t bitsTest(__m128i a, __m128i b) {
    return bitsNotEqual(_mm_and_si128(a, b), _mm_setzero_si128());
}
// Narrower lanes select by vector masks; this only lets the shared steps compile at every width.
[[gnu::always_inline]] inline __m128 blendByBits(uint32_t bits, __m128 yes, __m128 no) {
    const __m128i lanes = _mm_set_epi32(-static_cast<int32_t>((bits >> 3) & 1), -static_cast<int32_t>((bits >> 2) & 1),
                                        -static_cast<int32_t>((bits >> 1) & 1), -static_cast<int32_t>(bits & 1));
    const __m128 m = _mm_castsi128_ps(lanes);
    return _mm_or_ps(_mm_and_ps(m, yes), _mm_andnot_ps(m, no));
}
[[gnu::always_inline]] inline __m128 maxAbsVector(__m128 a, __m128 b) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    return _mm_max_ps(_mm_and_ps(a, magnitude), _mm_and_ps(b, magnitude));
}
#include "wren/_internal/graphics/PixelLanes.h"
template <int32_t Op, bool SP, bool DP>
void row(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t width, const Step& at) {
    stepRow<Op, SP, DP>(d, s, m, width, at);
}
}  // namespace lanes_sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace lanes_avx2 {
constexpr int32_t kLanes = 8;
using FloatVector = __m256;
[[gnu::always_inline]] inline __m256 floorVector(__m256 v) { return _mm256_floor_ps(v); }
using IntVector = __m256i;
[[gnu::always_inline]] inline __m256 mulAddVector(__m256 a, __m256 b, __m256 c) { return _mm256_fmadd_ps(a, b, c); }
[[gnu::always_inline]] inline __m256i gatherBytes(__m256i index, __m256i lanes, const uint8_t* base) {
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base), index, lanes, 1);
}
[[gnu::always_inline]] inline __m256 minVector(__m256 a, __m256 b) { return _mm256_min_ps(a, b); }
[[gnu::always_inline]] inline __m256 maxVector(__m256 a, __m256 b) { return _mm256_max_ps(a, b); }
[[gnu::always_inline]] inline uint32_t bitsNotLess(__m256 a, __m256 b) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(a, b, _CMP_NLT_UQ)));
}
[[gnu::always_inline]] inline uint32_t bitsLess(__m256 a, __m256 b) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(a, b, _CMP_LT_OQ)));
}
[[gnu::always_inline]] inline uint32_t bitsNotEqual(__m256i a, __m256i b) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, b)))) ^ 0xFFu;
}
constexpr bool kShuffles = true;
[[gnu::always_inline]] inline __m256i shuffleBytes(__m256i v, __m256i control) { return _mm256_shuffle_epi8(v, control); }
// Four vectors of values up to 255 as bytes: per 128 bits, four of each channel in turn.
[[gnu::always_inline]] inline __m256i packBytes(__m256i r, __m256i g, __m256i b, __m256i a) {
    return _mm256_packus_epi16(_mm256_packus_epi32(r, g), _mm256_packus_epi32(b, a));
}
[[gnu::always_inline]] inline uint32_t bitsTest(__m256i a, __m256i b) {
    return bitsNotEqual(_mm256_and_si256(a, b), _mm256_setzero_si256());
}
// As for the narrowest lanes, only for compiling the shared steps.
[[gnu::always_inline]] inline __m256 blendByBits(uint32_t bits, __m256 yes, __m256 no) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i lanes = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int32_t>(bits)), bit), bit);
    return _mm256_blendv_ps(no, yes, _mm256_castsi256_ps(lanes));
}
[[gnu::always_inline]] inline __m256 maxAbsVector(__m256 a, __m256 b) {
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    return _mm256_max_ps(_mm256_and_ps(a, magnitude), _mm256_and_ps(b, magnitude));
}
#include "wren/_internal/graphics/PixelLanes.h"
template <int32_t Op, bool SP, bool DP>
void row(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t width, const Step& at) {
    stepRow<Op, SP, DP>(d, s, m, width, at);
}
}  // namespace lanes_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")
#endif
namespace lanes_avx512 {
constexpr int32_t kLanes = 16;
using FloatVector = __m512;
[[gnu::always_inline]] inline __m512 floorVector(__m512 v) {
    // The masked form: the plain one leaves GCC warning about its unset pass-through operand.
    return _mm512_mask_roundscale_ps(v, 0xFFFF, v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
using IntVector = __m512i;
[[gnu::always_inline]] inline __m512 mulAddVector(__m512 a, __m512 b, __m512 c) { return _mm512_fmadd_ps(a, b, c); }
[[gnu::always_inline]] inline __m512i gatherBytes(__m512i index, __m512i lanes, const uint8_t* base) {
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), _mm512_movepi32_mask(lanes), index, base, 1);
}
// Masked forms again, for the same warning as above.
[[gnu::always_inline]] inline __m512 minVector(__m512 a, __m512 b) { return _mm512_mask_min_ps(a, 0xFFFF, a, b); }
[[gnu::always_inline]] inline __m512 maxVector(__m512 a, __m512 b) { return _mm512_mask_max_ps(a, 0xFFFF, a, b); }
[[gnu::always_inline]] inline uint32_t bitsNotLess(__m512 a, __m512 b) { return _mm512_cmp_ps_mask(a, b, _CMP_NLT_UQ); }
// Straight to a mask register, where a comparison of vectors would first be widened to a vector.
[[gnu::always_inline]] inline uint32_t bitsLess(__m512 a, __m512 b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
[[gnu::always_inline]] inline uint32_t bitsNotEqual(__m512i a, __m512i b) { return _mm512_cmpneq_epi32_mask(a, b); }
[[gnu::always_inline]] inline uint32_t bitsTest(__m512i a, __m512i b) { return _mm512_test_epi32_mask(a, b); }
[[gnu::always_inline]] inline __m512 blendByBits(uint32_t bits, __m512 yes, __m512 no) {
    return _mm512_mask_blend_ps(static_cast<__mmask16>(bits), no, yes);
}
constexpr bool kShuffles = true;
[[gnu::always_inline]] inline __m512i shuffleBytes(__m512i v, __m512i control) { return _mm512_shuffle_epi8(v, control); }
[[gnu::always_inline]] inline __m512i packBytes(__m512i r, __m512i g, __m512i b, __m512i a) {
    return _mm512_packus_epi16(_mm512_packus_epi32(r, g), _mm512_packus_epi32(b, a));
}
// The larger magnitude in one step: range with "larger absolute value" and "sign cleared".
[[gnu::always_inline]] inline __m512 maxAbsVector(__m512 a, __m512 b) {
    return _mm512_mask_range_ps(a, 0xFFFF, a, b, 0x0B);
}
#include "wren/_internal/graphics/PixelLanes.h"
template <int32_t Op, bool SP, bool DP>
void row(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t width, const Step& at) {
    stepRow<Op, SP, DP>(d, s, m, width, at);
}
}  // namespace lanes_avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Asked once: the widest vectors the processor has. This may run before the runtime library's own
// start-up has read the processor's features.
const Variant kWidest = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
        return Variant::Avx512;
    }
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? Variant::Avx2 : Variant::Generic;
}();
std::atomic<Variant> gVariant{kWidest};

template <int32_t Op, bool SP, bool DP>
RowFunction rowFunction() {
    switch (gVariant.load(std::memory_order_relaxed)) {
        case Variant::Avx512: return lanes_avx512::row<Op, SP, DP>;
        case Variant::Avx2: return lanes_avx2::row<Op, SP, DP>;
        default: return lanes_sse2::row<Op, SP, DP>;
    }
}

// Runs operation Op over every row of the regions, `alpha` being null for the unmasked blend.
template <int32_t Op>
void laneRows(const Region& dest, const Region& source, const Region* alpha, int32_t maskByte) {
    const UnpremultiplyTable& table = unpremultiplyTable();
    Step at{shiftsOf(source.format), shiftsOf(dest.format), static_cast<uint32_t>(maskByte) * 8, &table, {}, {}, {},
            {}, {}, {}};
    for (int32_t k = 0; k < 16; ++k) {
        at.halvesDown[k] = table.halvesDown[k % 8];
        at.halvesMixed[k] = table.halvesMixed[k % 8];
    }
    fillSplits(at.splitSource, at.source);
    fillSplits(at.splitDest, at.dest);
    fillJoin(at.joinDest, at.dest);
    for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t down = (table.halvesDown[a / 32] >> (a % 32)) & 1;
        const uint32_t mixed = (table.halvesMixed[a / 32] >> (a % 32)) & 1;
        at.halfCodes[a / 16] |= (down | mixed << 1) << (a % 16 * 2);
    }
    RowFunction row = nullptr;
    if (source.premultiplied) {
        row = dest.premultiplied ? rowFunction<Op, true, true>() : rowFunction<Op, true, false>();
    } else {
        row = dest.premultiplied ? rowFunction<Op, false, true>() : rowFunction<Op, false, false>();
    }
    uint8_t* d = dest.first;
    const uint8_t* s = source.first;
    const uint8_t* m = alpha ? alpha->first : nullptr;
    for (int32_t r = 0; r < dest.height; ++r) {
        row(d, s, m, dest.width, at);
        d += dest.stride;
        s += source.stride;
        if (m) m += alpha->stride;
    }
}

// One pixel at a time, reading each source pixel just before its destination is written.
template <int32_t SF, bool SP, int32_t DF, bool DP>
void blendRowInOrder(uint8_t* d, const uint8_t* s, int32_t width, const UnpremultiplyTable& table) {
    for (int32_t i = 0; i < width; ++i, s += 4, d += 4) {
        const Straight sp = unpack<SF, SP>(loadWord(s), table);
        const Straight dp = unpack<DF, DP>(loadWord(d), table);
        const RGBA o = overInDoubles(sp, dp, static_cast<double>(sp.a) / 255.0);
        storeWord(d, pack<DF, DP>(o.r(), o.g(), o.b(), o.a()));
    }
}

}  // namespace pixel_loops_fast
}  // namespace

using namespace pixel_loops_fast;

void copyRows(const Region& dest, const Region& source, int32_t bytesPerPixel) {
    const auto rowBytes = static_cast<size_t>(dest.width) * static_cast<size_t>(bytesPerPixel);
    for (int32_t r = 0; r < dest.height; ++r) {
        // memmove: a region may share bytes with the other one.
        std::memmove(dest.first + dest.stride * r, source.first + source.stride * r, rowBytes);
    }
}

void convertPixels(const Region& dest, const Region& source) {
    if (dest.width <= 0) return;
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        forEachRow(dest, source, [&table, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const Straight p = unpack<sf(), sp()>(loadWord(s + 4 * i), table);
                storeWord(d + 4 * i, pack<df(), dp()>(p.r, p.g, p.b, p.a));
            }
        });
    });
}

Variant widestVariant() { return kWidest; }

void useVariant(Variant variant) {
    gVariant.store(std::min(variant, kWidest), std::memory_order_relaxed);
}

void blendPixels(const Region& dest, const Region& source) {
    if (dest.width <= 0) return;
    if (!overlaps(dest, source)) {
        laneRows<0>(dest, source, nullptr, 0);
        return;
    }
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        forEachRow(dest, source, [&table, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            blendRowInOrder<sf(), sp(), df(), dp()>(d, s, width, table);
        });
    });
}

void maskPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    if (dest.width <= 0) return;
    if (!overlaps(dest, source) && !overlaps(dest, alpha)) {
        laneRows<1>(dest, source, &alpha, maskByte);
        return;
    }
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        const uint8_t* m = alpha.first + maskByte;
        const int64_t maskStride = alpha.stride;
        forEachRow(dest, source, [&table, &m, maskStride, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const Straight p = unpack<sf(), sp()>(loadWord(s + 4 * i), table);
                storeWord(d + 4 * i, pack<df(), dp()>(p.r, p.g, p.b, scaledAlpha(m[4 * i], p.a)));
            }
            m += maskStride;
        });
    });
}

void blendMaskedPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    if (dest.width <= 0) return;
    if (!overlaps(dest, source) && !overlaps(dest, alpha)) {
        laneRows<2>(dest, source, &alpha, maskByte);
        return;
    }
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        const uint8_t* m = alpha.first + maskByte;
        const int64_t maskStride = alpha.stride;
        forEachRow(dest, source, [&table, &m, maskStride, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                // No coverage leaves the destination untouched, unlike the unmasked blend.
                const uint32_t mask = m[4 * i];
                if (mask == 0) continue;
                const Straight spx = unpack<sf(), sp()>(loadWord(s + 4 * i), table);
                const double sa = (static_cast<double>(mask) / 255.0) * (static_cast<double>(spx.a) / 255.0);
                if (!(sa > 0)) continue;
                const Straight dpx = unpack<df(), dp()>(loadWord(d + 4 * i), table);
                const RGBA o = overInDoubles(spx, dpx, sa);
                storeWord(d + 4 * i, pack<df(), dp()>(o.r(), o.g(), o.b(), o.a()));
            }
            m += maskStride;
        });
    });
}

void fill(const Region& dest, RGBA color) {
    uint8_t bytes[4];
    color.writePixel(bytes, dest.format, false);
    const uint32_t word = loadWord(bytes);
    forEachRow(dest, dest, [word](uint8_t* d, const uint8_t*, int32_t width) {
        for (int32_t i = 0; i < width; ++i) storeWord(d + 4 * i, word);
    });
}

void colorTransform(const Region& dest, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                    const uint8_t* alpha) {
    if (dest.width <= 0) return;
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayout(dest.format, dest.premultiplied, [&](auto f, auto p) {
        forEachRow(dest, dest, [&table, red, green, blue, alpha, f, p](uint8_t* d, const uint8_t*, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const Straight c = unpack<f(), p()>(loadWord(d + 4 * i), table);
                storeWord(d + 4 * i, pack<f(), p()>(red[c.r], green[c.g], blue[c.b], alpha[c.a]));
            }
        });
    });
}

void copyChannel(const Region& dest, const Region& source, int32_t sourceChannel, int32_t destChannel) {
    if (dest.width <= 0) return;
    const UnpremultiplyTable& table = unpremultiplyTable();
    const int32_t from = sourceChannel & 3;
    const int32_t to = destChannel & 3;
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        forEachRow(dest, source, [&table, from, to, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const Straight sc = unpack<sf(), sp()>(loadWord(s + 4 * i), table);
                // The source is read before the destination, as the reference does.
                Straight dc = unpack<df(), dp()>(loadWord(d + 4 * i), table);
                const uint32_t value = from == 0 ? sc.r : from == 1 ? sc.g : from == 2 ? sc.b : sc.a;
                dc.r = to == 0 ? value : dc.r;
                dc.g = to == 1 ? value : dc.g;
                dc.b = to == 2 ? value : dc.b;
                dc.a = to == 3 ? value : dc.a;
                storeWord(d + 4 * i, pack<df(), dp()>(dc.r, dc.g, dc.b, dc.a));
            }
        });
    });
}

void multiplyAlpha(uint8_t* data, int64_t pixels, int32_t format) {
    withLayout(format, false, [&](auto f, auto) {
        using L = Layout<f()>;
        for (int64_t i = 0; i < pixels; ++i) {
            const uint32_t w = loadWord(data + 4 * i);
            const uint32_t a = (w >> L::A) & 0xFF;
            const uint32_t factor = alpha16(a);
            const uint32_t r = premultiplied((w >> L::R) & 0xFF, factor);
            const uint32_t g = premultiplied((w >> L::G) & 0xFF, factor);
            const uint32_t b = premultiplied((w >> L::B) & 0xFF, factor);
            storeWord(data + 4 * i, (r << L::R) | (g << L::G) | (b << L::B) | (a << L::A));
        }
    });
}

void unmultiplyAlpha(uint8_t* data, int64_t pixels, int32_t format) {
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayout(format, true, [&](auto f, auto) {
        for (int64_t i = 0; i < pixels; ++i) {
            const Straight p = unpack<f(), true>(loadWord(data + 4 * i), table);
            storeWord(data + 4 * i, pack<f(), false>(p.r, p.g, p.b, p.a));
        }
    });
}

void setFormat(uint8_t* data, int64_t pixels, int32_t fromFormat, int32_t toFormat) {
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayout(fromFormat, false, [&](auto from, auto) {
        withLayout(toFormat, false, [&](auto to, auto) {
            for (int64_t i = 0; i < pixels; ++i) {
                const Straight p = unpack<from(), false>(loadWord(data + 4 * i), table);
                storeWord(data + 4 * i, pack<to(), false>(p.r, p.g, p.b, p.a));
            }
        });
    });
}

}  // namespace wren::_internal::graphics::PixelLoops
