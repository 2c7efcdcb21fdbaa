#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <fstream>
#include <iterator>

#include "MediaTestSupport.h"
#include "runtime/Exception.h"

using namespace media_test;
using runtime::Value;

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int32_t readLE(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                                (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

std::vector<uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same face opened by FreeType directly, for comparison.
struct ReferenceFace {
    ReferenceFace() {
        FT_Init_FreeType(&library);
        FT_New_Face(library, kFontPath, 0, &face);
    }
    ~ReferenceFace() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

constexpr int32_t kLeftToRight = 4, kCommonScript = 1517910393, kClusterPerCharacter = 2;

// UTF-16 text whose code units are recorded as a memory block while it lives, as a caller lends it.
struct LentText {
    explicit LentText(std::u16string t, size_t recordedUnits) : text(std::move(t)) {
        runtime::native::recordBlock(text.data(), recordedUnits * sizeof(char16_t));
    }
    explicit LentText(std::u16string t) : LentText(t, t.size()) {}
    ~LentText() { runtime::native::forgetBlock(text.data()); }
    [[nodiscard]] double address() const { return static_cast<double>(reinterpret_cast<uintptr_t>(text.data())); }
    std::u16string text;
};

}  // namespace

TEST(FontFace, FaceFromFileAndFromBytesReportTheFacesMetrics) {
    ReferenceFace ref;
    ASSERT_NE(ref.face, nullptr);
    Value fromFile = entry<"oo">("wren_font_load_file")(Value(kFontPath));
    Value fromBytes = entry<"oo">("wren_font_load_bytes")(Value(bytes(fileBytes(kFontPath))));
    for (const Value& face : {fromFile, fromBytes}) {
        ASSERT_FALSE(face.isNull());
        EXPECT_EQ(entry<"oo">("wren_font_get_family_name")(face).asString(), "DejaVu Sans");
        EXPECT_EQ(entry<"oi">("wren_font_get_ascender")(face), ref.face->ascender);
        EXPECT_EQ(entry<"oi">("wren_font_get_descender")(face), ref.face->descender);
        EXPECT_EQ(entry<"oi">("wren_font_get_height")(face), ref.face->height);
        EXPECT_EQ(entry<"oi">("wren_font_get_num_glyphs")(face), ref.face->num_glyphs);
        EXPECT_EQ(entry<"oi">("wren_font_get_underline_position")(face), ref.face->underline_position);
        EXPECT_EQ(entry<"oi">("wren_font_get_underline_thickness")(face), ref.face->underline_thickness);
        EXPECT_EQ(entry<"oi">("wren_font_get_units_per_em")(face), 2048);
    }
    // Nothing readable gives no face.
    EXPECT_TRUE(entry<"oo">("wren_font_load_bytes")(Value()).isNull());
    EXPECT_TRUE(entry<"oo">("wren_font_load_bytes")(Value(bytes({1, 2, 3, 4}))).isNull());
    EXPECT_TRUE(entry<"oo">("wren_font_load_file")(Value("/nonexistent/font.ttf")).isNull());
    EXPECT_EQ(entry<"oi">("wren_font_get_ascender")(Value()), 0);
}

TEST(TextShaping, HelloShapesToFiveGlyphsWithFreeTypesAdvances) {
    ReferenceFace ref;
    constexpr int kPixels = 24;
    FT_Set_Char_Size(ref.face, 0, kPixels * 64, 72, 72);

    Value face = entry<"oo">("wren_font_load_file")(Value(kFontPath));
    entry<"oiiv">("wren_font_set_size")(face, kPixels, 72);
    Value font = entry<"oo">("wren_hb_ft_font_create_referenced")(face);
    ASSERT_FALSE(font.isNull());
    face = Value();  // the shaping font keeps its face alive

    Value buffer = entry<"o">("wren_hb_buffer_create")();
    entry<"ov">("wren_hb_buffer_reset")(buffer);
    entry<"oiv">("wren_hb_buffer_set_direction")(buffer, kLeftToRight);
    entry<"oiv">("wren_hb_buffer_set_script")(buffer, kCommonScript);
    entry<"oov">("wren_hb_buffer_set_language")(buffer, entry<"so">("wren_hb_language_from_string")("en"));
    entry<"oiv">("wren_hb_buffer_set_cluster_level")(buffer, kClusterPerCharacter);
    const LentText lent(u"Hello");
    const std::u16string& text = lent.text;
    entry<"odiiiv">("wren_hb_buffer_add_utf16")(buffer, lent.address(), static_cast<int32_t>(text.size()), 0, -1);
    entry<"ooov">("wren_hb_shape")(font, buffer, Value());

    auto infoBytes = bytes();
    auto positionBytes = bytes();
    ASSERT_TRUE(entry<"ooo">("wren_hb_buffer_get_glyph_infos")(buffer, Value(infoBytes)) == Value(infoBytes));
    ASSERT_TRUE(entry<"ooo">("wren_hb_buffer_get_glyph_positions")(buffer, Value(positionBytes)) == Value(positionBytes));
    ASSERT_EQ(infoBytes->data.size(), 5u * 12u);
    ASSERT_EQ(positionBytes->data.size(), 5u * 16u);
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        const FT_UInt glyph = FT_Get_Char_Index(ref.face, text[i]);
        EXPECT_EQ(readLE(infoBytes->data, i * 12), static_cast<int32_t>(glyph));
        EXPECT_EQ(readLE(infoBytes->data, i * 12 + 8), static_cast<int32_t>(i));  // cluster
        FT_Fixed advance = 0;
        FT_Get_Advance(ref.face, glyph, FT_LOAD_NO_HINTING, &advance);  // 16.16 pixels
        EXPECT_EQ(readLE(positionBytes->data, i * 16), static_cast<int32_t>((advance + 512) >> 10));  // 26.6
        EXPECT_EQ(readLE(positionBytes->data, i * 16 + 4), 0);  // y advance
    }

    // A shaped buffer takes no more text and is not shaped again until it is reset: the shaper
    // would abort the process on either.
    auto add = entry<"odiiiv">("wren_hb_buffer_add_utf16");
    add(buffer, lent.address(), 5, 0, -1);
    entry<"ooov">("wren_hb_shape")(font, buffer, Value());
    entry<"ooo">("wren_hb_buffer_get_glyph_infos")(buffer, Value(infoBytes));
    EXPECT_EQ(infoBytes->data.size(), 5u * 12u);

    // A window outside the text adds nothing; the default language also shapes.
    entry<"ov">("wren_hb_buffer_reset")(buffer);
    entry<"oiv">("wren_hb_buffer_set_direction")(buffer, kLeftToRight);
    entry<"oov">("wren_hb_buffer_set_language")(buffer, entry<"o">("wren_hb_language_get_default")());
    add(buffer, lent.address(), 5, 3, 4);
    add(buffer, lent.address(), 5, 6, -1);
    entry<"ooov">("wren_hb_shape")(font, buffer, Value());
    EXPECT_EQ(entry<"ooo">("wren_hb_buffer_get_glyph_infos")(buffer, Value(infoBytes)).as<TestBytes>()->data.size(), 0u);

    // The text must lie in memory recorded for it, all of it.
    const LentText shortBlock(u"Hello", 4);
    const std::u16string unrecorded = u"Hello";
    const struct {
        const char* what;
        double address;
    } refused[] = {
        {"no text", 0.0},
        {"text in no recorded block", static_cast<double>(reinterpret_cast<uintptr_t>(unrecorded.data()))},
        {"text longer than its block", shortBlock.address()},
        {"text running past the block's end", lent.address() + 2},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(add(buffer, c.address, 5, 0, -1), runtime::Exception);
    }
    add(buffer, lent.address(), 5, 1, 2);  // "el"
    entry<"ooov">("wren_hb_shape")(font, buffer, Value());
    entry<"ooo">("wren_hb_buffer_get_glyph_infos")(buffer, Value(infoBytes));
    ASSERT_EQ(infoBytes->data.size(), 2u * 12u);
    EXPECT_EQ(readLE(infoBytes->data, 0), static_cast<int32_t>(FT_Get_Char_Index(ref.face, 'e')));
    EXPECT_EQ(readLE(infoBytes->data, 8), 1);  // clusters count from the start of the whole text
}
