// One shaped glyph: its glyph index in the font, the shaper's flags, and the UTF-16 index of the
// first character that produced it.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"

namespace wren::text::harfbuzz {

class HBGlyphInfo : public runtime::Object {
    RUNTIME_CLASS(HBGlyphInfo);

    HBGlyphInfo() = default;

    int32_t codepoint = 0;
    int32_t mask = 0;
    int32_t cluster = 0;
};

}  // namespace wren::text::harfbuzz
