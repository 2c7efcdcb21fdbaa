// The lane steps of the blending and masking loops, written once and built once per instruction
// set: PixelLoops.cpp includes this file inside one namespace per set, with that set enabled and
// `kLanes` (the pixels per step) defined, so that every helper, lambdas included, is compiled for
// the vectors it uses. Not a header of its own, hence no include guard.

#define PIXEL_LANE [[gnu::always_inline]] inline

using I = int32_t __attribute__((vector_size(4 * kLanes)));
using U = uint32_t __attribute__((vector_size(4 * kLanes)));
using F = float __attribute__((vector_size(4 * kLanes)));

struct Quad {
    I r, g, b, a;
};

PIXEL_LANE U loadWords(const uint8_t* p) {
    U w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
PIXEL_LANE void storeWords(uint8_t* p, U w) {
    std::memcpy(p, &w, sizeof w);
}

PIXEL_LANE Quad split(U w, Shifts at) {
    return {I((w >> at.r) & 0xFF), I((w >> at.g) & 0xFF), I((w >> at.b) & 0xFF), I((w >> at.a) & 0xFF)};
}
PIXEL_LANE void join(const Quad& p, Shifts at, U& w) {
    w = (U(p.r) << at.r) | (U(p.g) << at.g) | (U(p.b) << at.b) | (U(p.a) << at.a);
}
PIXEL_LANE void storeJoined(uint8_t* p, const Quad& q, Shifts at) {
    U w;
    join(q, at, w);
    storeWords(p, w);
}

// Splitting and joining by byte shuffles where the processor has them: one step per channel, the
// shuffles read from memory, where they take no register.
PIXEL_LANE I shuffled(U w, const uint8_t* control) {
    U c;
    std::memcpy(&c, control, sizeof c);
    return I(shuffleBytes((IntVector)w, (IntVector)c));
}
PIXEL_LANE Quad split(U w, Shifts at, const uint8_t (&control)[4][64]) {
    if constexpr (kShuffles) {
        return {shuffled(w, control[0]), shuffled(w, control[1]), shuffled(w, control[2]), shuffled(w, control[3])};
    } else {
        return split(w, at);
    }
}
PIXEL_LANE void storeJoined(uint8_t* p, const Quad& q, Shifts at, const uint8_t (&control)[64]) {
    if constexpr (kShuffles) {
        U w = U(packBytes((IntVector)q.r, (IntVector)q.g, (IntVector)q.b, (IntVector)q.a));
        U c;
        std::memcpy(&c, control, sizeof c);
        storeWords(p, U(shuffleBytes((IntVector)w, (IntVector)c)));
    } else {
        storeJoined(p, q, at);
    }
}

PIXEL_LANE bool anyLane(I m) { return laneBits(m) != 0; }

PIXEL_LANE uint32_t lanesLess(F a, F b) {
    return bitsLess((FloatVector)a, (FloatVector)b);
}
PIXEL_LANE uint32_t lanesNotEqual(I a, I b) {
    return bitsNotEqual((IntVector)a, (IntVector)b);
}
// The lanes where a & b is not 0.
PIXEL_LANE uint32_t lanesTest(I a, I b) {
    return bitsTest((IntVector)a, (IntVector)b);
}
// The lanes set in `bits` as a vector mask, for the rare paths.
PIXEL_LANE I maskOfBits(uint32_t bits) {
    I m;
    for (int32_t k = 0; k < kLanes; ++k) m[k] = -static_cast<int32_t>((bits >> k) & 1);
    return m;
}

PIXEL_LANE F toFloats(I v) {
    return __builtin_convertvector(v, F);
}
// Truncates: every value converted here is at least 0, so this is flooring.
PIXEL_LANE I toInts(F v) {
    return __builtin_convertvector(v, I);
}

// 1 in each lane whose alpha is in a set of alphas held as 256 bits in eight words (given twice),
// 0 in the others.
PIXEL_LANE I alphaFlags(I a, const uint32_t (&set)[16]) {
#if !defined(__clang__)  // clang has no permute with lane indices known only at run time
    if constexpr (kLanes >= 8) {
        U words;
        std::memcpy(&words, set, sizeof words);
        const U word = __builtin_shuffle(words, U(a >> 5));
        return I((word >> U(a & 31)) & 1);
    } else
#endif
    {
        // Without per-lane shifts and permutes, a read per lane is cheaper.
        I in;
        for (int32_t k = 0; k < kLanes; ++k) in[k] = static_cast<int32_t>((set[a[k] >> 5] >> (a[k] & 31)) & 1);
        return in;
    }
}
// Whether each lane's alpha is in the set, as a vector mask.
PIXEL_LANE I alphaIn(I a, const uint32_t (&set)[16]) {
    return alphaFlags(a, set) != 0;
}

// The packed colour's unpremultiply: c × 255 / a rounded half up and saturated at 255, alpha 0 and
// 255 leaving the colour as it is. With x = 510c + a that is x / 2a rounded down; the float quotient
// is within 5e-5 of it and every inexact one lies at least 1/510 below the next integer, so a
// nudge of 1e-3 makes truncating it exact. The packed colour scales in doubles, which round some
// exact halves down: at the alphas where they round every half down the nudge goes the other way,
// and lanes landing exactly on an integer at an alpha where they round some halves each way are
// returned marked, for the caller to take from the table.
PIXEL_LANE I unpremultiplyLanes(Quad& p, const Step& at) {
    const I a = p.a;
    const I keep = (a == 0) | (a == 255);
    const I twoA = a + a;
    const auto reciprocal = 1.0f / toFloats(keep ? I{} + 2 : twoA);
    const F nudge = alphaIn(a, at.halvesDown) ? F{} - 1.0e-3f : F{} + 1.0e-3f;
    const I mixed = alphaIn(a, at.halvesMixed) & ~keep;
    const I saturated = I{} + 255;
    I exact{};
    auto scale = [&](I& c) __attribute__((always_inline)) {
        const I x = c * 510 + a;
        const F t = toFloats(x) * reciprocal + nudge;
        const I q = toInts(t);
        // An exact quotient leaves just the nudge above the integer; any other at least 1/510 more.
        exact |= t - toFloats(q) < 2.0e-3f;
        c = keep ? c : (q < 255 ? q : saturated);
    };
    scale(p.r);
    scale(p.g);
    scale(p.b);
    return exact & mixed;
}

// Unpremultiplies the pixels at `pixels`, split as `at` says; the marked lanes again from the table
// the packed colour filled, read from memory so that nothing is kept for them in the common case.
PIXEL_LANE void straighten(Quad& p, const uint8_t* pixels, Shifts at, const Step& step) {
    const auto marked = unpremultiplyLanes(p, step);
    if (anyLane(marked)) [[unlikely]] {
        int32_t r[kLanes], g[kLanes], b[kLanes];
        std::memcpy(r, &p.r, sizeof r);
        std::memcpy(g, &p.g, sizeof g);
        std::memcpy(b, &p.b, sizeof b);
        lookUpPixels(laneBits(marked), pixels, at, *step.table, r, g, b);
        std::memcpy(&p.r, r, sizeof r);
        std::memcpy(&p.g, g, sizeof g);
        std::memcpy(&p.b, b, sizeof b);
    }
}

// (c × alpha16(a)) >> 16, the packed colour's premultiply.
PIXEL_LANE void premultiplyLanes(Quad& p) {
    const auto factor = p.a * 257 - (p.a != 0);
    p.r = (p.r * factor) >> 16;
    p.g = (p.g * factor) >> 16;
    p.b = (p.b * factor) >> 16;
}

// The marked lanes again in doubles; `sa` gives each lane's source alpha as the doubles see it.
template <class SourceAlpha>
PIXEL_LANE void redoInDoubles(const Quad& s, const Quad& d, Quad& out, I marked, SourceAlpha sa) {
    for (uint32_t bits = laneBits(marked); bits != 0; bits &= bits - 1) {
        const int32_t k = __builtin_ctz(bits);
        const Straight sp{uint32_t(s.r[k]), uint32_t(s.g[k]), uint32_t(s.b[k]), uint32_t(s.a[k])};
        const Straight dp{uint32_t(d.r[k]), uint32_t(d.g[k]), uint32_t(d.b[k]), uint32_t(d.a[k])};
        const RGBA exact = overInDoubles(sp, dp, sa(k));
        out.r[k] = static_cast<int32_t>(exact.r());
        out.g[k] = static_cast<int32_t>(exact.g());
        out.b[k] = static_cast<int32_t>(exact.b());
        out.a[k] = static_cast<int32_t>(exact.a());
    }
}

// Straight colours as floats, which the unmasked blend works in from unpremultiplying its inputs
// to rounding its result: every value it holds is an integer below 2^24, hence exact.
struct Floats {
    F r, g, b, a;
};

PIXEL_LANE Floats floatsOf(const Quad& p) {
    return {toFloats(p.r), toFloats(p.g), toFloats(p.b), toFloats(p.a)};
}

// a × b + c in one step where the processor can.
PIXEL_LANE F mulAdd(F a, F b, F c) {
    return (F)mulAddVector((FloatVector)a, (FloatVector)b, (FloatVector)c);
}

// Every value floored here is at least 0.
PIXEL_LANE F floorLanes(F v) {
    return (F)floorVector((FloatVector)v);
}

// The table's bytes at `index` for the marked lanes, 0 for the others.
PIXEL_LANE I tableLanes(I index, I marked, const uint8_t* bytes) {
    return (I)gatherBytes((IntVector)index, (IntVector)marked, bytes) & 0xFF;
}

PIXEL_LANE F minLanes(F a, F b) {
    return (F)minVector((FloatVector)a, (FloatVector)b);
}
PIXEL_LANE F maxLanes(F a, F b) {
    return (F)maxVector((FloatVector)a, (FloatVector)b);
}
// The larger of the two magnitudes.
PIXEL_LANE F maxAbs(F a, F b) {
    return (F)maxAbsVector((FloatVector)a, (FloatVector)b);
}
PIXEL_LANE uint32_t lanesNotLess(F a, F b) {
    return bitsNotLess((FloatVector)a, (FloatVector)b);
}

// The packed colour's unpremultiply as unpremultiplyLanes computes it, in floats and with the
// division taken once per pixel: with r = 1 / 2a, t = (x ± ½) × r for x = 510c + a stays at least
// r / 2 away from every integer, far more than the float error (below 1e-4 while t is below 256;
// larger quotients saturate), so its floor is x / 2a rounded down, or, with −½ at the alphas where
// the doubles round every exact half down, (x − 1) / 2a. An exact quotient leaves t just r / 2
// above its floor and any other at least 3r / 2: at the alphas where the doubles round some halves
// each way, such lanes are taken from the table. Alpha 0 keeps the colour, and dividing by 510 as
// for alpha 255 does that.
PIXEL_LANE Floats straightenFloats(const Quad& p, const Step& step) {
    const F a = toFloats(p.a);
    const F divisor = p.a == 0 ? F{} + 510.0f : a + a;
    const F r = 1.0f / divisor;
    const F scale = 510.0f * r;
    F nudge;
    uint32_t mixed;
#if !defined(__clang__)  // as in alphaFlags
    if constexpr (kLanes == 16) {
        U codes;
        std::memcpy(&codes, step.halfCodes, sizeof codes);
        const I code = I(__builtin_shuffle(codes, U(p.a >> 4)) >> U((p.a + p.a) & 30));
        nudge = (F)blendByBits(lanesTest(code, I{} + 1), (FloatVector)(F{} - 0.5f), (FloatVector)(F{} + 0.5f));
        mixed = lanesTest(code, I{} + 2);
    } else
#endif
    {
        nudge = alphaIn(p.a, step.halvesDown) ? F{} - 0.5f : F{} + 0.5f;
        mixed = lanesNotEqual(alphaFlags(p.a, step.halvesMixed), I{});
    }
    const F offset = (a + nudge) * r;
    uint32_t exact = 0;
    auto channel = [&](I c) __attribute__((always_inline)) {
        const F t = mulAdd(toFloats(c), scale, offset);
        const F q = floorLanes(t);
        exact |= lanesLess(t - q, r);
        return minLanes(q, F{} + 255.0f);
    };
    Floats out{channel(p.r), channel(p.g), channel(p.b), a};
    const uint32_t markedBits = exact & mixed;
    if (markedBits != 0) [[unlikely]] {
        const I marked = maskOfBits(markedBits);
        const uint8_t* bytes = &step.table->bytes[0][0];
        const I row = p.a << 8;
        out.r = marked ? toFloats(tableLanes(row + p.r, marked, bytes)) : out.r;
        out.g = marked ? toFloats(tableLanes(row + p.g, marked, bytes)) : out.g;
        out.b = marked ? toFloats(tableLanes(row + p.b, marked, bytes)) : out.b;
    }
    return out;
}

// (c × alpha16(a)) >> 16, the packed colour's premultiply, in floats: alpha16(a) is 257a + 1 but
// at alpha 0, where 1 gives the same 0 for every colour byte; every product stays below 2^24 and
// the scale by 2^-16 is a power of two, so nothing is rounded before the colours are truncated.
PIXEL_LANE void premultiplyFloats(Floats& p) {
    const F factor = mulAdd(p.a, F{} + 257.0f / 65536.0f, F{} + 1.0f / 65536.0f);
    p.r *= factor;
    p.g *= factor;
    p.b *= factor;
}

PIXEL_LANE Quad intsOf(const Floats& p) {
    return {toInts(p.r), toInts(p.g), toInts(p.b), toInts(p.a)};
}

// Source-over of straight colours with alphas sa and da, without doubles: with the weights
// wd = da × (255 − sa) and ws = 255 × sa, the doubles' quotient (dc × da/255 × k + sc × sa/255) / ba
// is exactly num / den with num = dc × wd + sc × ws and den = wd + ws, and rounding it half up
// gives the q with −den ≤ 2 × (num − q × den) < den. Every such integer stays below 2^24, so floats
// hold them exactly: a float estimate of q is off by at most one, and the exact remainder tells when.
// Where the quotient lies exactly half way, the doubles' own rounding errors may round it down; such
// lanes, and the rare ones whose estimate is one off, are returned marked for the caller to redo in
// doubles.
PIXEL_LANE uint32_t overFloats(const Floats& s, const Floats& d, Floats& out) {
    const F wd = d.a * (255.0f - s.a);
    const F ws = 255.0f * s.a;
    const F den = wd + ws;
    // den is a whole number: 1 stands in for 0 alone.
    const F divisor = maxLanes(den, F{} + 1.0f);
    const F reciprocal = 1.0f / divisor;
    const F half = 0.5f * divisor;
    F rem[3];
    auto channel = [&](F dc, F sc, F& remainder) __attribute__((always_inline)) {
        const F num = mulAdd(dc, wd, sc * ws);
        const F q = floorLanes(mulAdd(num, reciprocal, F{} + 0.5f));
        remainder = mulAdd(-q, divisor, num);
        return q;
    };
    out.r = channel(d.r, s.r, rem[0]);
    out.g = channel(d.g, s.g, rem[1]);
    out.b = channel(d.b, s.b, rem[2]);
    const uint32_t marked = lanesNotLess(maxAbs(maxAbs(rem[0], rem[1]), rem[2]), half);
    // den / 255 is never within 1/510 of a half, far above the float error.
    out.a = floorLanes(mulAdd(den, F{} + 1.0f / 255.0f, F{} + 0.5f));
    return marked;
}

// The marked lanes of overFloats again in doubles, their straight colours read again from the
// pixels (so that the blend keeps nothing for this rare case).
template <bool SP, bool DP>
[[gnu::cold, gnu::noinline]] void redoFloatsInDoubles(uint32_t lanes, const uint8_t* sp, const uint8_t* dp,
                                                      const Step& at, Floats& out) {
    auto straight = [&](const uint8_t* p, Shifts shifts, bool premultiplied) {
        const uint32_t w = loadWord(p);
        Straight c{(w >> shifts.r) & 0xFF, (w >> shifts.g) & 0xFF, (w >> shifts.b) & 0xFF, (w >> shifts.a) & 0xFF};
        if (premultiplied) {
            const uint8_t* row = at.table->bytes[c.a];
            c = {row[c.r], row[c.g], row[c.b], c.a};
        }
        return c;
    };
    for (; lanes != 0; lanes &= lanes - 1) {
        const int32_t k = __builtin_ctz(lanes);
        const Straight s = straight(sp + 4 * k, at.source, SP);
        const Straight d = straight(dp + 4 * k, at.dest, DP);
        const RGBA exact = overInDoubles(s, d, static_cast<double>(s.a) / 255.0);
        out.r[k] = static_cast<float>(exact.r());
        out.g[k] = static_cast<float>(exact.g());
        out.b[k] = static_cast<float>(exact.b());
        out.a[k] = static_cast<float>(exact.a());
    }
}

template <bool SP, bool DP>
PIXEL_LANE void blendStep(uint8_t* dp, const uint8_t* sp, const uint8_t*, const Step& at) {
    const auto sw = loadWords(sp);
    const auto dw = loadWords(dp);
    const Quad s = split(sw, at.source, at.splitSource);
    // Opaque and empty sources are most pixels of a sprite: the blend is then a conversion of the
    // source, or the destination with nothing under alpha 0 kept (premultiplied, it goes through
    // unpremultiplying and back, as every blended pixel does).
    if (lanesNotEqual(s.a, I{} + 255) == 0) {
        storeJoined(dp, s, at.dest, at.joinDest);
        return;
    }
    const Quad d = split(dw, at.dest, at.splitDest);
    if (lanesNotEqual(s.a, I{}) == 0) {
        if constexpr (DP) {
            Floats kept = straightenFloats(d, at);
            premultiplyFloats(kept);
            storeJoined(dp, intsOf(kept), at.dest, at.joinDest);
        } else {
            storeWords(dp, d.a == 0 ? U{} : dw);
        }
        return;
    }
    Floats sf, df;
    if constexpr (SP) {
        sf = straightenFloats(s, at);
    } else {
        sf = floatsOf(s);
    }
    if constexpr (DP) {
        df = straightenFloats(d, at);
    } else {
        df = floatsOf(d);
    }
    Floats blended;
    const uint32_t marked = overFloats(sf, df, blended);
    if (marked != 0) [[unlikely]] {
        Floats redone = blended;
        redoFloatsInDoubles<SP, DP>(marked, sp, dp, at, redone);
        blended = redone;
    }
    if constexpr (DP) premultiplyFloats(blended);
    storeJoined(dp, intsOf(blended), at.dest, at.joinDest);
}

PIXEL_LANE I maskLanes(U words, const Step& at) {
    return I((words >> at.maskShift) & 0xFF);
}

// The source's alpha scaled by the mask byte, rounded half up: m × a / 255 is never exactly half
// way (255 is odd), so the doubles' result is the integer one.
PIXEL_LANE I scaledAlpha(I m, I a) {
    const auto t = m * a + 128;
    return (t + (t >> 8)) >> 8;
}

template <bool SP, bool DP>
PIXEL_LANE void maskStep(uint8_t* dp, const uint8_t* sp, const uint8_t* mp, const Step& at) {
    Quad s = split(loadWords(sp), at.source);
    if constexpr (SP) straighten(s, sp, at.source, at);
    s.a = scaledAlpha(maskLanes(loadWords(mp), at), s.a);
    if constexpr (DP) premultiplyLanes(s);
    storeJoined(dp, s, at.dest);
}

// Source-over with the source alpha scaled by the mask. The doubles' source alpha is
// (m / 255) × (a / 255), so with cover = m × a the exact quotient is num / den with
// wd = da × (65025 − cover), ws = 255 × cover, num = dc × wd + sc × ws and den = wd + ws. den stays
// below 2^24 but num does not: num and the remainder are exact in 32-bit lanes, the quotient is a
// float estimate checked against that remainder, and exact halves and one-off estimates go to the
// doubles as in the unmasked blend. The alpha is den / 65025 rounded half up, never half way.
template <bool SP, bool DP>
PIXEL_LANE void maskedBlendStep(uint8_t* dp, const uint8_t* sp, const uint8_t* mp, const Step& at) {
    const auto dw = loadWords(dp);
    Quad s = split(loadWords(sp), at.source);
    const I m = maskLanes(loadWords(mp), at);
    const I cover = m * s.a;
    // No coverage leaves the destination untouched, unlike the unmasked blend.
    const I active = cover != 0;
    if (!anyLane(active)) return;
    Quad d = split(dw, at.dest);
    if constexpr (SP) straighten(s, sp, at.source, at);
    if constexpr (DP) straighten(d, dp, at.dest, at);
    // Lanes left alone weigh nothing, so that nothing computed for them can overflow.
    const I wd = active ? d.a * (65025 - cover) : I{};
    const I ws = 255 * cover;
    const I den = wd + ws;
    const F wdf = toFloats(wd);
    const F wsf = toFloats(ws);
    const F reciprocal = 1.0f / toFloats(active ? den : I{} + 1);
    I marked{};
    auto channel = [&](I dc, I sc) __attribute__((always_inline)) {
        const U num = U(dc) * U(wd) + U(sc) * U(ws);
        const F estimate = toFloats(dc) * wdf + toFloats(sc) * wsf;
        const I q = toInts(estimate * reciprocal + 0.5f);
        const I rem = I(num - U(q) * U(den));
        marked |= (rem + rem <= -den) | (rem + rem >= den);
        return q;
    };
    Quad out;
    out.r = channel(d.r, s.r);
    out.g = channel(d.g, s.g);
    out.b = channel(d.b, s.b);
    const I x = den + 32512;
    I qa = toInts(toFloats(x) * (1.0f / 65025.0f));
    const I ra = x - qa * 65025;
    out.a = qa - (ra >= 65025) + (ra < 0);
    marked &= active;
    if (anyLane(marked)) [[unlikely]] {
        redoInDoubles(s, d, out, marked, [&](int32_t k) {
            return (static_cast<double>(m[k]) / 255.0) * (static_cast<double>(s.a[k]) / 255.0);
        });
    }
    if constexpr (DP) premultiplyLanes(out);
    U w;
    join(out, at.dest, w);
    storeWords(dp, active ? w : dw);
}

// The three operations: 0 blend, 1 mask, 2 masked blend.
template <int32_t Op, bool SP, bool DP>
PIXEL_LANE void step(uint8_t* d, const uint8_t* s, const uint8_t* m, const Step& at) {
    if constexpr (Op == 0) {
        blendStep<SP, DP>(d, s, m, at);
    } else if constexpr (Op == 1) {
        maskStep<SP, DP>(d, s, m, at);
    } else {
        maskedBlendStep<SP, DP>(d, s, m, at);
    }
}

// One row of `width` pixels, kLanes at a time; the last few go through a scratch step so that no
// lane reads or writes past the row.
template <int32_t Op, bool SP, bool DP>
PIXEL_LANE void stepRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t width, const Step& given) {
    // A copy of its own, which the pixel stores cannot alias: its fields stay in registers.
    const Step at = given;
    int32_t i = 0;
    for (; i + kLanes <= width; i += kLanes) step<Op, SP, DP>(d + 4 * i, s + 4 * i, m ? m + 4 * i : nullptr, at);
    if (i == width) return;
    const auto bytes = static_cast<size_t>(width - i) * 4;
    uint8_t dest[4 * kLanes] = {}, source[4 * kLanes] = {}, mask[4 * kLanes] = {};
    std::memcpy(dest, d + 4 * i, bytes);
    std::memcpy(source, s + 4 * i, bytes);
    if (m) std::memcpy(mask, m + 4 * i, bytes);
    step<Op, SP, DP>(dest, source, mask, at);
    std::memcpy(d + 4 * i, dest, bytes);
}

#undef PIXEL_LANE
