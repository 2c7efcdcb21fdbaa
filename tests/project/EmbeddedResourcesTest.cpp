#include <gtest/gtest.h>

#include <string>

#include "runtime/Resource.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/Resource.h"

using wren::utils::Resource;

namespace {

struct PngHeader {
    int32_t width = 0, height = 0, bitDepth = 0, colourType = 0;
    bool transparencyChunk = false;
};

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

PngHeader pngHeader(const wren::utils::Bytes& bytes) {
    PngHeader h;
    const uint8_t* p = bytes.getData();
    const int32_t n = bytes.length;
    if (n < 33 || std::string(reinterpret_cast<const char*>(p + 1), 3) != "PNG") return h;
    h.width = int32_t(bigEndian(p + 16));
    h.height = int32_t(bigEndian(p + 20));
    h.bitDepth = p[24];
    h.colourType = p[25];
    for (int32_t at = 8; at + 8 <= n;) {
        const uint32_t length = bigEndian(p + at);
        if (std::string(reinterpret_cast<const char*>(p + at + 4), 4) == "tRNS") h.transparencyChunk = true;
        at += 12 + int32_t(length);
    }
    return h;
}

}  // namespace

TEST(EmbeddedResources, TheTableHoldsExactlyTheSixteenNames) {
    const std::vector<std::string_view> expected = {
        "WREN_font___ASSET__finch_fonts_cellpix8_ttf",
        "WREN_font___ASSET__finch_fonts_debugsans_ttf",
        "__ASSET__:bitmap__Preloader_PreloadSprA",
        "__ASSET__:bitmap__Preloader_PreloadSprB",
        "__ASSET__:bitmap_finch_input_mouse__FinMouse_GraphicCursor",
        "__ASSET__:bitmap_finch_system_GraphicLogo",
        "__ASSET__:bitmap_finch_system_GraphicVirtualInput",
        "__ASSET__:file___ASSET__finch_sounds_beep_ogg",
        "__ASSET__:file___ASSET__finch_sounds_finch_ogg",
        "__ASSET__:file_finch_system_VirtualInputData",
        "__ASSET__:image___ASSET__finch_images_logo_default_png",
        "__ASSET__:image___ASSET__finch_images_transitions_circle_png",
        "__ASSET__:image___ASSET__finch_images_transitions_diagonal_gradient_png",
        "__ASSET__:image___ASSET__finch_images_transitions_diamond_png",
        "__ASSET__:image___ASSET__finch_images_transitions_square_png",
        "__ASSET__:image___ASSET__finch_images_ui_button_png",
    };
    EXPECT_EQ(runtime::Resource::listNames(), expected);
}

TEST(EmbeddedResources, PicturesHaveTheirSizesAndColourTypes) {
    struct Case {
        const char* name;
        int32_t width, height, bitDepth, colourType;
        bool transparencyChunk;
    };
    // Colour types: 3 palette, 4 grey with alpha, 6 RGBA.
    const Case cases[] = {
        {"__ASSET__:image___ASSET__finch_images_logo_default_png", 16, 16, 8, 6, false},
        {"__ASSET__:image___ASSET__finch_images_ui_button_png", 80, 80, 8, 4, false},
        {"__ASSET__:image___ASSET__finch_images_transitions_circle_png", 544, 32, 1, 3, false},
        {"__ASSET__:image___ASSET__finch_images_transitions_diagonal_gradient_png", 318, 128, 8, 3, false},
        {"__ASSET__:image___ASSET__finch_images_transitions_diamond_png", 544, 32, 1, 3, false},
        {"__ASSET__:image___ASSET__finch_images_transitions_square_png", 544, 32, 1, 3, false},
        {"__ASSET__:bitmap__Preloader_PreloadSprA", 292, 687, 8, 3, false},
        {"__ASSET__:bitmap__Preloader_PreloadSprB", 292, 687, 8, 3, false},
        {"__ASSET__:bitmap_finch_system_GraphicLogo", 100, 100, 8, 3, true},
        {"__ASSET__:bitmap_finch_input_mouse__FinMouse_GraphicCursor", 24, 32, 8, 6, false},
        {"__ASSET__:bitmap_finch_system_GraphicVirtualInput", 399, 183, 8, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = Resource::getBytes(c.name);
        ASSERT_NE(bytes, nullptr);
        const PngHeader h = pngHeader(*bytes);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.bitDepth, c.bitDepth);
        EXPECT_EQ(h.colourType, c.colourType);
        EXPECT_EQ(h.transparencyChunk, c.transparencyChunk);
    }
}

TEST(EmbeddedResources, SoundsAreStereoVorbisAt44100) {
    for (const char* name : {"__ASSET__:file___ASSET__finch_sounds_beep_ogg", "__ASSET__:file___ASSET__finch_sounds_finch_ogg"}) {
        SCOPED_TRACE(name);
        auto bytes = Resource::getBytes(name);
        ASSERT_NE(bytes, nullptr);
        ASSERT_GT(bytes->length, 4);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->getData()), 4), "OggS");
        auto buffer = wren::media::AudioBuffer::fromBytes(bytes);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->channels, 2);
        EXPECT_EQ(buffer->sampleRate, 44100);
    }
}

TEST(EmbeddedResources, FontsReportTheirFamilyNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"WREN_font___ASSET__finch_fonts_cellpix8_ttf", "Cellpix Small"},
        {"WREN_font___ASSET__finch_fonts_debugsans_ttf", "Debugsans"},
    };
    for (const auto& [resource, family] : cases) {
        SCOPED_TRACE(resource);
        auto font = wren::text::Font::fromBytes(Resource::getBytes(resource));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name, family);
        // Printable ASCII, a blank glyph and the notdef included.
        EXPECT_GE(font->numGlyphs, 95);
    }
}

TEST(EmbeddedResources, RegionTextNamesTheElevenPadRegions) {
    auto bytes = Resource::getBytes("__ASSET__:file_finch_system_VirtualInputData");
    ASSERT_NE(bytes, nullptr);
    const std::string text(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->length));
    EXPECT_EQ(text.size(), 206u);
    EXPECT_TRUE(text.starts_with("base = 266 46 84 84\nthumb = 266 131 52 52\n"));
    EXPECT_TRUE(text.ends_with("y = 133 138 132 45\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}
