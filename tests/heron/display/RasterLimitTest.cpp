// Text fields and shapes whose software raster, at the scale they are shown, would be larger than
// a bitmap can be (a 1280-pixel caption on a screen 12.8 times the game's), or far larger than the
// target they are drawn onto shows of them: each is drawn into a raster within the limit and the
// target's bound and stretched to its place, on both renderers, frame after frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <string>

#include "GLContextFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/display/_internal/RasterBound.h"
#include "runtime/ImageLimit.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::BitmapData;
using heron::display::CairoRenderer;
using heron::display::DisplayObject;
using heron::display::Graphics;
using heron::display::OpenGLRenderer;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using runtime::make;
using runtime::Ref;
using Rgb = std::array<int32_t, 3>;

namespace {

enum class Path { Software, Hardware };

class RasterLimit : public testsupport::GLContextFixture {
protected:
    void TearDown() override {
        stage = nullptr;
        GLContextFixture::TearDown();
    }

    // Draws the stage through `path`; the colour at (x, y) of the frame.
    Rgb frameAt(Path path, int32_t x, int32_t y) {
        stage->__update(false, true);
        if (path == Path::Hardware) {
            if (!gl) {
                gl = make<OpenGLRenderer>(context);
                gl->__resize(kSize, kSize);
            }
            context->present();
            gl->__render(stage.get());
            const auto p = pixel(x, y);
            return {p[0], p[1], p[2]};
        }
        auto target = make<BitmapData>(kSize, kSize, false, 0u);
        auto renderer = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
        renderer->__resize(kSize, kSize);
        renderer->__render(stage.get());
        wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
        const uint32_t c = target->getPixel32(x, y);
        return {static_cast<int32_t>((c >> 16) & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF),
                static_cast<int32_t>(c & 0xFF)};
    }

    // The most a raster drawn for the kSize x kSize frame may hold.
    static uint64_t bound() { return heron::display::_internal::rasterPixels(uint64_t{kSize} * kSize); }

    static void expectWithinTheLimit(const DisplayObject& object) {
        const auto* raster = dynamic_cast<BitmapData*>(object.__graphics->__bitmap.get());
        ASSERT_NE(raster, nullptr) << "drawn through a raster";
        const uint64_t pixels = static_cast<uint64_t>(raster->width) * static_cast<uint64_t>(raster->height);
        EXPECT_TRUE(runtime::native::image_limit::fits(static_cast<uint64_t>(raster->width),
                                                       static_cast<uint64_t>(raster->height)))
            << raster->width << " x " << raster->height;
        EXPECT_LE(pixels, bound()) << raster->width << " x " << raster->height;
        // Smaller, not cut: most of what the bound allows.
        EXPECT_GT(pixels, bound() * 9 / 10);
    }

    Ref<Stage> stage;
    Ref<OpenGLRenderer> gl;
};

bool near(const Rgb& a, const Rgb& b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
}

}  // namespace

// A raster drawn for a target holds at most sixteen times the target's pixels, and never less than
// a floor for small targets nor more than the picture limit; before the target is known, the floor.
TEST(RasterBound, ARasterIsBoundByItsTarget) {
    using heron::display::_internal::RasterFloorPixels;
    using heron::display::_internal::rasterPixels;
    using runtime::native::image_limit::MaxPixels;
    const std::pair<uint64_t, uint64_t> cases[] = {
        {0, RasterFloorPixels},
        {64 * 64, RasterFloorPixels},
        {1280 * 720, 1280 * 720 * 16},
        {16384 * 9216, MaxPixels},
        {std::numeric_limits<uint64_t>::max(), MaxPixels},
    };
    for (const auto& [target, expected] : cases) EXPECT_EQ(rasterPixels(target), expected) << target;
}

// A renderer that has not been told its target's size yet draws a shape shown at 16384 x 9216 into
// a raster of the floor's pixels, not of the picture limit's; so does the rasteriser a hardware
// renderer lends its vector graphics to, which follows the lender's target as it changes, room to
// grow into included.
TEST_F(RasterLimit, ARasterBeforeItsTargetIsKnownHoldsTheFloor) {
    using heron::display::_internal::RasterFloorPixels;
    const auto rasterOf = [](const Shape& shape) {
        const auto* raster = dynamic_cast<BitmapData*>(shape.__graphics->__bitmap.get());
        return raster ? static_cast<uint64_t>(raster->width) * static_cast<uint64_t>(raster->height) : uint64_t{0};
    };
    stage = make<Stage>();
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(0x30C080);
    shape->get_graphics().drawRect(0, 0, 1280, 720);
    shape->set_scaleX(12.8);
    shape->set_scaleY(12.8);
    stage->addChild(shape.get());
    stage->__update(false, true);

    auto target = make<BitmapData>(kSize, kSize, false, 0u);
    auto software = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    software->__render(stage.get());
    EXPECT_GT(rasterOf(*shape), RasterFloorPixels * 9 / 10);
    EXPECT_LE(rasterOf(*shape), RasterFloorPixels) << "unknown target";

    gl = make<OpenGLRenderer>(context);
    gl->__resize(0, 0);
    gl->updateGraphicsBitmap_(shape->get_graphics());
    EXPECT_LE(rasterOf(*shape), RasterFloorPixels) << "lent rasteriser, unknown target";
    gl->__resize(1280, 720);
    shape->get_graphics().__softwareDirty = true;
    gl->updateGraphicsBitmap_(shape->get_graphics());
    EXPECT_GT(rasterOf(*shape), RasterFloorPixels) << "lent rasteriser, the lender's target";
    EXPECT_LE(rasterOf(*shape), heron::display::_internal::rasterPixels(1280 * 720)) << "grown, with room to grow";
}

// The loading screen's caption at 12.8 times: 1280 x 384 would be a 16384 x 4915 raster.
TEST_F(RasterLimit, ATextFieldShownPastTheLimitIsDrawnSmallerAndStretched) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(path == Path::Hardware ? "hardware" : "software");
        stage = make<Stage>();
        auto field = make<heron::text::TextField>();
        field->set_defaultTextFormat(make<heron::text::TextFormat>(std::string("_sans"), 40, 0x000000));
        field->__textEngine->background = true;
        field->__textEngine->backgroundColor = 0x3080C0;
        field->set_width(1280);
        field->set_height(384);
        field->set_multiline(true);
        // The glyphs stay below the corner that is looked at.
        field->set_text(std::u16string(u"\n\nLoading"));
        field->set_scaleX(12.8);
        field->set_scaleY(12.8);
        stage->addChild(field.get());
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_TRUE(near(frameAt(path, 60, 60), {0x30, 0x80, 0xC0}));
            expectWithinTheLimit(*field);
        }
        // Back within the limit, the field is drawn at full size again.
        field->set_scaleX(2);
        field->set_scaleY(2);
        EXPECT_TRUE(near(frameAt(path, 60, 60), {0x30, 0x80, 0xC0}));
        const auto* raster = dynamic_cast<BitmapData*>(field->__graphics->__bitmap.get());
        ASSERT_NE(raster, nullptr);
        EXPECT_GE(raster->width, 2560);
    }
}

// A shape on the software renderer is drawn through its raster; on the hardware one it is drawn
// as triangles and has none.
TEST_F(RasterLimit, AShapeShownPastTheLimitIsDrawnSmallerAndStretched) {
    stage = make<Stage>();
    auto shape = make<Shape>();
    Graphics& graphics = shape->get_graphics();
    graphics.beginFill(0x30C080);
    graphics.drawRect(0, 0, 1280, 720);
    graphics.beginFill(0xC03080);
    graphics.drawRect(1200, 700, 80, 20);
    shape->set_scaleX(12.8);
    shape->set_scaleY(12.8);
    stage->addChild(shape.get());
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(near(frameAt(Path::Software, 30, 30), {0x30, 0xC0, 0x80}));
        expectWithinTheLimit(*shape);
    }
    // The far corner, drawn smaller, still lands where it belongs.
    shape->set_x(-1200 * 12.8);
    shape->set_y(-700 * 12.8);
    EXPECT_TRUE(near(frameAt(Path::Software, 30, 30), {0xC0, 0x30, 0x80}));
    expectWithinTheLimit(*shape);
    EXPECT_TRUE(near(frameAt(Path::Hardware, 30, 30), {0xC0, 0x30, 0x80}));
}

// A cached object shown far larger than its target is drawn live, its pieces through rasters the
// target bounds, rather than into a cache bitmap of its whole size.
TEST_F(RasterLimit, ACachedObjectShownFarPastItsTargetIsDrawnLive) {
    for (const Path path : {Path::Software, Path::Hardware}) {
        SCOPED_TRACE(path == Path::Hardware ? "hardware" : "software");
        stage = make<Stage>();
        auto sprite = make<Sprite>();
        Graphics& graphics = sprite->get_graphics();
        graphics.beginFill(0x30C080);
        graphics.drawRect(0, 0, 100, 100);
        sprite->__cacheAsBitmap = true;
        stage->addChild(sprite.get());
        EXPECT_TRUE(near(frameAt(path, 30, 30), {0x30, 0xC0, 0x80}));
        EXPECT_TRUE(sprite->__cacheBitmapData) << "cached at its own size";
        // 4,000 pixels a side: within the picture limit, a quarter of a gigabyte past the target's.
        sprite->set_scaleX(40);
        sprite->set_scaleY(40);
        ASSERT_GT(uint64_t{4000} * 4000, bound());
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_TRUE(near(frameAt(path, 30, 30), {0x30, 0xC0, 0x80}));
            EXPECT_FALSE(sprite->__cacheBitmapData);
        }
    }
}
