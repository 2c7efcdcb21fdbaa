#include "wren/_internal/graphics/PixelLoops.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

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
    }
    uint8_t bytes[256][256];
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
int32_t roundHalfUp(double v) {
    const double r = v + 0.5;
    return r < 2147483647.0 ? static_cast<int32_t>(r) : 2147483647;
}

// Source-over in doubles, as first written: the masked loops use it, and the integer blend falls
// back on it where its quotient lies exactly half way.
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

constexpr int32_t kChunk = 64;

// Eight lanes in the compiler's own vector types: no intrinsics, and the same source builds for
// plain SSE2 (two halves) and, in the clone below, for AVX2.
using Floats = float __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(32)));
constexpr int32_t kLanes = 8;
static_assert(kChunk % kLanes == 0);

// A chunk of pixels taken apart into one array per channel, the shape the vectoriser wants.
struct Planes {
    int32_t r[kChunk], g[kChunk], b[kChunk], a[kChunk];
};

template <int32_t F, bool P>
[[gnu::always_inline]] inline void unpackChunk(const uint8_t* p, int32_t n, Planes& out, const UnpremultiplyTable& table) {
    for (int32_t i = 0; i < n; ++i) {
        const Straight s = unpack<F, P>(loadWord(p + 4 * i), table);
        out.r[i] = static_cast<int32_t>(s.r);
        out.g[i] = static_cast<int32_t>(s.g);
        out.b[i] = static_cast<int32_t>(s.b);
        out.a[i] = static_cast<int32_t>(s.a);
    }
    // The blend runs whole groups of lanes; the lanes past the end compute zeros.
    for (int32_t i = n; i < kChunk && i % kLanes != 0; ++i) out.r[i] = out.g[i] = out.b[i] = out.a[i] = 0;
}

template <int32_t F, bool P>
[[gnu::always_inline]] inline void packChunk(uint8_t* p, int32_t n, const Planes& in) {
    for (int32_t i = 0; i < n; ++i) {
        storeWord(p + 4 * i, pack<F, P>(static_cast<uint32_t>(in.r[i]), static_cast<uint32_t>(in.g[i]),
                                         static_cast<uint32_t>(in.b[i]), static_cast<uint32_t>(in.a[i])));
    }
}


// Lanes in and out of the planes; nothing here returns a vector by value.
[[gnu::always_inline]] inline void loadFloats(Floats& v, const int32_t* p) {
    Ints i;
    std::memcpy(&i, p, sizeof i);
    v = __builtin_convertvector(i, Floats);
}
[[gnu::always_inline]] inline void storeLanes(int32_t* p, const Ints& v) { std::memcpy(p, &v, sizeof v); }

// Source-over of straight colours with alphas sa and da, without doubles: with the weights
// wd = da × (255 − sa) and ws = 255 × sa, the doubles' quotient (dc × da/255 × k + sc × sa/255) / ba
// is exactly num / den with num = dc × wd + sc × ws and den = wd + ws, and rounding it half up
// gives the q with −den ≤ 2 × (num − q × den) < den. Every such integer stays below 2^24, so floats
// hold them exactly: a float estimate of q is off by at most one, and the exact remainder tells when.
// Where the quotient lies exactly half way, the doubles' own rounding errors may round it down; such
// channels, and the rare ones whose estimate is one off, are flagged (bit 1 red, 2 green, 4 blue)
// for the caller to redo in doubles. Runs over whole groups of eight lanes; returns whether any
// channel was flagged.
[[gnu::always_inline]] inline bool blendLanes(const Planes& s, const Planes& d, Planes& out, int32_t* halfway,
                                              int32_t n) {
    Ints any{};
    for (int32_t i = 0; i < n; i += kLanes) {
        Floats sa, da;
        loadFloats(sa, s.a + i);
        loadFloats(da, d.a + i);
        const Floats wd = da * (255.0f - sa);
        const Floats ws = 255.0f * sa;
        const Floats den = wd + ws;
        // Both alphas 0: every quotient below is 0 and the result is transparent black.
        const Floats one = Floats{} + 1.0f;
        const Floats divisor = den > 0.0f ? den : one;
        const Floats reciprocal = 1.0f / divisor;
        Ints flags{};
        auto channel = [&](const int32_t* dc, const int32_t* sc, int32_t bit, int32_t* result) {
            Floats dcf, scf;
            loadFloats(dcf, dc + i);
            loadFloats(scf, sc + i);
            const Floats num = dcf * wd + scf * ws;
            const Ints q = __builtin_convertvector(num * reciprocal + 0.5f, Ints);
            const Floats twiceRem = 2.0f * (num - __builtin_convertvector(q, Floats) * divisor);
            // Exactly half way (twiceRem = −den), or an estimate one off: redone in doubles.
            flags |= ((twiceRem <= -divisor) | (twiceRem >= divisor)) & bit;
            storeLanes(result + i, q);
        };
        channel(d.r, s.r, 1, out.r);
        channel(d.g, s.g, 2, out.g);
        channel(d.b, s.b, 4, out.b);
        // round(den / 255): never half way, since 255 is odd; the float error stays far below 1/510.
        storeLanes(out.a + i, __builtin_convertvector((2.0f * den + 255.0f) * (1.0f / 510.0f), Ints));
        storeLanes(halfway + i, flags);
        any |= flags;
    }
    int32_t seen = 0;
    for (int32_t k = 0; k < kLanes; ++k) seen |= any[k];
    return seen != 0;
}

// The packed colour's unpremultiply on a chunk's planes, four lanes of doubles at a time: the same
// division, product and sum as its own code, so the same bytes.
using Ints4 = int32_t __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void unpremultiplyLanes(Planes& p, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
        Ints4 a;
        std::memcpy(&a, p.a + i, sizeof a);
        const Ints4 keep = (a == 0) | (a == 255);
        const Doubles4 alpha = __builtin_convertvector(a == 0 ? Ints4{} + 1 : a, Doubles4);
        const Doubles4 unmult = 255.0 / alpha;
        for (int32_t* c : {p.r + i, p.g + i, p.b + i}) {
            Ints4 v;
            std::memcpy(&v, c, sizeof v);
            Ints4 scaled = __builtin_convertvector(__builtin_convertvector(v, Doubles4) * unmult + 0.5, Ints4);
            scaled = scaled > 255 ? Ints4{} + 255 : scaled;
            v = keep ? v : scaled;
            std::memcpy(c, &v, sizeof v);
        }
    }
}

void redoHalfway(const Planes& s, const Planes& d, Planes& out, const int32_t* halfway, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (halfway[i] == 0) continue;
        const Straight sp{static_cast<uint32_t>(s.r[i]), static_cast<uint32_t>(s.g[i]), static_cast<uint32_t>(s.b[i]),
                          static_cast<uint32_t>(s.a[i])};
        const Straight dp{static_cast<uint32_t>(d.r[i]), static_cast<uint32_t>(d.g[i]), static_cast<uint32_t>(d.b[i]),
                          static_cast<uint32_t>(d.a[i])};
        const RGBA exact = overInDoubles(sp, dp, static_cast<double>(sp.a) / 255.0);
        out.r[i] = static_cast<int32_t>(exact.r());
        out.g[i] = static_cast<int32_t>(exact.g());
        out.b[i] = static_cast<int32_t>(exact.b());
    }
}

// Up to one chunk of a row: taken apart, blended in lanes, put together again.
template <int32_t SF, bool SP, int32_t DF, bool DP>
[[gnu::always_inline]] inline void blendSpan(uint8_t* d, const uint8_t* s, int32_t n, const UnpremultiplyTable& table) {
    Planes source, dest, out;
    int32_t halfway[kChunk];
    unpackChunk<SF, false>(s, n, source, table);
    unpackChunk<DF, false>(d, n, dest, table);
    if constexpr (SP) unpremultiplyLanes(source, n);
    if constexpr (DP) unpremultiplyLanes(dest, n);
    if (blendLanes(source, dest, out, halfway, n)) redoHalfway(source, dest, out, halfway, n);
    packChunk<DF, DP>(d, n, out);
}

template <int32_t SF, bool SP, int32_t DF, bool DP>
void blendSpanPlain(uint8_t* d, const uint8_t* s, int32_t n, const UnpremultiplyTable& table) {
    blendSpan<SF, SP, DF, DP>(d, s, n, table);
}
template <int32_t SF, bool SP, int32_t DF, bool DP>
[[gnu::target("avx2")]] void blendSpanAvx2(uint8_t* d, const uint8_t* s, int32_t n, const UnpremultiplyTable& table) {
    blendSpan<SF, SP, DF, DP>(d, s, n, table);
}

// Asked once: eight float lanes in one register, and whole pixels per instruction, where the
// processor has them.
const bool kHasAvx2 = [] {
    // This may run before the runtime library's own start-up has read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

template <int32_t SF, bool SP, int32_t DF, bool DP>
void blendRow(uint8_t* d, const uint8_t* s, int32_t width, const UnpremultiplyTable& table) {
    const auto span = kHasAvx2 ? blendSpanAvx2<SF, SP, DF, DP> : blendSpanPlain<SF, SP, DF, DP>;
    for (int32_t first = 0; first < width; first += kChunk) {
        span(d + 4 * first, s + 4 * first, std::min(kChunk, width - first), table);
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

void blendPixels(const Region& dest, const Region& source) {
    if (dest.width <= 0) return;
    const UnpremultiplyTable& table = unpremultiplyTable();
    const bool inOrder = overlaps(dest, source);
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        forEachRow(dest, source, [&table, inOrder, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            if (inOrder) {
                blendRowInOrder<sf(), sp(), df(), dp()>(d, s, width, table);
            } else {
                blendRow<sf(), sp(), df(), dp()>(d, s, width, table);
            }
        });
    });
}

void maskPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    if (dest.width <= 0) return;
    const UnpremultiplyTable& table = unpremultiplyTable();
    withLayouts(dest, source, [&](auto sf, auto sp, auto df, auto dp) {
        const uint8_t* m = alpha.first + maskByte;
        const int64_t maskStride = alpha.stride;
        forEachRow(dest, source, [&table, &m, maskStride, sf, sp, df, dp](uint8_t* d, const uint8_t* s, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const Straight p = unpack<sf(), sp()>(loadWord(s + 4 * i), table);
                const auto a = static_cast<uint32_t>(
                    roundHalfUp((static_cast<double>(m[4 * i]) / 255.0) * static_cast<double>(p.a)));
                storeWord(d + 4 * i, pack<df(), dp()>(p.r, p.g, p.b, a & 0xFF));
            }
            m += maskStride;
        });
    });
}

void blendMaskedPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte) {
    if (dest.width <= 0) return;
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
