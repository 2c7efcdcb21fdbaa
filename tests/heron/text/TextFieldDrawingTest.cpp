#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TextFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CairoTextField.h"
#include "heron/display/_internal/Context3DTextField.h"
#include "heron/text/TextField.h"
#include "wren/graphics/Image.h"

using heron::display::BitmapData;
using heron::display::_internal::CairoTextField;
using heron::display::_internal::CairoTextFieldRenderer;
using heron::display::_internal::Context3DTextField;
using heron::display::_internal::Context3DTextFieldRenderer;
using heron::text::TextField;
using runtime::Ref;

// Real glyphs: drawing needs the font's own glyph indices.
struct TextDrawingTest : testsupport::TextFixture {
    void SetUp() override {
        TextFixture::SetUp();
        heron::text::_internal::TextLayout::shapeOverride_ = nullptr;
    }

    static BitmapData& bitmapOf(TextField& f) { return *f.__graphics->__bitmap; }

    // Pixels whose alpha is set inside [x0, x1) x [y0, y1).
    static int ink(BitmapData& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < std::min(y1, b.height); ++y) {
            for (int x = x0; x < std::min(x1, b.width); ++x) count += (b.getPixel32(x, y) >> 24) != 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TextDrawingTest, RedrawsOnlyWhenTheTextChanged) {
    auto f = field(120);
    f->set_text(std::u16string(u"Hello"));
    CairoTextFieldRenderer renderer;
    CairoTextField::render(*f, renderer, nullptr);
    ASSERT_TRUE(f->__graphics->__bitmap);
    BitmapData& bitmap = bitmapOf(*f);
    EXPECT_GT(ink(bitmap, 0, 0, bitmap.width, bitmap.height), 20);
    EXPECT_FALSE(f->__dirty);

    const int32_t version = bitmap.image->version;
    shapings = 0;
    CairoTextField::render(*f, renderer, nullptr);
    EXPECT_EQ(bitmap.image->version, version) << "nothing new to upload";
    EXPECT_EQ(f->__graphics->__bitmap.get(), &bitmap);

    const Ref<runtime::Object> held = f->__graphics->__bitmap;
    f->set_text(std::u16string(u"Hello!"));
    CairoTextField::render(*f, renderer, nullptr);
    EXPECT_TRUE(f->__graphics->__bitmap != held || bitmap.image->version > version)
        << "redrawn, into a larger bitmap when the old one is outgrown";
}

TEST_F(TextDrawingTest, BoxSelectionCaretAndUnderline) {
    auto f = field(120);
    f->__textEngine->background = true;
    f->__textEngine->backgroundColor = 0x00FF00;
    f->__textEngine->border = true;
    f->__textEngine->borderColor = 0xFF0000;
    f->set_text(std::u16string(u"Hello world"));
    CairoTextFieldRenderer renderer;
    CairoTextField::render(*f, renderer, nullptr);
    BitmapData& bitmap = bitmapOf(*f);
    EXPECT_EQ(bitmap.getPixel32(0, 50) & 0xFFFFFF, 0xFF0000u) << "border";
    EXPECT_EQ(bitmap.getPixel32(60, 80) & 0xFFFFFF, 0x00FF00u) << "background";

    // A selection of "Hello" is a black box behind white glyphs.
    f->setSelection(0, 5);
    f->markRedraw_();
    CairoTextField::render(*f, renderer, nullptr);
    auto first = f->getCharBoundaries(1);
    ASSERT_TRUE(first);
    int black = 0, white = 0;
    for (int x = 3; x < 40; ++x) {
        for (int y = 3; y < 20; ++y) {
            const uint32_t p = bitmap.getPixel32(x, y) & 0xFFFFFF;
            black += p == 0 ? 1 : 0;
            white += p == 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(black, 100);
    EXPECT_GT(white, 5);

    // An underline runs under the whole group.
    auto underlined = field(120);
    auto format = runtime::make<heron::text::TextFormat>();
    format->underline = true;
    underlined->set_text(std::u16string(u"___ ___"));
    underlined->setTextFormat(format);
    underlined->set_text(std::u16string(u"iiii"));
    underlined->setTextFormat(format);
    CairoTextField::render(*underlined, renderer, nullptr);
    BitmapData& u = bitmapOf(*underlined);
    int lineRows = 0;
    for (int y = 0; y < u.height; ++y) lineRows += ink(u, 2, y, 20, y + 1) >= 17 ? 1 : 0;
    EXPECT_GE(lineRows, 1);
}

TEST_F(TextDrawingTest, BothPathsDrawTheSamePixels) {
    // The hardware path rasterises through the software routine at its own pixel ratio; at the
    // same ratio the bitmap it uploads must match the software one exactly (tolerance 0).
    auto soft = field(120);
    auto hard = field(120);
    for (auto* f : {soft.get(), hard.get()}) {
        f->set_text(std::u16string(u"Quobbler"));
        f->setSelection(2, 5);
    }
    CairoTextFieldRenderer software;
    CairoTextField::render(*soft, software, nullptr);
    CairoTextFieldRenderer kept;
    kept.__pixelRatio = 3;  // overwritten by the hardware renderer's ratio
    Context3DTextFieldRenderer hardware;
    hardware.__softwareRenderer = &kept;
    hard->__graphics->__hardwareDirty = true;
    Context3DTextField::render(*hard, hardware);
    EXPECT_EQ(kept.__pixelRatio, 1);
    EXPECT_FALSE(hard->__graphics->__hardwareDirty);
    BitmapData& a = bitmapOf(*soft);
    BitmapData& b = bitmapOf(*hard);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) differing += a.getPixel32(x, y) != b.getPixel32(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(TextDrawingTest, EmptyInputFieldShowsItsCaret) {
    auto f = field(120);
    f->__textEngine->background = true;
    f->__textEngine->backgroundColor = 0xFFFFFF;
    f->set_type(1);
    f->__caretIndex = 0;
    f->__selectionIndex = 0;
    f->__showCursor = true;
    f->markRedraw_();
    CairoTextFieldRenderer renderer;
    CairoTextField::render(*f, renderer, nullptr);
    BitmapData& bitmap = bitmapOf(*f);
    int caret = 0;
    for (int y = 3; y < 18; ++y) caret += (bitmap.getPixel32(2, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(caret, 10);
}
