#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "EntrySlots.h"
#include "Eventually.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/text/Font.h"
#include "wren/text/harfbuzz/HB.h"
#include "wren/text/harfbuzz/_HBBuffer/HBBuffer_Impl_.h"
#include "wren/text/harfbuzz/_HBFTFont/HBFTFont_Impl_.h"
#include "wren/text/harfbuzz/_HBLanguage/HBLanguage_Impl_.h"
#include "wren/utils/Bytes.h"
#include "runtime/ClassInfo.h"

using runtime::Ref;
using runtime::Value;
using wren::_internal::backend::native::NativeCFFI;
using wren::text::Font;
using wren::text::harfbuzz::_HBBuffer::HBBuffer_Impl_;

namespace font_test {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Ref<wren::utils::Bytes> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = wren::utils::Bytes::alloc(static_cast<int32_t>(data.size()));
    if (!data.empty()) std::memcpy(bytes->getData(), data.data(), data.size());
    return bytes;
}

struct Seen {
    static inline std::vector<std::pair<int32_t, int32_t>> sizes;
    static inline std::vector<std::string> calls;
    static inline Value features = Value(1);
    static void setSize(const Value&, int32_t size, int32_t dpi) { sizes.emplace_back(size, dpi); }
    static Value language(const std::string& name) {
        calls.push_back("from " + name);
        return Value();
    }
    static Value defaultLanguage() {
        calls.emplace_back("default");
        return Value();
    }
    static void shape(const Value&, const Value&, const Value& f) { features = f; }
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { NativeCFFI::__init(); }
    void TearDown() override { slots.restore(); }
    template <class F>
    void replaceSlot(const char* name, F fn) {
        slots.replace(name, fn);
    }
    testsupport::EntrySlots slots;
};

// A subclass that copied its face before the constructor body ran.
class CopiedFont : public Font {
public:
    CopiedFont() : Font(runtime::EmptyInit{}) {
        __init = true;
        ascender = 7;
        __construct("Given");
    }
};

}  // namespace font_test

using font_test::FontTest;
using font_test::Seen;

TEST_F(FontTest, MetricsEqualFreeTypesForTheFixtureFont) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, font_test::kFontPath, 0, &face), 0);

    for (auto font : {Font::fromFile(font_test::kFontPath), Font::fromBytes(font_test::fileBytes(font_test::kFontPath))}) {
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, std::optional<std::string>(face->family_name));
        EXPECT_EQ(font->ascender, face->ascender);
        EXPECT_EQ(font->descender, face->descender);
        EXPECT_EQ(font->height, face->height);
        EXPECT_EQ(font->numGlyphs, face->num_glyphs);
        EXPECT_EQ(font->underlinePosition, face->underline_position);
        EXPECT_EQ(font->underlineThickness, face->underline_thickness);
        EXPECT_EQ(font->unitsPerEM, face->units_per_EM);
        EXPECT_TRUE(font->__init);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    auto file = Font::fromFile(font_test::kFontPath);
    EXPECT_EQ(file->__fontPathWithoutDirectory, std::optional<std::string>("DejaVuSans.ttf"));
    auto named = runtime::make<Font>("Body");
    named->__fromFile(font_test::kFontPath);
    EXPECT_EQ(named->name, std::optional<std::string>("Body"));
}

TEST_F(FontTest, WhatHoldsNoFaceGivesNull) {
    EXPECT_FALSE(Font::fromBytes(wren::utils::Bytes::ofString("not a font")));
    EXPECT_FALSE(Font::fromFile(std::string("/nonexistent/font.ttf")));
    EXPECT_FALSE(Font::fromBytes(nullptr));
    auto font = runtime::make<Font>();
    font->__fromBytes(nullptr);
    EXPECT_TRUE(font->src.isNull());
    EXPECT_TRUE(font->__init);
    EXPECT_EQ(font->unitsPerEM, 0);

    auto copy = runtime::make<Font>("Kept");
    copy->__copyFrom(nullptr);
    EXPECT_EQ(copy->name, std::optional<std::string>("Kept"));
    EXPECT_FALSE(copy->__init);
    copy->__copyFrom(Font::fromFile(font_test::kFontPath));
    EXPECT_TRUE(copy->__init);
    EXPECT_EQ(copy->unitsPerEM, 2048);

    auto subclass = runtime::make<font_test::CopiedFont>();
    EXPECT_EQ(subclass->ascender, 7);
    EXPECT_EQ(subclass->name, std::optional<std::string>("Given"));
}

TEST_F(FontTest, SizeDefaultsTo72Dpi) {
    replaceSlot("wren_font_set_size", &Seen::setSize);
    Font font;
    font.__setSize(12);
    font.__setSize(12, 96);
    EXPECT_EQ(Seen::sizes, (std::vector<std::pair<int32_t, int32_t>>{{12, 72}, {12, 96}}));
}

TEST_F(FontTest, FontLoadByPathFailsWithTheReasonWhenNoFaceReads) {
    auto app = runtime::make<wren::app::Application>();
    const auto path = std::filesystem::temp_directory_path() / ("quobbler_font_" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path) << "no face here";
    auto broken = Font::loadFromFile(path.string());
    auto good = Font::loadFromFile(std::string(font_test::kFontPath));
    testsupport::eventually([&] { return (broken->isComplete || broken->isError) && (good->isComplete || good->isError); },
                            [&] { app->onUpdate->dispatch(16); }, std::chrono::seconds(10), std::chrono::milliseconds(2));
    std::filesystem::remove(path);
    ASSERT_TRUE(broken->isError);
    EXPECT_EQ(broken->error.toString(), path.string() + ": FreeType could not open the font: error 85");
    ASSERT_TRUE(good->isComplete);
    EXPECT_EQ(good->value.as<Font>()->unitsPerEM, 2048);
}

TEST_F(FontTest, GlyphRecordsDecodeFromPackedBytes) {
    std::vector<uint8_t> infos(24);
    infos[0] = 36;
    infos[8] = 1;
    infos[12] = 57;
    auto bytes = wren::utils::Bytes::alloc(24);
    std::memcpy(bytes->getData(), infos.data(), infos.size());
    auto two = HBBuffer_Impl_::glyphInfosOf_(*bytes);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->codepoint, 36);
    EXPECT_EQ(two[0]->cluster, 1);
    EXPECT_EQ(two[1]->codepoint, 57);

    bytes->length = 13;
    auto partial = HBBuffer_Impl_::glyphInfosOf_(*bytes);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[1]->codepoint, 57);
    EXPECT_EQ(partial[1]->mask, 0);
    EXPECT_EQ(partial[1]->cluster, 0);

    const int32_t record[4] = {640, 0, 64, -64};
    auto positionBytes = wren::utils::Bytes::alloc(16);
    std::memcpy(positionBytes->getData(), record, sizeof record);  // little-endian host
    auto positions = HBBuffer_Impl_::glyphPositionsOf_(*positionBytes);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->xAdvance, 640);
    EXPECT_EQ(positions[0]->yAdvance, 0);
    EXPECT_EQ(positions[0]->xOffset, 64);
    EXPECT_EQ(positions[0]->yOffset, -64);
}

TEST_F(FontTest, ShapingRunsThroughTheBinding) {
    using namespace wren::text::harfbuzz;
    auto font = Font::fromFile(font_test::kFontPath);
    ASSERT_TRUE(font);
    font->__setSize(32);
    const Value hbFont = _HBFTFont::HBFTFont_Impl_::_new(font);
    ASSERT_FALSE(hbFont.isNull());
    EXPECT_TRUE(_HBFTFont::HBFTFont_Impl_::_new(runtime::make<Font>()).isNull());

    const Value buffer = HBBuffer_Impl_::_new();
    const std::u16string text = u"AV";
    auto storage = runtime::make<wren::utils::BytesData>(text.size() * 2);
    std::memcpy(storage->data.data(), text.data(), text.size() * 2);
    const double address = static_cast<double>(reinterpret_cast<uintptr_t>(storage->recordAddress()));
    NativeCFFI::wren_hb_buffer_set_direction(buffer, 4);
    NativeCFFI::wren_hb_buffer_set_script(buffer, 1517910393);
    NativeCFFI::wren_hb_buffer_set_language(buffer, _HBLanguage::HBLanguage_Impl_::_new(std::string("en")));
    NativeCFFI::wren_hb_buffer_set_cluster_level(buffer, 2);
    HBBuffer_Impl_::addUTF16(buffer, address, 2, 0, -1);
    HB::shape(hbFont, buffer, Value());
    auto infos = HBBuffer_Impl_::getGlyphInfo(buffer);
    auto positions = HBBuffer_Impl_::getGlyphPositions(buffer);
    ASSERT_TRUE(infos && positions);
    ASSERT_EQ(infos->size(), 2u);
    ASSERT_EQ(positions->size(), 2u);
    EXPECT_EQ((*infos)[0]->cluster, 0);
    EXPECT_EQ((*infos)[1]->cluster, 1);
    EXPECT_GT((*positions)[0]->xAdvance, 0);
    HBBuffer_Impl_::reset(buffer);
    EXPECT_EQ(HBBuffer_Impl_::getGlyphInfo(buffer)->size(), 0u);

    replaceSlot("wren_hb_language_from_string", &Seen::language);
    replaceSlot("wren_hb_language_get_default", &Seen::defaultLanguage);
    replaceSlot("wren_hb_shape", &Seen::shape);
    (void)_HBLanguage::HBLanguage_Impl_::_new(std::nullopt);
    (void)_HBLanguage::HBLanguage_Impl_::_new(std::string("fr"));
    EXPECT_EQ(Seen::calls, (std::vector<std::string>{"default", "from fr"}));
    const auto* hb = runtime::ClassInfo::forName("wren.text.harfbuzz.HB");
    Value args[] = {hbFont, buffer, Value("not an array")};
    hb->getStatic("shape").call(args);
    EXPECT_TRUE(Seen::features.isNull());
}
