#include "wren/text/harfbuzz/HBGlyphInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz {

RUNTIME_REGISTER_CLASS(HBGlyphInfo, "wren.text.harfbuzz.HBGlyphInfo", runtime::Object) {
    c.field("codepoint", &HBGlyphInfo::codepoint).field("mask", &HBGlyphInfo::mask).field("cluster", &HBGlyphInfo::cluster);
}

}  // namespace wren::text::harfbuzz
