// The pixel loops against the one-pixel-at-a-time reference, byte for byte: random pixels in every
// format and premultiplication state, regions inside larger buffers (so that a loop writing past its
// region shows), odd widths, and the alpha pairs where blending rounds exactly half way.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "PixelLoopsReference.h"
#include "wren/_internal/graphics/PixelLoops.h"

namespace wren::_internal::graphics::PixelLoops {
// Names the variant in test names and failure messages.
inline void PrintTo(Variant variant, std::ostream* out) {
    *out << (variant == Variant::Avx512 ? "Avx512" : variant == Variant::Avx2 ? "Avx2" : "Generic");
}
}  // namespace wren::_internal::graphics::PixelLoops

namespace {
namespace pixel_loops_test {

namespace loops = wren::_internal::graphics::PixelLoops;
namespace reference = pixel_loops_reference;
using loops::Region;

struct State {
    int32_t format;
    bool premultiplied;
};
const State kStates[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};

std::string describe(const State& s) {
    return "format " + std::to_string(s.format) + (s.premultiplied ? " premultiplied" : " straight");
}

// A buffer of random bytes with a region inside it; two copies run the two loops.
struct Canvas {
    static constexpr int32_t kBufferWidth = 45;
    static constexpr int32_t kBufferHeight = 13;

    Canvas(std::mt19937& random, State state, int32_t x, int32_t y, int32_t width, int32_t height)
        : bytes(static_cast<size_t>(kBufferWidth) * kBufferHeight * 4), state(state), x(x), y(y), width(width),
          height(height) {
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
    }

    Region region(std::vector<uint8_t>& data) const {
        Region r;
        r.first = data.data() + (static_cast<size_t>(y) * kBufferWidth + x) * 4;
        r.stride = kBufferWidth * 4;
        r.width = width;
        r.height = height;
        r.format = state.format;
        r.premultiplied = state.premultiplied;
        return r;
    }

    std::vector<uint8_t> bytes;
    State state;
    int32_t x, y, width, height;
};

// One trial: source, alpha and destination canvases of the same region size at random places.
struct Trial {
    Trial(uint32_t seed, State sourceState, State destState, int32_t alphaFormat = 0) : random(seed) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 40);
        const int32_t height = 1 + static_cast<int32_t>(random() % 12);
        auto place = [&](State s) {
            const int32_t px = static_cast<int32_t>(random() % (Canvas::kBufferWidth - width + 1));
            const int32_t py = static_cast<int32_t>(random() % (Canvas::kBufferHeight - height + 1));
            return Canvas(random, s, px, py, width, height);
        };
        source.emplace_back(place(sourceState));
        alpha.emplace_back(place({alphaFormat, false}));
        dest.emplace_back(place(destState));
    }

    std::mt19937 random;
    std::vector<Canvas> source, alpha, dest;
};

// Every test runs once per instruction-set variant of the loops this processor can run, so that
// the narrower ones, which other processors pick, are held to the same bytes.
class PixelLoopsTest : public ::testing::TestWithParam<loops::Variant> {
protected:
    void SetUp() override { loops::useVariant(GetParam()); }
    void TearDown() override { loops::useVariant(loops::widestVariant()); }
};

std::vector<loops::Variant> runnableVariants() {
    std::vector<loops::Variant> out;
    for (auto v : {loops::Variant::Generic, loops::Variant::Avx2, loops::Variant::Avx512}) {
        if (v <= loops::widestVariant()) out.push_back(v);
    }
    return out;
}

std::string variantName(const ::testing::TestParamInfo<loops::Variant>& info) {
    return ::testing::PrintToString(info.param);
}

template <class Fast, class Slow>
void expectSameBytes(const Canvas& dest, Fast fast, Slow slow) {
    auto expected = dest.bytes;
    auto actual = dest.bytes;
    slow(dest.region(expected));
    fast(dest.region(actual));
    ASSERT_EQ(expected, actual);
}

// Blends a 256 × 256 source over a copy of dest with the fast loops and the reference alike.
void expectSameBlend(std::vector<uint8_t>& source, const State& from, const std::vector<uint8_t>& dest,
                     const State& to) {
    const Region s{source.data(), 1024, 256, 256, from.format, from.premultiplied};
    auto expected = dest;
    auto actual = dest;
    reference::blendPixels({expected.data(), 1024, 256, 256, to.format, to.premultiplied}, s);
    loops::blendPixels({actual.data(), 1024, 256, 256, to.format, to.premultiplied}, s);
    ASSERT_EQ(expected, actual);
}

TEST_P(PixelLoopsTest, CopiesConversionsAndBlendsMatchTheReferenceInEveryStatePair) {
    for (const State& from : kStates) {
        for (const State& to : kStates) {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(describe(from) + " onto " + describe(to) + ", seed " + std::to_string(seed));
                Trial t(seed, from, to, static_cast<int32_t>(seed % 3));
                Canvas& s = t.source[0];
                const Canvas& d = t.dest[0];
                const Canvas& a = t.alpha[0];
                const Region source = s.region(s.bytes);
                const Region alpha = a.region(t.alpha[0].bytes);
                const int32_t maskByte = a.state.format == 1 ? 0 : 3;
                if (from.format == to.format && from.premultiplied == to.premultiplied) {
                    expectSameBytes(
                        d, [&](Region r) { loops::copyRows(r, source, 4); },
                        [&](Region r) { reference::copyRows(r, source, 4); });
                }
                expectSameBytes(
                    d, [&](Region r) { loops::convertPixels(r, source); },
                    [&](Region r) { reference::convertPixels(r, source); });
                expectSameBytes(
                    d, [&](Region r) { loops::blendPixels(r, source); },
                    [&](Region r) { reference::blendPixels(r, source); });
                expectSameBytes(
                    d, [&](Region r) { loops::maskPixels(r, source, alpha, maskByte); },
                    [&](Region r) { reference::maskPixels(r, source, alpha, maskByte); });
                expectSameBytes(
                    d, [&](Region r) { loops::blendMaskedPixels(r, source, alpha, maskByte); },
                    [&](Region r) { reference::blendMaskedPixels(r, source, alpha, maskByte); });
                const auto sourceChannel = static_cast<int32_t>(t.random() % 4);
                const auto destChannel = static_cast<int32_t>(t.random() % 4);
                expectSameBytes(
                    d, [&](Region r) { loops::copyChannel(r, source, sourceChannel, destChannel); },
                    [&](Region r) { reference::copyChannel(r, source, sourceChannel, destChannel); });
            }
        }
    }
}

// Every pair of source and destination alpha, with random colours: the pairs where the blend's
// quotient lies exactly half way between two integers are where fast integer rounding and the
// reference's doubles can part.
TEST_P(PixelLoopsTest, BlendingMatchesTheReferenceForEveryAlphaPair) {
    for (const State& from : kStates) {
        for (const State& to : {kStates[0], kStates[3], kStates[5]}) {
            SCOPED_TRACE(describe(from) + " onto " + describe(to));
            std::mt19937 random(from.format * 7 + to.format + (from.premultiplied ? 40 : 0));
            for (int32_t pass = 0; pass < 3; ++pass) {
                std::vector<uint8_t> source(256 * 256 * 4), dest(256 * 256 * 4);
                for (size_t i = 0; i < source.size(); ++i) {
                    source[i] = static_cast<uint8_t>(random());
                    dest[i] = static_cast<uint8_t>(random());
                }
                const size_t alphaByte = [](int32_t f) { return f == 1 ? 0u : 3u; }(from.format);
                const size_t destAlphaByte = to.format == 1 ? 0u : 3u;
                for (size_t y = 0; y < 256; ++y) {
                    for (size_t x = 0; x < 256; ++x) {
                        source[(y * 256 + x) * 4 + alphaByte] = static_cast<uint8_t>(x);
                        dest[(y * 256 + x) * 4 + destAlphaByte] = static_cast<uint8_t>(y);
                    }
                }
                ASSERT_NO_FATAL_FAILURE(expectSameBlend(source, from, dest, to));
            }
        }
    }
}

// Masked blending weighs the source by mask × alpha: every pair of mask byte and source alpha, over
// destinations of every alpha, with random colours.
TEST_P(PixelLoopsTest, MaskedBlendingMatchesTheReferenceForEveryCoverage) {
    for (const State& from : {kStates[0], kStates[3]}) {
        for (const State& to : {kStates[0], kStates[5]}) {
            SCOPED_TRACE(describe(from) + " onto " + describe(to));
            std::mt19937 random(static_cast<uint32_t>(from.format * 5 + to.format));
            std::vector<uint8_t> source(256 * 256 * 4), dest(256 * 256 * 4), mask(256 * 256 * 4);
            for (size_t i = 0; i < source.size(); ++i) {
                source[i] = static_cast<uint8_t>(random());
                dest[i] = static_cast<uint8_t>(random());
            }
            const size_t alphaByte = from.format == 1 ? 0 : 3;
            for (size_t y = 0; y < 256; ++y) {
                for (size_t x = 0; x < 256; ++x) {
                    source[(y * 256 + x) * 4 + alphaByte] = static_cast<uint8_t>(x);
                    mask[(y * 256 + x) * 4 + 3] = static_cast<uint8_t>(y);
                }
            }
            const Region s{source.data(), 1024, 256, 256, from.format, from.premultiplied};
            const Region m{mask.data(), 1024, 256, 256, 0, false};
            auto expected = dest;
            auto actual = dest;
            reference::blendMaskedPixels({expected.data(), 1024, 256, 256, to.format, to.premultiplied}, s, m, 3);
            loops::blendMaskedPixels({actual.data(), 1024, 256, 256, to.format, to.premultiplied}, s, m, 3);
            ASSERT_EQ(expected, actual);
        }
    }
}

// The blending and masking loops unpremultiply their own inputs: every (colour, alpha) byte pair,
// where the packed colour's doubles round a few exact halves down, through both.
TEST_P(PixelLoopsTest, LoopsUnpremultiplyEveryByteAsTheReference) {
    std::vector<uint8_t> source(256 * 256 * 4), mask(256 * 256 * 4, 255), dest(256 * 256 * 4, 0);
    for (size_t a = 0; a < 256; ++a) {
        for (size_t c = 0; c < 256; ++c) {
            uint8_t* p = &source[(a * 256 + c) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    const Region s{source.data(), 1024, 256, 256, 0, true};
    const Region m{mask.data(), 1024, 256, 256, 0, false};
    for (const State& to : {kStates[0], kStates[5]}) {
        SCOPED_TRACE(describe(to));
        auto check = [&](auto fast, auto slow) {
            auto expected = dest;
            auto actual = dest;
            slow(Region{expected.data(), 1024, 256, 256, to.format, to.premultiplied});
            fast(Region{actual.data(), 1024, 256, 256, to.format, to.premultiplied});
            ASSERT_EQ(expected, actual);
        };
        check([&](Region d) { loops::maskPixels(d, s, m, 3); }, [&](Region d) { reference::maskPixels(d, s, m, 3); });
        check([&](Region d) { loops::blendPixels(d, s); }, [&](Region d) { reference::blendPixels(d, s); });
    }
}

// Sprites are mostly runs of opaque and of empty pixels, which the blend takes whole lane groups
// at a time: runs of every length up to a few groups, starting anywhere, beside random pixels,
// over destinations holding every (colour, alpha) byte pair.
TEST_P(PixelLoopsTest, RunsOfOpaqueAndEmptySourcePixelsBlendAsTheReference) {
    for (const State& from : kStates) {
        for (const State& to : kStates) {
            SCOPED_TRACE(describe(from) + " onto " + describe(to));
            std::mt19937 random(static_cast<uint32_t>(from.format * 13 + to.format * 3 + (from.premultiplied ? 1 : 0)));
            std::vector<uint8_t> source(256 * 256 * 4), dest(256 * 256 * 4);
            for (auto& b : source) b = static_cast<uint8_t>(random());
            const size_t sourceAlpha = from.format == 1 ? 0 : 3;
            const size_t destAlpha = to.format == 1 ? 0 : 3;
            for (size_t i = 0; i < 65536;) {
                const size_t run = 1 + random() % 48;
                const uint32_t kind = random() % 3;  // opaque, empty, or left random
                for (size_t k = i; k < std::min<size_t>(i + run, 65536); ++k) {
                    if (kind < 2) source[k * 4 + sourceAlpha] = kind == 0 ? 255 : 0;
                }
                i += run;
            }
            for (size_t a = 0; a < 256; ++a) {
                for (size_t c = 0; c < 256; ++c) {
                    uint8_t* p = &dest[(a * 256 + c) * 4];
                    for (size_t k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(k == destAlpha ? a : c);
                }
            }
            ASSERT_NO_FATAL_FAILURE(expectSameBlend(source, from, dest, to));
        }
    }
}

TEST_P(PixelLoopsTest, FillsAndColourTransformsMatchTheReference) {
    for (const State& state : kStates) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(describe(state) + ", seed " + std::to_string(seed));
            Trial t(seed, state, state);
            const Canvas& d = t.dest[0];
            const auto color = static_cast<uint32_t>(t.random());
            expectSameBytes(
                d, [&](Region r) { loops::fill(r, color); }, [&](Region r) { reference::fill(r, color); });
            uint8_t tables[4][256];
            for (auto& table : tables)
                for (auto& entry : table) entry = static_cast<uint8_t>(t.random());
            // Alpha 0 stays 0 in every real table; random ones must not break the loops either.
            if (seed % 2 == 0) tables[3][0] = 0;
            expectSameBytes(
                d, [&](Region r) { loops::colorTransform(r, tables[0], tables[1], tables[2], tables[3]); },
                [&](Region r) { reference::colorTransform(r, tables[0], tables[1], tables[2], tables[3]); });
        }
    }
}

TEST_P(PixelLoopsTest, WholeBufferConversionsMatchTheReference) {
    for (int32_t format = 0; format < 3; ++format) {
        for (int64_t pixels : {1, 3, 17, 64, 1031}) {
            SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(pixels) + " pixels");
            std::mt19937 random(static_cast<uint32_t>(format * 100 + pixels));
            // One pixel more than converted, so that a loop running past the end shows.
            std::vector<uint8_t> bytes(static_cast<size_t>(pixels + 1) * 4);
            for (auto& b : bytes) b = static_cast<uint8_t>(random());
            auto check = [&](auto fast, auto slow) {
                auto expected = bytes;
                auto actual = bytes;
                slow(expected.data());
                fast(actual.data());
                ASSERT_EQ(expected, actual);
            };
            check([&](uint8_t* p) { loops::multiplyAlpha(p, pixels, format); },
                  [&](uint8_t* p) { reference::multiplyAlpha(p, pixels, format); });
            check([&](uint8_t* p) { loops::unmultiplyAlpha(p, pixels, format); },
                  [&](uint8_t* p) { reference::unmultiplyAlpha(p, pixels, format); });
            for (int32_t to = 0; to < 3; ++to) {
                check([&](uint8_t* p) { loops::setFormat(p, pixels, format, to); },
                      [&](uint8_t* p) { reference::setFormat(p, pixels, format, to); });
            }
        }
    }
}

// Every (colour, alpha) byte pair through premultiplication and back, the values the tables hold.
TEST_P(PixelLoopsTest, PremultiplicationOfEveryByteMatchesTheReference) {
    for (int32_t format = 0; format < 3; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        std::vector<uint8_t> bytes(256 * 256 * 4);
        const size_t alphaByte = format == 1 ? 0 : 3;
        for (size_t a = 0; a < 256; ++a) {
            for (size_t c = 0; c < 256; ++c) {
                uint8_t* p = &bytes[(a * 256 + c) * 4];
                for (size_t k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(k == alphaByte ? a : c);
            }
        }
        for (auto op : {&loops::multiplyAlpha, &loops::unmultiplyAlpha}) {
            const auto slow = op == &loops::multiplyAlpha ? &reference::multiplyAlpha : &reference::unmultiplyAlpha;
            auto expected = bytes;
            auto actual = bytes;
            slow(expected.data(), 65536, format);
            op(actual.data(), 65536, format);
            ASSERT_EQ(expected, actual);
        }
    }
}

// Two images may share one buffer: a destination one pixel right of its source reads, pixel by
// pixel, what the loop has just written.
TEST_P(PixelLoopsTest, OverlappingRegionsGiveTheReferenceBytes) {
    for (const State& state : kStates) {
        SCOPED_TRACE(describe(state));
        std::mt19937 random(static_cast<uint32_t>(state.format * 2 + (state.premultiplied ? 1 : 0)));
        std::vector<uint8_t> bytes(80 * 4 * 3);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        auto run = [&](auto loop) {
            auto data = bytes;
            const Region source{data.data(), 320, 70, 3, state.format, state.premultiplied};
            const Region dest{data.data() + 4, 320, 70, 3, state.format, state.premultiplied};
            loop(dest, source);
            return data;
        };
        ASSERT_EQ(run([](Region d, Region s) { reference::blendPixels(d, s); }),
                  run([](Region d, Region s) { loops::blendPixels(d, s); }));
        ASSERT_EQ(run([](Region d, Region s) { reference::convertPixels(d, s); }),
                  run([](Region d, Region s) { loops::convertPixels(d, s); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, PixelLoopsTest, ::testing::ValuesIn(runnableVariants()), variantName);

}  // namespace pixel_loops_test
}  // namespace
