// Font file bytes -> a FreeType face as the font entries open it, then sized, its first glyphs
// loaded and rendered, and a short text shaped with HarfBuzz over it.
#include <hb-ft.h>
#include <hb.h>

#include FT_OUTLINE_H

#include "FuzzSupport.h"
#include "native/common/FontHandle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = native::FontFace::fromBytes(fuzzsupport::bytesOf(data, size));
    if (!font) return 0;
    FT_Face face = font->face();
    if (FT_Set_Char_Size(face, 0, 16 * 64, 72, 72) != 0 && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    const FT_Long glyphs = std::min<FT_Long>(face->num_glyphs, 8);
    for (FT_Long g = 0; g < glyphs; ++g) {
        if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_DEFAULT) == 0) FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    }
    hb_font_t* shaper = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, "Quobbler fi AV", -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, nullptr, 0);
    hb_buffer_destroy(buffer);
    hb_font_destroy(shaper);
    return 0;
}
