// The software renderer's own drawing around the per-object routines: the stage's background
// before a frame, an object's opaque background, and the blend mode a new context starts with.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::Bitmap;
using heron::display::BitmapData;
using heron::display::CairoRenderer;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using runtime::make;
using runtime::Ref;

namespace {

constexpr int32_t kSide = 40;

// A stage drawn by a software renderer into a 40 x 40 target of bitmap data.
struct SoftwareFrame {
    explicit SoftwareFrame(bool transparentTarget = false, uint32_t fill = 0xFFFFFFFF)
        : target(make<BitmapData>(kSide, kSide, transparentTarget, fill)),
          renderer(make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()))) {}

    void render() {
        stage->__update(false, true);
        renderer->__render(stage.get());
        flush();
    }
    void flush() { wren::graphics::cairo::CairoSurface::flush(*target->getSurface()); }
    uint32_t at(int32_t x, int32_t y) { return target->getPixel32(x, y); }

    Ref<Stage> stage = make<Stage>();
    Ref<BitmapData> target;
    Ref<CairoRenderer> renderer;
};

}  // namespace

TEST(CairoRendererBackground, AnOpaqueBackgroundWithoutGraphicsIsFilledOpaque) {
    // The sprite has no graphics of its own: its size comes from a fully transparent child.
    SoftwareFrame frame;
    auto sprite = make<Sprite>();
    sprite->addChild(make<Bitmap>(make<BitmapData>(10, 5, true, 0u)).get());
    sprite->opaqueBackground = static_cast<int32_t>(0x7FFF8000u);  // the top byte is ignored
    sprite->set_x(10);
    sprite->set_y(20);
    sprite->set_alpha(0.5);  // the background stays opaque
    frame.stage->addChild(sprite.get());
    frame.render();

    struct Case {
        int32_t x, y;
        uint32_t argb;
    };
    const Case cases[] = {
        {10, 20, 0xFFFF8000}, {19, 24, 0xFFFF8000}, {15, 22, 0xFFFF8000},  // inside the 10 x 5 box
        {9, 22, 0xFFFFFFFF},  {20, 22, 0xFFFFFFFF}, {15, 19, 0xFFFFFFFF},  // just outside it
        {15, 25, 0xFFFFFFFF}, {0, 0, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(frame.at(c.x, c.y), c.argb);
    }
}

TEST(CairoRendererBackground, TheBackgroundIsUnderTheGraphicsAndNeedsASize) {
    SoftwareFrame frame;
    auto shape = make<Shape>();
    auto& g = shape->get_graphics();
    g.beginFill(0x0000FF);
    g.drawRect(0, 0, 4, 4);
    g.endFill();
    g.beginFill(0x0000FF, 0);  // invisible, but it widens the shape to 8 x 8
    g.drawRect(0, 0, 8, 8);
    g.endFill();
    shape->opaqueBackground = 0x00FF00;
    shape->set_x(2);
    shape->set_y(2);
    frame.stage->addChild(shape.get());

    // A background on an object with nothing in it has no size, so nothing is filled.
    auto empty = make<Sprite>();
    empty->opaqueBackground = 0xFF0000;
    frame.stage->addChild(empty.get());
    frame.render();

    EXPECT_EQ(frame.at(3, 3), 0xFF0000FFu);    // the fill, over the background
    EXPECT_EQ(frame.at(8, 8), 0xFF00FF00u);    // the background where the graphics are clear
    EXPECT_EQ(frame.at(10, 10), 0xFFFFFFFFu);  // outside the 8 x 8 box
    EXPECT_EQ(frame.at(0, 0), 0xFFFFFFFFu);    // the empty sprite drew nothing
}

TEST(CairoRendererClear, TheTargetTakesTheStageColourOrBecomesTransparent) {
    struct Case {
        const char* name;
        bool withStage;
        std::optional<int32_t> color;
        bool transparentStage;
        uint32_t argb;
    };
    const Case cases[] = {
        {"stage colour", true, 0x336699, false, 0xFF336699},
        {"initial stage colour", true, std::nullopt, false, 0xFFFFFFFF},
        {"transparent stage", true, 0x336699, true, 0x00000000},
        {"no stage", false, 0x336699, false, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareFrame frame(true, 0xFFC02020);
        if (c.color) frame.stage->set_color(c.color);
        frame.stage->__transparent = c.transparentStage;
        if (c.withStage) frame.renderer->__stage = frame.stage.get();
        // What an earlier frame may leave in force: a clip, a matrix and another operator.
        auto clip = make<heron::geom::Rectangle>(0, 0, 5, 5);
        frame.renderer->__pushMaskRect(*clip, heron::geom::Matrix(2, 0, 0, 2, 7, 7));
        frame.renderer->__setBlendMode(9);
        frame.renderer->__clear();
        frame.renderer->__popMaskRect();
        frame.flush();
        EXPECT_TRUE(frame.renderer->__cleared);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{kSide - 1, kSide - 1}})
            EXPECT_EQ(frame.at(x, y), c.argb) << "(" << x << ", " << y << ")";
    }
}

TEST(CairoRendererBlend, ANewContextIsToldTheBlendModeAgain) {
    // A white square multiplied onto grey leaves the grey; drawn with the normal operator it
    // would show white.
    SoftwareFrame frame(false, 0xFF808080);
    auto shape = make<Shape>();
    auto& g = shape->get_graphics();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 10, 10);
    g.endFill();
    shape->__blendMode = 9;  // multiply
    frame.stage->addChild(shape.get());
    frame.render();
    EXPECT_EQ(frame.at(5, 5), 0xFF808080u);

    // The window gives the renderer a fresh context over the same pixels between frames.
    frame.target->fillRect(frame.target->rect.get(), 0xFF808080);
    frame.renderer->cairo->recreate(*frame.target->getSurface());
    frame.render();
    EXPECT_EQ(frame.at(5, 5), 0xFF808080u);
}
