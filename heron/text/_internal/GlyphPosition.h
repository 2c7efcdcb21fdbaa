// One shaped glyph: its index in the font and where it moves the pen, in pixels. Arrays of them are
// shared by reference: the shape cache hands the same array to every run of the same text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace heron::text::_internal {

struct GlyphVector {
    double x = 0;
    double y = 0;
};

struct GlyphPosition {
    GlyphVector advance;
    // 0 for a filler that stands for a code unit without a glyph of its own.
    int32_t glyph = 0;
    // The text cut just before this code unit may shape otherwise from here on: the shaper says so,
    // or the code unit lies inside another's glyph, or the run is not one position a code unit.
    bool unsafeToBreak_ = false;
    GlyphVector offset;
};

using GlyphPositions = std::vector<GlyphPosition>;
// Never changed once shaped; a new array is made for every shaping or join.
using GlyphPositionsRef = std::shared_ptr<const GlyphPositions>;

[[nodiscard]] inline GlyphPositionsRef emptyGlyphPositions() { return std::make_shared<const GlyphPositions>(); }

[[nodiscard]] inline double sumAdvances(const GlyphPositions& positions) {
    double sum = 0;
    for (const GlyphPosition& p : positions) sum += p.advance.x;
    return sum;
}

}  // namespace heron::text::_internal
