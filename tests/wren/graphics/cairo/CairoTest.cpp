#include <gtest/gtest.h>

#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/graphics/cairo/CairoImageSurface.h"

using runtime::make;
using runtime::Ref;
using wren::graphics::Image;
using namespace wren::graphics::cairo;

// Draws through the real native cairo entries, bound into the entry-point table's slots.
class CairoTest : public ::testing::Test {
protected:
    using NativeCFFI = wren::_internal::backend::native::NativeCFFI;
    void SetUp() override {
        for (const auto& slot : NativeCFFI::slots_()) {
            if (std::string_view(slot.name).rfind("wren_cairo_", 0) != 0) continue;
            const auto* entry = runtime::native::findEntry(slot.name);
            ASSERT_NE(entry, nullptr) << slot.name;
            saved.emplace_back(slot.name, NativeCFFI::getSlot_(slot.name));
            NativeCFFI::setSlot_(slot.name, entry->function);
        }
    }
    void TearDown() override {
        for (const auto& [name, fn] : saved) NativeCFFI::setSlot_(name, fn);
    }

    static const uint8_t* pixel(const Image& image, int32_t x, int32_t y) {
        return image.buffer->data->bytes() + static_cast<size_t>(y) * image.buffer->get_stride() + static_cast<size_t>(x) * 4;
    }
    static bool isRed(const Image& image, int32_t x, int32_t y) {
        const uint8_t* p = pixel(image, x, y);  // B, G, R, A in memory
        return p[0] == 0 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
    }
    static bool isClear(const Image& image, int32_t x, int32_t y) {
        const uint8_t* p = pixel(image, x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
    }

    std::vector<std::pair<const char*, runtime::native::AnyFunction>> saved;
};

TEST_F(CairoTest, ImageSurfaceDrawsIntoTheImagesBytes) {
    auto image = make<Image>(nullptr, 0, 0, 4, 3);
    auto surface = CairoImageSurface::fromImage(image);
    EXPECT_EQ(CairoImageSurface::get_width(surface), 4);
    EXPECT_EQ(CairoImageSurface::get_height(surface), 3);

    auto cr = make<Cairo>(surface);
    ASSERT_FALSE(cr->handle.isNull());
    EXPECT_EQ(cr->get_target(), surface);
    cr->setSourceRGB(1, 0, 0);
    cr->rectangle(0, 0, 2, 1);
    cr->fill();
    CairoSurface::flush(surface);
    EXPECT_TRUE(isRed(*image, 0, 0));
    EXPECT_TRUE(isRed(*image, 1, 0));
    EXPECT_TRUE(isClear(*image, 2, 0));
    EXPECT_TRUE(isClear(*image, 0, 1));
}

TEST_F(CairoTest, ContextWithoutSurfaceAndRecreate) {
    Cairo empty;
    EXPECT_TRUE(empty.handle.isNull());
    auto image = make<Image>(nullptr, 0, 0, 2, 2);
    auto surface = CairoImageSurface::fromImage(image);
    empty.recreate(surface);
    EXPECT_FALSE(empty.handle.isNull());
    empty.setSourceRGB(1, 0, 0);
    empty.paint();
    CairoSurface::flush(surface);
    EXPECT_TRUE(isRed(*image, 1, 1));
}

TEST_F(CairoTest, SettersReturnWhatTheyWereGiven) {
    auto image = make<Image>(nullptr, 0, 0, 2, 2);
    Cairo cr(CairoImageSurface::fromImage(image));
    EXPECT_EQ(cr.set_lineWidth(1.5), 1.5);
    EXPECT_EQ(cr.set_miterLimit(4.25), 4.25);
    EXPECT_EQ(cr.setOperator(12), 12);
    EXPECT_EQ(cr.set_fillRule(1), 1);
    EXPECT_EQ(cr.set_lineCap(2), 2);
    EXPECT_EQ(cr.set_lineJoin(1), 1);
    EXPECT_EQ(cr.set_antialias(1), 1);
    EXPECT_EQ(cr.get_antialias(), 1);
    const wren::math::Matrix3 m(2, 0, 0, 2, 10, 20);
    EXPECT_EQ(&cr.set_matrix(m), &m);

    auto pattern = CairoPattern::createRGBA(0, 0, 1, 0.5);
    EXPECT_EQ(CairoPattern::set_extend(pattern, 1), 1);
    EXPECT_EQ(CairoPattern::get_extend(pattern), 1);
    EXPECT_EQ(CairoPattern::set_filter(pattern, 3), 3);
    EXPECT_EQ(&cr.set_source(pattern), &pattern);

    auto options = CairoFontOptions::_new();
    EXPECT_FALSE(options.handle.isNull());
    EXPECT_EQ(CairoFontOptions::set_antialias(options, 5), 5);
    EXPECT_EQ(CairoFontOptions::set_hintStyle(options, 2), 2);
    EXPECT_EQ(CairoFontOptions::set_hintMetrics(options, 1), 1);
    cr.set_fontOptions(options);
}

TEST_F(CairoTest, MatrixPathsAndHitTests) {
    auto image = make<Image>(nullptr, 0, 0, 32, 32);
    auto surface = CairoImageSurface::fromImage(image);
    Cairo cr(surface);
    cr.set_matrix(wren::math::Matrix3(2, 0, 0, 2, 10, 20));
    cr.setSourceRGB(1, 0, 0);
    cr.rectangle(0, 0, 1, 1);
    EXPECT_TRUE(cr.inFill(0.5, 0.5));
    EXPECT_FALSE(cr.inFill(1.5, 0.5));
    cr.fill();
    CairoSurface::flush(surface);
    EXPECT_TRUE(isRed(*image, 10, 20));
    EXPECT_TRUE(isRed(*image, 11, 21));
    EXPECT_TRUE(isClear(*image, 12, 22));

    cr.identityMatrix();
    EXPECT_FALSE(cr.get_hasCurrentPoint());
    cr.moveTo(3, 4);
    EXPECT_TRUE(cr.get_hasCurrentPoint());
    auto p = cr.get_currentPoint();
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, 4);
    cr.set_lineWidth(2);
    cr.lineTo(13, 4);
    EXPECT_TRUE(cr.inStroke(8, 4.5));
    EXPECT_FALSE(cr.inStroke(8, 7));
    cr.newPath();
    EXPECT_FALSE(cr.get_hasCurrentPoint());
}

TEST_F(CairoTest, PatternsPaintFromSurfacesAndGradients) {
    auto source = make<Image>(nullptr, 0, 0, 2, 2);
    auto sourceSurface = CairoImageSurface::fromImage(source);
    Cairo paintSource(sourceSurface);
    paintSource.setSourceRGB(1, 0, 0);
    paintSource.paint();
    CairoSurface::flush(sourceSurface);

    auto image = make<Image>(nullptr, 0, 0, 4, 4);
    auto surface = CairoImageSurface::fromImage(image);
    Cairo cr(surface);
    cr.setSourceSurface(sourceSurface, 2, 2);
    cr.paint();
    CairoSurface::flush(surface);
    EXPECT_TRUE(isRed(*image, 3, 3));
    EXPECT_TRUE(isClear(*image, 1, 1));

    auto pattern = CairoPattern::createForSurface(sourceSurface);
    const auto identity = CairoPattern::get_matrix(pattern);
    EXPECT_EQ(identity.get_a(), 1);
    EXPECT_EQ(identity.get_tx(), 0);
    auto gradient = CairoPattern::createLinear(0, 0, 4, 0);
    CairoPattern::addColorStopRGBA(gradient, 0, 0, 0, 1, 1);
    CairoPattern::addColorStopRGBA(gradient, 1, 0, 0, 1, 1);
    cr.set_source(gradient);
    cr.rectangle(0, 0, 1, 1);
    cr.fill();
    CairoSurface::flush(surface);
    EXPECT_EQ(pixel(*image, 0, 0)[0], 0xFF);  // blue
    EXPECT_FALSE(CairoPattern::createRadial(0, 0, 1, 0, 0, 2).isNull());
    EXPECT_FALSE(CairoPattern::createRGB(0, 1, 0).isNull());
}

TEST_F(CairoTest, RecordsCrossAsMatrices) {
    // transform and a pattern's matrix hand the native side a record it reads by field name.
    auto image = make<Image>(nullptr, 0, 0, 16, 16);
    auto surface = CairoImageSurface::fromImage(image);
    Cairo cr(surface);
    const wren::math::Matrix3 shift(1, 0, 0, 1, 4, 5);
    cr.transform(shift);
    cr.transform(shift);
    cr.setSourceRGB(1, 0, 0);
    cr.rectangle(0, 0, 1, 1);
    cr.fill();
    CairoSurface::flush(surface);
    EXPECT_TRUE(isRed(*image, 8, 10));
    EXPECT_TRUE(isClear(*image, 4, 5));

    auto pattern = CairoPattern::createRGB(0, 0, 1);
    const wren::math::Matrix3 m(2, 0, 0, 2, 5, 6);
    const auto returned = CairoPattern::set_matrix(pattern, m);
    EXPECT_EQ(returned.array(), m.array());
    const auto back = CairoPattern::get_matrix(pattern);
    EXPECT_EQ(back.get_a(), 2);
    EXPECT_EQ(back.get_d(), 2);
    EXPECT_EQ(back.get_tx(), 5);
    EXPECT_EQ(back.get_ty(), 6);
}

TEST(CairoGlyphTest, FieldsByName) {
    CairoGlyph glyph(7);
    EXPECT_EQ(glyph.index, 7);
    EXPECT_EQ(glyph.x, 0);
    EXPECT_EQ(glyph.y, 0);
    const runtime::Value g(runtime::make<CairoGlyph>(7));
    g.setField("x", 2.5);
    EXPECT_EQ(g.field("x").toFloat(), 2.5);
    EXPECT_EQ(g.field("index").toInt32(), 7);
    EXPECT_THROW(g.setField("width", 1), runtime::Exception);
    auto made = runtime::ClassInfo::forName("wren.graphics.cairo.CairoGlyph")->create(std::vector<runtime::Value>{3, 1.5});
    EXPECT_EQ(runtime::cast<CairoGlyph>(made)->x, 1.5);
}

TEST_F(CairoTest, ContextKeepsItsImagesPixelsAlive) {
    // Under ASan, drawing into pixels freed with their image would be reported here.
    Ref<Cairo> cr;
    {
        auto image = make<Image>(nullptr, 0, 0, 8, 8);
        cr = make<Cairo>(CairoImageSurface::fromImage(image));
    }
    cr->setSourceRGB(0, 1, 0);
    cr->paint();
    CairoSurface::flush(cr->get_target());
}
