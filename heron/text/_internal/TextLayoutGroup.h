// One run of text laid out on one line in one format range: its character span, its glyph
// positions and its place in the field. Line building makes them; measurement, alignment, the
// position queries and the renderers read them.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/text/TextFormat.h"
#include "heron/text/_internal/GlyphPosition.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::text::_internal {

class TextLayoutGroup : public runtime::Object {
    RUNTIME_CLASS(TextLayoutGroup);

    TextLayoutGroup(runtime::Ref<TextFormat> format, int32_t startIndex, int32_t endIndex)
        : endIndex(endIndex), format(std::move(format)), startIndex(startIndex) {}

    // The advance of glyph i, 0 outside the positions.
    [[nodiscard]] double advanceAt(int32_t i) const {
        return positions && i >= 0 && i < static_cast<int32_t>(positions->size()) ? (*positions)[static_cast<size_t>(i)].advance.x : 0;
    }
    // The advances of glyphs 0 to count - 1 added in order, as a walk over them adds them: the
    // running sums are kept for the positions they were made from, so that queries along a long
    // group read each glyph once.
    [[nodiscard]] double advancesBefore(int32_t count) const;

    double ascent = 0;
    double descent = 0;
    int32_t endIndex = 0;
    runtime::Ref<TextFormat> format;
    double height = 0;
    int32_t leading = 0;
    int32_t lineIndex = 0;
    double offsetX = 0;
    double offsetY = 0;
    GlyphPositionsRef positions;
    int32_t startIndex = 0;
    double width = 0;

private:
    mutable GlyphPositionsRef summed_;
    mutable std::vector<double> sums_;
};

}  // namespace heron::text::_internal
