// The framework text: its value types, the setters' staleness rules, the graphic it regenerates
// (size, border growth, copies, translucent borders, formats over ranges) and the picture it puts
// on a real GL context.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "FinTextFixture.h"
#include "GLDrawFixture.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/text/FinText.h"
#include "finch/text/FinTextAlign.h"
#include "finch/text/FinTextBorderStyle.h"
#include "finch/text/FinTextFormat.h"
#include "finch/text/_FinText/FinTextFormatRange.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"
#include "wren/graphics/Image.h"

using finch::FinCamera;
using finch::FinG;
using finch::text::FinText;
using finch::text::FinTextAlign;
using finch::text::FinTextBorderStyle;
using finch::text::FinTextBorderStyleIndex;
using finch::text::FinTextFormat;
using finch::text::_FinText::FinTextFormatRange;
using heron::display::BitmapData;
using runtime::Ref;
using runtime::Value;
namespace Align = heron::text::TextFormatAlign;

namespace {

FinTextBorderStyle style(FinTextBorderStyleIndex i) { return finch::text::borderStyle(i); }
const FinTextBorderStyle NONE = style(FinTextBorderStyleIndex::NONE);
const FinTextBorderStyle SHADOW = style(FinTextBorderStyleIndex::SHADOW);
const FinTextBorderStyle OUTLINE = style(FinTextBorderStyleIndex::OUTLINE);
const FinTextBorderStyle OUTLINE_FAST = style(FinTextBorderStyleIndex::OUTLINE_FAST);

// Pixels of the bitmap whose alpha byte passes the test, and their bounding box.
struct Ink {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
template <class Pred>
Ink inkOf(BitmapData& b, Pred pred) {
    Ink ink;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (!pred(b.getPixel32(x, y))) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class FinTexts : public testsupport::FinTextTestBase<> {};

TEST_F(FinTexts, BorderStylesAlignmentAndFormatRecords) {
    // Shared nullary values; a new SHADOW_XY every time, never equal by identity.
    EXPECT_EQ(NONE.get(), finch::text::finTextBorderStyleEnum().create("NONE").as<runtime::EnumValue>().get());
    const FinTextBorderStyle a = finch::text::borderStyleSHADOW_XY(2, 2);
    const FinTextBorderStyle b = finch::text::borderStyleSHADOW_XY(2, 2);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(finch::text::borderStyleToString(OUTLINE_FAST), "FinTextBorderStyle.OUTLINE_FAST");
    EXPECT_EQ(finch::text::borderStyleToString(a), "FinTextBorderStyle.SHADOW_XY");
    const Value made = finch::text::finTextBorderStyleEnum().create("SHADOW_XY", std::vector<Value>{Value(3.0), Value(-1.0)});
    EXPECT_EQ(made.as<runtime::EnumValue>()->args[1].toFloat(), -1);

    struct ToHeron {
        std::optional<std::string> in;
        int32_t out;
    };
    for (const ToHeron& c : {ToHeron{"center", Align::CENTER}, {"Center", Align::LEFT}, {"justify", Align::JUSTIFY},
                             {"right", Align::RIGHT}, {"left", Align::LEFT}, {std::nullopt, Align::LEFT}, {"", Align::LEFT}}) {
        SCOPED_TRACE(c.in.value_or("null"));
        EXPECT_EQ(FinTextAlign::toHeron(c.in), c.out);
    }
    struct FromHeron {
        Value in;
        const char* out;
    };
    for (const FromHeron& c : {FromHeron{Value(Align::CENTER), "center"}, {Value(Align::JUSTIFY), "justify"},
                               {Value(Align::LEFT), "left"}, {Value(Align::RIGHT), "right"}, {Value(Align::END), "left"},
                               {Value(Align::START), "left"}, {Value(), "left"}, {Value("4"), "left"}}) {
        SCOPED_TRACE(c.in.toString());
        EXPECT_EQ(FinTextAlign::fromHeron(c.in), c.out);
    }
    // END and START do not come back from the string form.
    EXPECT_EQ(FinTextAlign::toHeron(FinTextAlign::fromHeron(Value(Align::START))), Align::LEFT);

    FinTextFormat plain;
    EXPECT_EQ(plain.borderColor, 0u);
    EXPECT_FALSE(plain.format->color || plain.format->bold || plain.format->italic || plain.format->underline ||
                 plain.format->font || plain.format->size || plain.format->align);

    // Both records by name, arguments in constructor order, fields by name.
    const auto* formatClass = runtime::ClassInfo::forName("finch.text.FinTextFormat");
    ASSERT_NE(formatClass, nullptr);
    const Value format(formatClass->create(std::vector<Value>{Value(0xFF0000), Value(true), Value(), Value(static_cast<double>(0x80FFFFFFu))}));
    const auto typed = format.as<FinTextFormat>();
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed->format->color, 0xFF0000);
    EXPECT_TRUE(*typed->format->bold);
    EXPECT_FALSE(typed->format->italic);
    EXPECT_EQ(typed->borderColor, 0x80FFFFFFu);
    format.setField("borderColor", Value(0x11223344));
    EXPECT_EQ(typed->borderColor, 0x11223344u);
    const auto* rangeClass = runtime::ClassInfo::forName("finch.text._FinText.FinTextFormatRange");
    ASSERT_NE(rangeClass, nullptr);
    const Value range(rangeClass->create(std::vector<Value>{format, Value(2), Value(5)}));
    EXPECT_EQ(range.field("format").as<FinTextFormat>(), typed);
    EXPECT_EQ(range.field("range").field("end").toInt32(), 5);
    EXPECT_TRUE(range.field("range").field("active").toBool());
}

TEST_F(FinTexts, NewTextShowsASpaceAndFieldWidthRules) {
    auto empty = runtime::make<FinText>(0, 0, 0, std::string());
    EXPECT_EQ(empty->text, "");
    EXPECT_EQ(empty->textField->get_text(), u" ");
    ASSERT_TRUE(empty->graphic);
    EXPECT_GT(empty->graphic->height, FinText::VERTICAL_GUTTER) << "a line high, not just the gutter";
    EXPECT_EQ(empty->graphic->height, static_cast<int32_t>(std::ceil(empty->textField->get_textHeight() + 4)));
    EXPECT_FALSE(empty->_regen);
    EXPECT_EQ(empty->graphic->key, std::optional<std::string>("text"));
    EXPECT_EQ(empty->_font, std::optional<std::string>("Cellpix Small"));
    EXPECT_EQ(empty->allowCollisions, finch::FinObject::NONE);
    EXPECT_FALSE(empty->moves);

    // Width 0 or less: no wrapping, auto-size, the graphic as wide as the text.
    auto t = runtime::make<FinText>(0, 0, 0, std::string("Hello world"));
    EXPECT_FALSE(t->textField->get_wordWrap());
    EXPECT_TRUE(t->get_autoSize());
    const double natural = t->textField->get_textWidth() + 4;
    EXPECT_EQ(t->graphic->width, static_cast<int32_t>(std::ceil(natural)));
    // A positive width fixes the field, wraps and turns auto-size off; a new graphic, a new key.
    t->set_fieldWidth(30);
    EXPECT_TRUE(t->_regen);
    EXPECT_TRUE(t->textField->get_wordWrap());
    EXPECT_FALSE(t->get_autoSize());
    EXPECT_EQ(t->get_fieldWidth(), 30);
    EXPECT_EQ(t->get_width(), 30) << "read after a change: regenerated first";
    EXPECT_EQ(t->graphic->width, 30);
    EXPECT_GT(t->graphic->height, empty->graphic->height) << "wrapped onto two lines";
    EXPECT_EQ(t->graphic->key, std::optional<std::string>("text2"));
    EXPECT_FALSE(FinG::bitmap->get("text1")) << "the old graphic left the cache with its last use";

    // Reading width right after changing the text regenerates first.
    t->set_fieldWidth(0);
    const double before = t->get_width();
    t->set_text(std::string("Hello world, again"));
    EXPECT_GT(t->get_width(), before);

    // Same size again: the graphic is cleared and reused.
    Ref<finch::graphics::FinGraphic> kept = t->graphic;
    t->set_text(std::string("Hello world, agaiN"));
    t->set_fieldWidth(0);
    (void)t->get_height();
    if (t->graphic->width == kept->width) {
        EXPECT_EQ(t->graphic, kept);
    }

    // By name: setters through property semantics, fields directly.
    Value v(t);
    v.setProperty("fieldWidth", Value(50));
    EXPECT_EQ(v.getProperty("fieldWidth").toFloat(), 50);
    EXPECT_FALSE(v.getProperty("autoSize").toBool());
    EXPECT_GT(v.getProperty("fieldHeight").toFloat(), 0);
    v.setProperty("text", Value("By name"));
    EXPECT_EQ(t->textField->get_text(), u"By name");

    t->destroy();
    EXPECT_FALSE(t->textField);
    EXPECT_EQ(t->get_fieldWidth(), 0);
    EXPECT_FALSE(t->get_autoSize());
    t->regenGraphic();
    EXPECT_EQ(t->set_text(std::string("after")), std::optional<std::string>("after"));
}

// Which operations make the graphic stale: each starts from a freshly regenerated text.
// A text larger than a bitmap can be is drawn as far as one reaches, from its top left, instead
// of failing; within the limit it is whole again.
TEST_F(FinTexts, TextPastTheBitmapLimitIsDrawnAsFarAsABitmapReaches) {
    std::string lines;
    for (int i = 0; i < 24; ++i) lines += "A\n";
    auto t = runtime::make<FinText>(0, 0, 16000, lines, 200);
    ASSERT_TRUE(t->graphic);
    BitmapData& pixels = *t->graphic->bitmap;
    EXPECT_GT(t->textField->get_textHeight() * 16000, static_cast<double>(runtime::native::image_limit::MaxPixels));
    EXPECT_EQ(pixels.width, 16000);
    EXPECT_TRUE(runtime::native::image_limit::fits(16000, static_cast<uint64_t>(pixels.height)));
    EXPECT_GT(pixels.height, 4000);
    bool inked = false;
    for (int32_t y = 0; y < 300 && !inked; y += 2)
        for (int32_t x = 0; x < 300 && !inked; x += 2) inked = (pixels.getPixel32(x, y) >> 24) != 0;
    EXPECT_TRUE(inked) << "the first line is drawn";

    t->set_size(10);
    (void)t->get_height();  // regenerates
    EXPECT_EQ(t->graphic->height, static_cast<int32_t>(std::ceil(t->textField->get_textHeight() + 4)));
}

TEST_F(FinTexts, RegenFlags) {
    auto t = runtime::make<FinText>(0, 0, 0, std::string("Flags"));
    struct Case {
        const char* name;
        std::function<void(FinText&)> act;
        bool stale;
    };
    const FinTextBorderStyle shadowXY = finch::text::borderStyleSHADOW_XY(2, 2);
    const std::vector<Case> cases = {
        {"same text", [](FinText& x) { x.set_text(std::string("Flags")); }, false},
        {"other text", [](FinText& x) { x.set_text(std::string("Other")); }, true},
        {"border colour while NONE", [](FinText& x) { x.set_borderColor(0xFFFF0000u); }, false},
        {"border size while NONE", [](FinText& x) { x.set_borderSize(3); }, false},
        {"same style NONE", [&](FinText& x) { x.set_borderStyle(NONE); }, false},
        {"SHADOW_XY(2, 2)", [](FinText& x) { x.set_borderStyle(finch::text::borderStyleSHADOW_XY(2, 2)); }, true},
        {"SHADOW_XY(2, 2) again", [](FinText& x) { x.set_borderStyle(finch::text::borderStyleSHADOW_XY(2, 2)); }, true},
        {"OUTLINE", [](FinText& x) { x.set_borderStyle(OUTLINE); }, true},
        {"OUTLINE again", [](FinText& x) { x.set_borderStyle(OUTLINE); }, false},
        {"border colour with OUTLINE", [](FinText& x) { x.set_borderColor(0xFF00FF00u); }, true},
        {"same border colour", [](FinText& x) { x.set_borderColor(0xFF00FF00u); }, false},
        {"border size", [](FinText& x) { x.set_borderSize(2); }, true},
        {"quality 5 clamps to 1", [](FinText& x) { x.set_borderQuality(5); }, false},
        {"quality 0.5", [](FinText& x) { x.set_borderQuality(0.5); }, true},
        {"quality -1 clamps to 0", [](FinText& x) { x.set_borderQuality(-1); }, true},
        {"same colour", [](FinText& x) { x.set_color(0xFFFFFFFFu); }, false},
        {"same colour, other alpha byte", [](FinText& x) { x.set_color(0x00FFFFFFu); }, false},
        {"other colour", [](FinText& x) { x.set_color(0xFF102030u); }, true},
        {"word wrap unchanged", [](FinText& x) { x.set_wordWrap(false); }, false},
        {"word wrap", [](FinText& x) { x.set_wordWrap(true); }, true},
        {"size", [](FinText& x) { x.set_size(16); }, true},
        {"alignment", [](FinText& x) { x.set_alignment(std::string("right")); }, true},
        {"auto size", [](FinText& x) { x.set_autoSize(true); }, true},
        {"setFormat", [](FinText& x) { x.setFormat(); }, true},
        {"drawFrame forced", [](FinText& x) { x.drawFrame(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->regenGraphic();
        ASSERT_FALSE(t->_regen);
        c.act(*t);
        // drawFrame(true) regenerates at once: the flag is clear again afterwards.
        EXPECT_EQ(t->_regen, c.stale);
    }
    EXPECT_EQ(t->borderQuality, 1) << "setFormat resets it";
    EXPECT_EQ(t->color, 0xFFFFFFFFu);
    EXPECT_EQ(*t->_defaultFormat->color, 0xFFFFFF);

    // setFormat with a null font, size 16 and the rest at their defaults.
    t->set_systemFont(std::string("_serif"));
    t->set_borderStyle(SHADOW);
    t->set_borderSize(3);
    t->setFormat(std::nullopt, 16);
    EXPECT_EQ(t->_defaultFormat->font, std::optional<std::string>("Cellpix Small"));
    EXPECT_EQ(*t->_defaultFormat->size, 16);
    EXPECT_EQ(*t->_defaultFormat->color, 0xFFFFFF);
    EXPECT_EQ(t->borderStyle, NONE);
    EXPECT_EQ(t->borderSize, 1);
    EXPECT_EQ(t->borderQuality, 1);
    EXPECT_EQ(t->borderColor, 0u);
    EXPECT_EQ(*t->_defaultFormat->align, Align::RIGHT) << "no alignment given: left as it was";
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::string("center"));
    EXPECT_EQ(*t->_defaultFormat->align, Align::CENTER);
    // A system font leaves `_font` as it was; a null one with no embedding leaves the font alone.
    t->setFormat(std::string("_sans"), 8, 0xFFFFFFFFu, std::nullopt, nullptr, 0, false);
    EXPECT_EQ(t->_defaultFormat->font, std::optional<std::string>("_sans"));
    EXPECT_EQ(t->_font, std::optional<std::string>("Cellpix Small"));
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, nullptr, 0, false);
    EXPECT_EQ(t->_defaultFormat->font, std::optional<std::string>("_sans"));
    // A font identifier that is no asset is the font name.
    EXPECT_EQ(t->set_font(std::string("No Such Font")), std::optional<std::string>("No Such Font"));
}

// Size and number of copies per style: every copy is one draw into the graphic (or the border
// buffer), and each draw raises that bitmap's version.
TEST_F(FinTexts, BorderGrowthOffsetsAndCopies) {
    auto t = runtime::make<FinText>(0, 0, 0, std::string("Ring"));
    const int32_t plainWidth = t->graphic->width;
    const int32_t plainHeight = t->graphic->height;

    auto draws = [&](const std::function<void()>& set) {
        set();
        t->regenGraphic();  // the size settles first: a new graphic starts at another version
        t->drawFrame(true);
        const int32_t before = t->graphic->bitmap->image->version;
        t->drawFrame(true);
        return t->graphic->bitmap->image->version - before;
    };
    const int none = draws([] {});
    struct Case {
        const char* name;
        std::function<void()> set;
        int copies;
        int32_t grow;
        double offset;
    };
    const std::vector<Case> cases = {
        {"OUTLINE 2, quality 1: two rings", [&] { t->set_borderStyle(OUTLINE), t->set_borderSize(2), t->set_borderQuality(1); }, 16, 4, 0},
        {"OUTLINE 2, quality 0.5: one ring", [&] { t->set_borderQuality(0.5); }, 8, 4, 0},
        // The ring count comes from the signed size: one ring, at d = -2.
        {"OUTLINE -2: text moves right and down", [&] { t->set_borderQuality(1), t->set_borderSize(-2); }, 8, 4, 2},
        {"OUTLINE_FAST 3", [&] { t->set_borderStyle(OUTLINE_FAST), t->set_borderSize(3); }, 12, 6, 0},
        {"OUTLINE 0.2: at least one ring", [&] { t->set_borderStyle(OUTLINE), t->set_borderSize(0.2); }, 8, 1, 0},
        {"SHADOW 2", [&] { t->set_borderStyle(SHADOW), t->set_borderSize(2); }, 2, 2, 0},
        {"SHADOW 2, quality 0.5", [&] { t->set_borderQuality(0.5); }, 1, 2, 0},
        {"SHADOW_XY(3, 1)", [&] { t->set_borderStyle(finch::text::borderStyleSHADOW_XY(3, 1)), t->set_borderQuality(1); }, 3, 3, 0},
        // No positive offset: as far as the longer offset reaches, text moved right and down.
        {"SHADOW_XY(-2, -1)", [&] { t->set_borderStyle(finch::text::borderStyleSHADOW_XY(-2, -1)); }, 2, 2, 2},
        {"SHADOW_XY(0, -3)", [&] { t->set_borderStyle(finch::text::borderStyleSHADOW_XY(0, -3)); }, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draws(c.set) - none, c.copies);
        EXPECT_EQ(t->graphic->width, plainWidth + c.grow);
        EXPECT_EQ(t->_graphicOffset->x, c.offset);
        EXPECT_EQ(t->width, plainWidth) << "the hitbox leaves the border out";
    }
    EXPECT_EQ(t->graphic->height, plainHeight + 3);
    EXPECT_EQ(t->_graphicOffset->y, 3);
}

TEST_F(FinTexts, TranslucentBorderGoesThroughTheBuffer) {
    auto t = runtime::make<FinText>(0, 0, 0, std::string("IIII"));
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, OUTLINE, 0xFF0000FFu);
    t->regenGraphic();
    EXPECT_FALSE(t->_borderPixels) << "an opaque border draws straight into the graphic";
    const auto blue = [](uint32_t p) { return (p & 0xFFFFFF) == 0x0000FF && (p >> 24) != 0; };
    const Ink opaque = inkOf(*t->graphic->bitmap, blue);
    ASSERT_GT(opaque.count, 0);

    t->set_borderColor(0x800000FFu);
    t->regenGraphic();
    ASSERT_TRUE(t->_borderPixels);
    EXPECT_EQ(t->_borderPixels->width, t->graphic->width);
    EXPECT_NEAR(t->_borderColorTransform->alphaMultiplier, 128 / 255.0, 1e-9);
    // Border pixels that no glyph covers carry the border's alpha, under the white text.
    int translucent = 0;
    BitmapData& b = *t->graphic->bitmap;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint32_t p = b.getPixel32(x, y);
            if ((p & 0xFFFFFF) != 0x0000FF) continue;
            EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2);
            ++translucent;
        }
    }
    EXPECT_EQ(translucent, opaque.count);
    EXPECT_GT(inkOf(b, [](uint32_t p) { return p == 0xFFFFFFFFu; }).count, 0) << "the text itself stays opaque";
}

TEST_F(FinTexts, RangeFormatsColourTheirCharacters) {
    auto t = runtime::make<FinText>(0, 0, 0, std::string("IIIIII"));
    const auto red = runtime::make<FinTextFormat>(0xFF0000, std::nullopt, std::nullopt, 0xFF00FF00u);
    t->_formatRanges.push_back(runtime::make<FinTextFormatRange>(red, 3, 99));
    // Beyond the last character: ends the pass without touching the text.
    t->_formatRanges.push_back(runtime::make<FinTextFormatRange>(red, 6, 7));
    t->drawFrame(true);
    BitmapData& b = *t->graphic->bitmap;
    const Ink white = inkOf(b, [](uint32_t p) { return p == 0xFFFFFFFFu; });
    const Ink reds = inkOf(b, [](uint32_t p) { return p == 0xFFFF0000u; });
    ASSERT_GT(white.count, 0);
    ASSERT_GT(reds.count, 0);
    EXPECT_LT(white.right, reds.left) << "the first three characters white, the rest red";

    // In border colours the range takes its own border colour.
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, OUTLINE, 0xFF0000FFu);
    t->regenGraphic();
    const Ink green = inkOf(*t->graphic->bitmap, [](uint32_t p) { return p == 0xFF00FF00u; });
    const Ink blue = inkOf(*t->graphic->bitmap, [](uint32_t p) { return p == 0xFF0000FFu; });
    ASSERT_GT(green.count, 0);
    ASSERT_GT(blue.count, 0);
    EXPECT_LT(blue.left, green.left);
}

// The text sprite as a camera draws it in tile mode, read back from a real GL context.
class FinTextsGL : public testsupport::FinTextTestBase<testsupport::GLDrawFixture> {
protected:
    void SetUp() override {
        FinTextTestBase::SetUp();
        camera = runtime::make<FinCamera>(0, 0, kSize, kSize, 1);
        cameras = runtime::make<finch::CameraList>();
        cameras->items.push_back(camera);
    }
    void TearDown() override {
        camera->destroy();
        FinTextTestBase::TearDown();
    }
    void show(FinText& t) {
        camera->clearDrawStack();
        t.draw();
        auto canvas = runtime::make<heron::display::Sprite>();
        for (Ref<finch::graphics::tile::FinDrawBaseItem> i = camera->_headOfDrawStack; i; i = i->next) {
            i->render(canvas->get_graphics(), false);
        }
        draw(*canvas);
    }
    // Pixels of the back buffer that match, with their box.
    template <class Pred>
    Ink screenInk(Pred pred) {
        Ink ink;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const auto p = pixel(x, y);
                if (!pred(p)) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }
    Ref<FinCamera> camera;
    Ref<finch::CameraList> cameras;
};

TEST_F(FinTextsGL, OutlinedTextReadBack) {
    auto t = runtime::make<FinText>(10, 20, 0, std::string("HI"));
    t->set_cameras(cameras);
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, OUTLINE, 0xFFFF0000u);
    t->set_borderSize(-1);
    const auto white = [](const std::array<int32_t, 4>& p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; };
    const auto red = [](const std::array<int32_t, 4>& p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; };
    Ink firstWhite;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        show(*t);
        const Ink glyphs = screenInk(white);
        const Ink ring = screenInk(red);
        ASSERT_GT(glyphs.count, 10);
        ASSERT_GT(ring.count, glyphs.count / 2);
        // The outline reaches one pixel beyond the glyphs on every side.
        EXPECT_EQ(ring.left, glyphs.left - 1);
        EXPECT_EQ(ring.right, glyphs.right + 1);
        EXPECT_EQ(ring.top, glyphs.top - 1);
        EXPECT_EQ(ring.bottom, glyphs.bottom + 1);
        // Left of each glyph row's first white pixel lies the outline.
        const auto p = pixel(glyphs.left - 1, glyphs.top);
        EXPECT_TRUE(red(p) || white(p));
        if (frame == 0) firstWhite = glyphs;
        EXPECT_EQ(glyphs.left, firstWhite.left) << "same place every frame";
    }
    // A negative size moves the text inside the bitmap and drawing takes it back: without a
    // border the glyphs land on the same pixels.
    t->set_borderStyle(NONE);
    show(*t);
    const Ink bare = screenInk(white);
    EXPECT_EQ(bare.left, firstWhite.left);
    EXPECT_EQ(bare.top, firstWhite.top);
    EXPECT_EQ(screenInk(red).count, 0);
    // The glyphs start right of the sprite's position: the field's gutter less the 1-pixel shift.
    EXPECT_GE(bare.left, 10);
    EXPECT_LE(bare.left, 12);

    // Half alpha on the sprite reaches the text through the colour transform, not a tint.
    t->set_alpha(0.5);
    show(*t);
    const Ink faded = screenInk([](const std::array<int32_t, 4>& p) { return std::abs(p[0] - 128) <= 2 && p[0] == p[2]; });
    EXPECT_EQ(faded.count, bare.count);
}

// The same text through the game's camera front end in either render mode: in blit mode the
// sprite copies its pixels into the camera's buffer at the position less the border's offset.
class FinTextsModesGL : public testsupport::FinTextTestBase<testsupport::GLDrawFixture>,
                        public testing::WithParamInterface<bool> {
protected:
    FinTextsModesGL() : FinTextTestBase(GetParam()) {}
    void SetUp() override {
        FinTextTestBase::SetUp();
        savedScale[0] = FinG::scaleMode->scale->x;
        savedScale[1] = FinG::scaleMode->scale->y;
        FinG::scaleMode->scale->set(1, 1);
        FinG::cameras->reset();
    }
    void TearDown() override {
        auto& list = *FinG::cameras;
        while (!list.list.empty()) list.remove(list.list.front());
        FinG::camera = nullptr;
        FinG::scaleMode->scale->set(savedScale[0], savedScale[1]);
        FinTextTestBase::TearDown();
    }
    void show(FinText& t) {
        FinG::cameras->lock();
        t.draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
        draw(*FinG::camera->heronSprite);
    }
    template <class Pred>
    Ink screenInk(Pred pred) {
        Ink ink;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!pred(pixel(x, y))) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }
    ScopedAssign<int32_t> width_{FinG::width, kSize};
    ScopedAssign<int32_t> height_{FinG::height, kSize};
    double savedScale[2] = {1, 1};
};

TEST_P(FinTextsModesGL, OutlineAroundTheGlyphsAndTextInPlace) {
    auto t = runtime::make<FinText>(10, 20, 0, std::string("HI"));
    const auto white = [](const std::array<int32_t, 4>& p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; };
    const auto red = [](const std::array<int32_t, 4>& p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; };
    show(*t);
    const Ink bare = screenInk(white);
    ASSERT_GT(bare.count, 10);
    t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, OUTLINE, 0xFFFF0000u);
    t->set_borderSize(-1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        show(*t);
        const Ink glyphs = screenInk(white);
        const Ink ring = screenInk(red);
        EXPECT_EQ(glyphs.left, bare.left) << "the border's offset is taken back when drawn";
        EXPECT_EQ(glyphs.top, bare.top);
        EXPECT_EQ(ring.left, glyphs.left - 1);
        EXPECT_EQ(ring.right, glyphs.right + 1);
        EXPECT_EQ(ring.top, glyphs.top - 1);
        EXPECT_EQ(ring.bottom, glyphs.bottom + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(RenderModes, FinTextsModesGL, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
