#include <gtest/gtest.h>

#include <string>

#include "heron/text/Font.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/ShapeCache.h"
#include "heron/text/_internal/TextEngine.h"
#include "heron/text/_internal/TextLayout.h"
#include "TextFixture.h"

using heron::text::Font;
using heron::text::TextFormat;
using heron::text::_internal::ShapeCache;
using heron::text::_internal::TextEngine;
using heron::text::_internal::TextFormatRange;
using heron::text::_internal::TextLayout;
using runtime::Ref;

TEST(TextFormat, CacheKeyMergeAndClone) {
    auto format = runtime::make<TextFormat>();
    EXPECT_EQ(format->__toCacheKey(), "nullnullnullnull");
    auto named = runtime::make<TextFormat>(std::string("Times New Roman"), 12, std::nullopt, false);
    EXPECT_EQ(named->__toCacheKey(), "Times New Roman12falsenull");

    // A merge never clears, copies only what is set (an empty string counts), and refreshes the key.
    named->color = 0xFF;
    named->__merge(TextFormat());
    EXPECT_EQ(named->color, 0xFF);
    named->font = std::string("x");
    named->__merge(TextFormat(std::string("")));
    EXPECT_EQ(named->font, std::string(""));
    EXPECT_EQ(named->__cacheKey, std::string("12falsenull"));

    // Clone shares the tab stops array itself.
    named->tabStops = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{10});
    auto copy = named->clone();
    copy->tabStops->push_back(20);
    EXPECT_EQ(named->tabStops->size(), 2u);
    copy->tabStops = std::make_shared<std::vector<int32_t>>();
    EXPECT_EQ(named->tabStops->size(), 2u);
    EXPECT_EQ(copy->__cacheKey, named->__cacheKey);

    using heron::text::TextFormatAlign::fromString;
    EXPECT_EQ(fromString(std::string("justify")), 2);
    EXPECT_EQ(fromString(std::string("Center")), std::nullopt);
    EXPECT_EQ(fromString(std::string(" center")), std::nullopt);
    EXPECT_EQ(fromString(std::nullopt), std::nullopt);
}

TEST(ShapeCache, HashesLikeTheSystem) {
    EXPECT_EQ(ShapeCache::hashFunction(u""), 0);
    EXPECT_EQ(ShapeCache::hashFunction(u"a"), 97);
    EXPECT_EQ(ShapeCache::hashFunction(u"abc"), 96354);
    // Past the signed range the sum saturates at the lowest value instead of wrapping.
    ASSERT_EQ(ShapeCache::hashFunction(u"\u0915\u0009\u001e\u000c"), 69273666);  // times 31 is 2^31 - 2
    EXPECT_EQ(ShapeCache::hashFunction(u"\u0915\u0009\u001e\u000c\uffff"), INT32_MIN);
}

struct ShapeCacheTest : testsupport::TextFixture {};

TEST_F(ShapeCacheTest, ShapesEachTextOncePerFontSizeAndStyle) {
    auto font = TextEngine::getDefaultFont("_sans", false, false);
    ASSERT_TRUE(font) << "fonts-dejavu-core provides the device fonts";
    ShapeCache cache;
    auto layout = runtime::make<TextLayout>();
    layout->set_font(font);
    auto red = runtime::make<TextFormat>(std::string("_sans"), 12, 0xFF0000);
    auto blue = runtime::make<TextFormat>(std::string("_sans"), 12, 0x0000FF);
    auto big = runtime::make<TextFormat>(std::string("_sans"), 24);
    for (auto* f : {red.get(), blue.get(), big.get()}) f->__toCacheKey();
    auto shape = [&](const Ref<TextFormat>& format, const std::u16string& text) {
        layout->set_text(std::nullopt);
        layout->set_text(text);
        return cache.cache(TextFormatRange(format, 0, 0), *layout);
    };
    for (const std::u16string text : {u"fifteen chars!!", u"sixteen chars!!!"}) {
        SCOPED_TRACE(runtime::utf::toUtf8(text));
        shapings = 0;
        auto first = shape(red, text);
        EXPECT_EQ(shape(red, text), first) << "the stored array itself";
        EXPECT_EQ(shape(blue, text), first) << "colour is not part of the key";
        shape(big, text);
        EXPECT_EQ(shapings, 2);
    }
    EXPECT_EQ(cache.__shortWordMap.size(), 2u);
    EXPECT_EQ(cache.__longWordMap.size(), 2u);

    // Two long texts with one hash share a measurement and keep their own positions.
    const std::u16string a = u"Aa..............";
    const std::u16string b = u"BB..............";
    ASSERT_EQ(ShapeCache::hashFunction(a), ShapeCache::hashFunction(b));
    auto pa = shape(red, a);
    auto pb = shape(red, b);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(shape(red, a), pa);
    EXPECT_EQ(shape(red, b), pb);
}

TEST(TextLayout, ShapesThroughTheNativeShaper) {
    wren::_internal::backend::native::NativeCFFI::__init();
    TextLayout empty;
    EXPECT_EQ(empty.text, std::u16string());
    EXPECT_EQ(empty.size, 12);
    EXPECT_EQ(empty.get_direction(), 4);
    EXPECT_EQ(empty.get_script(), std::string("Zyyy"));
    EXPECT_EQ(empty.get_language(), std::string("en"));
    EXPECT_TRUE(empty.get_positions()->empty());

    auto font = TextEngine::getDefaultFont("_sans", false, false);
    ASSERT_TRUE(font);
    auto layout = runtime::make<TextLayout>(std::u16string(u"AV"), font, 20);
    const auto plain = layout->get_positions();
    ASSERT_EQ(plain->size(), 2u);
    EXPECT_GT((*plain)[0].advance.x, 5);
    EXPECT_NE((*plain)[0].glyph, 0);

    // Letter spacing waits for a change of text, font or size; size to its own value is no change.
    layout->letterSpacing = 1.5;
    layout->set_size(20);
    EXPECT_EQ(layout->get_positions(), plain);
    layout->set_size(21);
    layout->set_size(20);
    EXPECT_DOUBLE_EQ((*layout->get_positions())[0].advance.x, (*plain)[0].advance.x + 1.5);

    // The second code unit of a surrogate pair gets a filler, except at the very end.
    layout->letterSpacing = 0;
    layout->set_text(std::u16string(u"\U0001D400b"));
    const auto pair = layout->get_positions();
    ASSERT_EQ(pair->size(), 3u);
    EXPECT_EQ((*pair)[1].glyph, 0);
    EXPECT_EQ((*pair)[1].advance.x, 0);
    layout->set_text(std::u16string(u"a\U0001D400"));
    EXPECT_EQ(layout->get_positions()->size(), 2u);

    // A font without a face shapes nothing.
    layout->set_font(runtime::make<Font>());
    EXPECT_TRUE(layout->get_positions()->empty());
}

TEST(FontLookup, RegistryAndDeviceFonts) {
    wren::_internal::backend::native::NativeCFFI::__init();
    const auto savedList = Font::__registeredFonts;
    const auto savedMap = Font::__fontByName;

    Font::registerFont(runtime::Value());
    EXPECT_EQ(Font::__registeredFonts.size(), savedList.size());
    auto first = runtime::make<Font>(std::string("Same"));
    auto second = runtime::make<Font>(std::string("Same"));
    Font::registerFont(first);
    Font::registerFont(second);
    EXPECT_EQ(Font::__registeredFonts.back(), second);
    EXPECT_EQ(Font::__fontByName[std::string("Same")], second);
    EXPECT_THROW(Font::registerFont(runtime::Value(runtime::make<TextFormat>())), runtime::Exception);
    EXPECT_FALSE(first->__initialize()) << "no face and no asset: not ready";

    // Device fonts: the styled face when it exists; names outside the three give nothing.
    auto sans = TextEngine::getDefaultFont("_sans", false, false);
    auto sansBold = TextEngine::getDefaultFont("_sans", true, false);
    ASSERT_TRUE(sans && sansBold);
    EXPECT_NE(sans, sansBold);
    EXPECT_EQ(TextEngine::getDefaultFont("_sans", true, true)->__fontPathWithoutDirectory,
              std::string("DejaVuSans-BoldOblique.ttf"));
    EXPECT_EQ(TextEngine::getDefaultFont("Arial", false, false), nullptr);

    // A format without a font falls back to the serif set; a device name picks its set.
    TextFormat noFont;
    noFont.bold = true;
    EXPECT_EQ(TextEngine::getFontInstance(noFont), TextEngine::getDefaultFont("_serif", true, false));
    TextFormat device(std::string("_typewriter"));
    EXPECT_EQ(TextEngine::getFontInstance(device), TextEngine::getDefaultFont("_typewriter", false, false));

    // A font file named by path is loaded once, registered, then found by path or family.
    const std::string path = *sans->__fontPath;
    EXPECT_EQ(TextEngine::findFont(path), sans);
    EXPECT_EQ(TextEngine::findFont(sans->name), sans);
    TextFormat variant(std::string("DejaVu Sans Regular"));
    variant.bold = true;
    auto alias = runtime::make<Font>();
    alias->__fromWrenFont(sansBold);
    alias->name = std::string("DejaVu Sans Bold");
    Font::registerFont(alias);
    EXPECT_EQ(TextEngine::findFontVariant(variant), alias);
    EXPECT_TRUE(alias->__initialized) << "a copied face with metrics is ready at once";

    Font::__registeredFonts = savedList;
    Font::__fontByName = savedMap;
}
