#include "wren/text/harfbuzz/HBGlyphPosition.h"

#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz {

RUNTIME_REGISTER_CLASS(HBGlyphPosition, "wren.text.harfbuzz.HBGlyphPosition", runtime::Object) {
    c.field("xAdvance", &HBGlyphPosition::xAdvance)
        .field("xOffset", &HBGlyphPosition::xOffset)
        .field("yAdvance", &HBGlyphPosition::yAdvance)
        .field("yOffset", &HBGlyphPosition::yOffset);
}

}  // namespace wren::text::harfbuzz
