#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "EndsWithin.h"
#include "GfxEntryCall.h"
#include "native/common/FontHandle.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"

using gfx_test::address;
using gfx_test::call;
using runtime::Value;

namespace {

constexpr int32_t kArgb32 = 0;

// An ARGB32 image the program owns, lent to the native layer, with a cairo context over it.
struct Canvas {
    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0u) {
        runtime::native::recordBlock(pixels.data(), pixels.size() * 4);
        surface = call<"diiiio">("wren_cairo_image_surface_create_for_data", address(pixels.data()), kArgb32, w, h, w * 4);
        cr = call<"oo">("wren_cairo_create", surface);
    }
    ~Canvas() { runtime::native::forgetBlock(pixels.data()); }
    [[nodiscard]] uint32_t at(int x, int y) {
        call<"ov">("wren_cairo_surface_flush", surface);
        return pixels[static_cast<size_t>(y * width + x)];
    }
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Value surface, cr;
};

Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
    Value r = Value::object();
    for (const auto& [name, value] : fields) r.setField(name, value);
    return r;
}

runtime::Ref<native::FontFace> openTestFont() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return native::FontFace::fromBytes(std::move(bytes));
}

TEST(CairoEntries, DrawsARectangleAPathAndAGlyphRunIntoCallerMemory) {
    Canvas c(64, 64);
    EXPECT_EQ(call<"oi">("wren_cairo_image_surface_get_width", c.surface), 64);
    EXPECT_EQ(call<"oi">("wren_cairo_image_surface_get_height", c.surface), 64);
    EXPECT_TRUE(call<"oo">("wren_cairo_get_target", c.cr) == c.surface);

    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 1.0, 0.0, 0.0);
    call<"oddddv">("wren_cairo_rectangle", c.cr, 2.0, 2.0, 10.0, 10.0);
    call<"ov">("wren_cairo_fill", c.cr);
    EXPECT_EQ(c.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(c.at(13, 5), 0u);

    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 0.0, 0.0, 1.0);
    call<"odv">("wren_cairo_set_line_width", c.cr, 2.0);
    call<"oddv">("wren_cairo_move_to", c.cr, 0.0, 20.0);
    call<"oddv">("wren_cairo_line_to", c.cr, 64.0, 20.0);
    EXPECT_TRUE(call<"ob">("wren_cairo_has_current_point", c.cr));
    Value point = call<"oo">("wren_cairo_get_current_point", c.cr);
    EXPECT_EQ(point.field("x").toFloat(), 64.0);
    EXPECT_EQ(point.field("y").toFloat(), 20.0);
    EXPECT_TRUE(call<"oddb">("wren_cairo_in_stroke", c.cr, 30.0, 20.5));
    EXPECT_FALSE(call<"oddb">("wren_cairo_in_stroke", c.cr, 30.0, 23.0));
    call<"ov">("wren_cairo_stroke", c.cr);
    EXPECT_FALSE(call<"ob">("wren_cairo_has_current_point", c.cr));
    EXPECT_EQ(c.at(30, 19), 0xFF0000FFu);
    EXPECT_EQ(c.at(30, 20), 0xFF0000FFu);
    EXPECT_EQ(c.at(30, 22), 0u);

    auto font = openTestFont();
    ASSERT_TRUE(font);
    FT_UInt h = FT_Get_Char_Index(font->face(), 'H');
    ASSERT_NE(h, 0u);
    Value face = call<"oio">("wren_cairo_ft_font_face_create", Value(font), 0);
    ASSERT_TRUE(face.isObject());
    // cairo hands back its face for the same FreeType face; it still keeps one hold on the font.
    Value again = call<"oio">("wren_cairo_ft_font_face_create", Value(font), 0);
    EXPECT_EQ(font->refCount(), 2);
    Value options = call<"o">("wren_cairo_font_options_create");
    call<"oiv">("wren_cairo_font_options_set_antialias", options, 1);  // none: ink is fully on or off
    call<"oiv">("wren_cairo_font_options_set_hint_style", options, 1);
    call<"oiv">("wren_cairo_font_options_set_hint_metrics", options, 1);
    call<"oov">("wren_cairo_set_font_face", c.cr, face);
    call<"oov">("wren_cairo_set_font_options", c.cr, options);
    call<"odv">("wren_cairo_set_font_size", c.cr, 24.0);
    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 0.0, 0.0, 0.0);
    Value glyphs = Value::array({record({{"index", Value(static_cast<int32_t>(h))}, {"x", 4.0}, {"y", 58.0}}),
                                 record({{"index", Value(static_cast<int32_t>(h))}, {"x", 34.0}, {"y", 58.0}})});
    call<"oov">("wren_cairo_show_glyphs", c.cr, glyphs);
    // Each H stands on the baseline at y 58, about 17 pixels tall, with two stems and a bar.
    auto inkInRow = [&](int y, int x0, int x1) {
        int ink = 0;
        for (int x = x0; x < x1; ++x) ink += c.at(x, y) == 0xFF000000u;
        return ink;
    };
    for (int left : {4, 34}) {
        EXPECT_GE(inkInRow(50, left, left + 30), 4) << "stems of the glyph at " << left;
        EXPECT_EQ(inkInRow(36, left, left + 30), 0) << "nothing above the glyph at " << left;
    }
    EXPECT_EQ(inkInRow(61, 0, 64), 0) << "nothing below the baseline";
}

// A long line drawn tall (a text field under a stage scaled by name, its raster 16,384 rows high)
// draws its few glyphs that reach the clip, at once: the library fills a run of glyphs too large
// for its cache as one path, through every glyph on every row, which took a second for each 8,000
// glyphs of the line. What does reach the clip draws as before.
TEST(CairoEntries, ALongRunDrawnTallDrawsWhatReachesTheClipAtOnce) {
    auto font = openTestFont();
    ASSERT_TRUE(font);
    const FT_UInt x = FT_Get_Char_Index(font->face(), 'x');
    Value face = call<"oio">("wren_cairo_ft_font_face_create", Value(font), 0);
    // As a text field draws: smooth, slightly hinted, metrics unhinted.
    Value options = call<"o">("wren_cairo_font_options_create");
    call<"oiv">("wren_cairo_font_options_set_antialias", options, 5);
    call<"oiv">("wren_cairo_font_options_set_hint_style", options, 2);
    call<"oiv">("wren_cairo_font_options_set_hint_metrics", options, 1);
    Canvas c(101, 16384);
    call<"oov">("wren_cairo_set_font_face", c.cr, face);
    call<"oov">("wren_cairo_set_font_options", c.cr, options);
    call<"odv">("wren_cairo_set_font_size", c.cr, 12.0);
    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 0.0, 0.0, 0.0);
    call<"oov">("wren_cairo_transform", c.cr,
                record({{"a", 1.0}, {"b", 0.0}, {"c", 0.0}, {"d", 910.0}, {"tx", 0.0}, {"ty", 0.0}}));
    call<"oddddv">("wren_cairo_rectangle", c.cr, 0.0, 0.0, 100.0, 18.0);
    call<"ov">("wren_cairo_clip", c.cr);
    std::vector<Value> line;
    for (int i = 0; i < 131072; ++i) {
        line.push_back(record({{"index", Value(static_cast<int32_t>(x))}, {"x", 2.0 + 7.0 * i}, {"y", 14.0}}));
    }
    Value glyphs = Value::array(std::move(line));
    testsupport::endsWithin(std::chrono::seconds(5), "the long line's glyphs",
                            [&] { call<"oov">("wren_cairo_show_glyphs", c.cr, glyphs); });
    // Each of the fourteen glyphs within the clip's 100 columns inks its own columns, the last too.
    auto inkInColumn = [&](int column) {
        int ink = 0;
        for (int y = 0; y < 16384; y += 64) ink += c.at(column, y) != 0u;
        return ink;
    };
    for (int glyph = 0; glyph < 14; ++glyph) {
        SCOPED_TRACE(glyph);
        int ink = 0;
        for (int column = 2 + 7 * glyph; column < 2 + 7 * glyph + 6; ++column) ink += inkInColumn(column);
        EXPECT_GT(ink, 0);
    }
}

TEST(CairoEntries, PatternsStateAndMatrices) {
    Canvas c(16, 4);
    Value gradient = call<"ddddo">("wren_cairo_pattern_create_linear", 0.0, 0.0, 16.0, 0.0);
    call<"odddddv">("wren_cairo_pattern_add_color_stop_rgba", gradient, 0.0, 0.0, 0.0, 0.0, 1.0);
    call<"odddddv">("wren_cairo_pattern_add_color_stop_rgba", gradient, 1.0, 1.0, 1.0, 1.0, 1.0);
    call<"oiv">("wren_cairo_pattern_set_extend", gradient, 1);
    EXPECT_EQ(call<"oi">("wren_cairo_pattern_get_extend", gradient), 1);
    call<"oov">("wren_cairo_set_source", c.cr, gradient);
    call<"ov">("wren_cairo_paint", c.cr);
    EXPECT_LT(c.at(1, 1) & 0xFF, 0x20u);
    EXPECT_GT(c.at(14, 1) & 0xFF, 0xD0u);

    call<"oov">("wren_cairo_pattern_set_matrix", gradient,
                record({{"a", 2.0}, {"b", 0.0}, {"c", 0.0}, {"d", 2.0}, {"tx", 5.0}, {"ty", 6.0}}));
    Value m = call<"oo">("wren_cairo_pattern_get_matrix", gradient);
    EXPECT_EQ(m.field("a").toFloat(), 2.0);
    EXPECT_EQ(m.field("d").toFloat(), 2.0);
    EXPECT_EQ(m.field("tx").toFloat(), 5.0);
    EXPECT_EQ(m.field("ty").toFloat(), 6.0);
    // A matrix that cannot be inverted would leave the pattern broken for good; it is ignored.
    call<"oov">("wren_cairo_pattern_set_matrix", gradient, record({{"a", 0.0}, {"d", 0.0}}));
    EXPECT_EQ(call<"oo">("wren_cairo_pattern_get_matrix", gradient).field("tx").toFloat(), 5.0);
    call<"oddddddv">("wren_cairo_set_matrix", c.cr, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

    // save and restore bring back the source; the clip limits painting until reset.
    call<"ov">("wren_cairo_save", c.cr);
    call<"oov">("wren_cairo_set_source", c.cr, call<"ddddo">("wren_cairo_pattern_create_rgba", 0.0, 1.0, 0.0, 1.0));
    call<"ov">("wren_cairo_restore", c.cr);
    call<"oov">("wren_cairo_set_source", c.cr, call<"dddo">("wren_cairo_pattern_create_rgb", 1.0, 0.0, 0.0));
    call<"oddddv">("wren_cairo_rectangle", c.cr, 0.0, 0.0, 8.0, 4.0);
    call<"ov">("wren_cairo_clip", c.cr);
    call<"ov">("wren_cairo_paint", c.cr);
    EXPECT_EQ(c.at(2, 2), 0xFFFF0000u);
    EXPECT_NE(c.at(12, 2), 0xFFFF0000u);
    call<"ov">("wren_cairo_reset_clip", c.cr);
    call<"oddv">("wren_cairo_translate", c.cr, 8.0, 0.0);
    call<"oov">("wren_cairo_transform", c.cr, record({{"a", 1.0}, {"d", 1.0}}));
    call<"oddddv">("wren_cairo_rectangle", c.cr, 0.0, 0.0, 8.0, 4.0);
    EXPECT_TRUE(call<"oddb">("wren_cairo_in_fill", c.cr, 4.0, 2.0)) << "hit tests take user coordinates";
    EXPECT_FALSE(call<"oddb">("wren_cairo_in_fill", c.cr, 12.0, 2.0));
    call<"ov">("wren_cairo_fill", c.cr);
    EXPECT_EQ(c.at(12, 2), 0xFFFF0000u) << "the context still draws after the refused matrix";
    call<"oddv">("wren_cairo_translate", c.cr, std::nan(""), 0.0);
    call<"oddv">("wren_cairo_translate", c.cr, 0.0, HUGE_VAL);
    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 0.0, 0.0, 1.0);
    call<"oddddv">("wren_cairo_rectangle", c.cr, -8.0, 0.0, 4.0, 4.0);
    call<"ov">("wren_cairo_fill", c.cr);
    EXPECT_EQ(c.at(2, 2), 0xFF0000FFu) << "the context still draws after a translation that is not finite";
}

// Operator codes pass through unchecked from the program; one cairo does not know is ignored
// rather than kept, since cairo aborts the process when it draws with such a code.
TEST(CairoEntries, UnknownOperatorKeepsTheOneBefore) {
    constexpr int32_t kClear = 0, kSource = 1;
    for (int32_t unknown : {29, 99, -1}) {
        SCOPED_TRACE(unknown);
        Canvas c(4, 4);
        call<"odddv">("wren_cairo_set_source_rgb", c.cr, 0.0, 0.0, 1.0);
        call<"oiv">("wren_cairo_set_operator", c.cr, kSource);
        call<"ov">("wren_cairo_paint", c.cr);
        call<"oiv">("wren_cairo_set_operator", c.cr, unknown);
        call<"odddv">("wren_cairo_set_source_rgb", c.cr, 1.0, 0.0, 0.0);
        call<"ov">("wren_cairo_paint", c.cr);
        EXPECT_EQ(c.at(1, 1), 0xFFFF0000u);
        call<"oiv">("wren_cairo_set_operator", c.cr, kClear);
        call<"ov">("wren_cairo_paint", c.cr);
        EXPECT_EQ(c.at(1, 1), 0u);
    }
}

TEST(CairoEntries, SurfacesAreCheckedAgainstTheMemoryTheyDrawInto) {
    std::vector<uint32_t> pixels(8 * 8, 0u);
    runtime::native::recordBlock(pixels.data(), pixels.size() * 4);
    auto create = [&](int32_t w, int32_t h, int32_t stride) {
        return call<"diiiio">("wren_cairo_image_surface_create_for_data", address(pixels.data()), kArgb32, w, h, stride);
    };
    EXPECT_NO_THROW(create(8, 8, 32));
    EXPECT_THROW(create(8, 9, 32), runtime::Exception);
    EXPECT_THROW(create(4, 8, 48), runtime::Exception) << "the stride counts, not the width";
    EXPECT_THROW(create(8, 8, -32), runtime::Exception);
    EXPECT_THROW(call<"diiiio">("wren_cairo_image_surface_create_for_data", address(pixels.data()) + 8, kArgb32, 8, 8, 32),
                 runtime::Exception);

    // Memory the program no longer records is refused.
    runtime::native::forgetBlock(pixels.data());
    EXPECT_THROW(create(8, 8, 32), runtime::Exception);
    EXPECT_NO_THROW(create(0, 0, 0)) << "an empty surface touches no memory";

    // Null handles, as a context made without a surface passes, do nothing and answer defaults.
    EXPECT_TRUE(call<"oo">("wren_cairo_create", Value()).isNull());
    call<"ov">("wren_cairo_fill", Value());
    call<"oov">("wren_cairo_show_glyphs", Value(), Value::array());
    EXPECT_FALSE(call<"ob">("wren_cairo_has_current_point", Value()));
    EXPECT_EQ(call<"oi">("wren_cairo_image_surface_get_width", Value()), 0);
    EXPECT_TRUE(call<"oio">("wren_cairo_ft_font_face_create", Value(), 0).isNull());
}

// cairo cuts an arc into pieces by its size on the surface, with no bound of its own. A circle of
// any size, or one scaled past any size, fills in a bounded time (what it covers is cairo's affair:
// its fixed point cannot place such a path); a circle of a size cairo can place still fills as
// cairo draws it.
TEST(CairoEntries, AnArcOfAnySizeFills) {
    struct Case {
        const char* name;
        double radius, scale;
    };
    const Case cases[] = {{"radius 1e9", 1e9, 1}, {"radius 1e300", 1e300, 1}, {"scaled 1e290", 10, 1e290}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(16, 16);
        call<"odddv">("wren_cairo_set_source_rgb", c.cr, 1.0, 0.0, 0.0);
        call<"oddddddv">("wren_cairo_set_matrix", c.cr, k.scale, 0.0, 0.0, k.scale, 8.0, 8.0);
        testsupport::endsWithin(std::chrono::seconds(10), "the arc's fill", [&] {
            call<"odddddv">("wren_cairo_arc", c.cr, 0.0, 0.0, k.radius, 0.0, 2 * M_PI);
            call<"ov">("wren_cairo_fill", c.cr);
        });
        EXPECT_FALSE(call<"ob">("wren_cairo_has_current_point", c.cr));
    }
    Canvas c(16, 16);
    call<"odddv">("wren_cairo_set_source_rgb", c.cr, 1.0, 0.0, 0.0);
    call<"odddddv">("wren_cairo_arc", c.cr, 8.0, 8.0, 4.0, 0.0, 2 * M_PI);
    call<"ov">("wren_cairo_fill", c.cr);
    EXPECT_EQ(c.at(8, 8), 0xFFFF0000u);
    EXPECT_EQ(c.at(8, 3), 0u);
    EXPECT_EQ(c.at(13, 8), 0u);
}

}  // namespace
