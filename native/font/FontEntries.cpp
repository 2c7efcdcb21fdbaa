// The font entries of the core block: open FreeType faces and read their metrics.
#include <climits>
#include <fstream>
#include <iterator>

#include "native/common/FontHandle.h"
#include "native/file/ReadFile.h"
#include "runtime/NativeEntry.h"

namespace native::font {
namespace {
namespace font_entries {

using runtime::Value;

FT_Face faceOf(const Value& v) {
    auto* f = dynamic_cast<FontFace*>(v.asObject().get());
    return f ? f->face() : nullptr;
}

Value loadBytes(const Value& bytes) {
    const auto* block = runtime::native::byteBlockOf(bytes);
    if (!block) return runtime::native::failed("the font bytes are not a byte buffer");
    // Copied: FreeType reads the face's bytes for as long as it lives, the program's may change.
    auto face = FontFace::fromBytes(std::vector<uint8_t>(block->blockData(), block->blockData() + block->blockLength()));
    return face ? Value(face) : Value();
}

Value loadFile(const Value& path) {
    if (!path.isString()) return runtime::native::failed("the path is not a string");
    auto bytes = file::readWholeFile(path.asString());
    if (!bytes) return nullptr;  // the reader recorded why
    auto face = FontFace::fromBytes(std::move(*bytes));
    return face ? Value(face) : Value();
}

Value familyName(const Value& v) {
    FT_Face face = faceOf(v);
    return face && face->family_name ? Value(face->family_name) : Value();
}

int32_t ascender(const Value& v) { FT_Face f = faceOf(v); return f ? f->ascender : 0; }
int32_t descender(const Value& v) { FT_Face f = faceOf(v); return f ? f->descender : 0; }
int32_t height(const Value& v) { FT_Face f = faceOf(v); return f ? f->height : 0; }
int32_t numGlyphs(const Value& v) { FT_Face f = faceOf(v); return f ? static_cast<int32_t>(f->num_glyphs) : 0; }
int32_t underlinePosition(const Value& v) { FT_Face f = faceOf(v); return f ? f->underline_position : 0; }
int32_t underlineThickness(const Value& v) { FT_Face f = faceOf(v); return f ? f->underline_thickness : 0; }
int32_t unitsPerEm(const Value& v) { FT_Face f = faceOf(v); return f ? f->units_per_EM : 0; }

// The character size in 26.6 points at `dpi`: a size of n pixels at 72 dpi is n points.
void setSize(const Value& v, int32_t size, int32_t dpi) {
    FT_Face face = faceOf(v);
    if (!face || size <= 0 || size > INT32_MAX / 64 || dpi <= 0) return;
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi));
}

}  // namespace font_entries
}  // namespace

NATIVE_ENTRY(wren_font_get_ascender, font_entries::ascender);
NATIVE_ENTRY(wren_font_get_descender, font_entries::descender);
NATIVE_ENTRY(wren_font_get_family_name, font_entries::familyName);
NATIVE_ENTRY(wren_font_get_height, font_entries::height);
NATIVE_ENTRY(wren_font_get_num_glyphs, font_entries::numGlyphs);
NATIVE_ENTRY(wren_font_get_underline_position, font_entries::underlinePosition);
NATIVE_ENTRY(wren_font_get_underline_thickness, font_entries::underlineThickness);
NATIVE_ENTRY(wren_font_get_units_per_em, font_entries::unitsPerEm);
NATIVE_ENTRY(wren_font_load_bytes, font_entries::loadBytes);
NATIVE_ENTRY(wren_font_load_file, font_entries::loadFile);
NATIVE_ENTRY(wren_font_set_size, font_entries::setSize);

}  // namespace native::font
