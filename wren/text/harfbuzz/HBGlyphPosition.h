// Where one shaped glyph goes: its advance and offset in 1/64 pixel at the size set on the face.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"

namespace wren::text::harfbuzz {

class HBGlyphPosition : public runtime::Object {
    RUNTIME_CLASS(HBGlyphPosition);

    HBGlyphPosition() = default;

    int32_t xAdvance = 0;
    int32_t xOffset = 0;
    int32_t yAdvance = 0;
    int32_t yOffset = 0;
};

}  // namespace wren::text::harfbuzz
