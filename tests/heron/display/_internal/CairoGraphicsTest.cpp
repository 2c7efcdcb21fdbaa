// The software rasteriser: exact hit tests, the fill/stroke playback, gradients, quad and triangle
// batches, and the cache bitmap's sizing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../../support/SoftwareScene.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/_internal/CairoGraphics.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::_Vector::FloatVector;
using heron::_Vector::IntVector;
using heron::display::BitmapData;
using heron::display::CairoRenderer;
using heron::display::Graphics;
using heron::display::Shape;
using heron::display::_internal::CairoGraphics;
using runtime::make;
using runtime::Ref;

namespace {

// The shared state a pass leaves behind is put back, so no test sees another's patterns.
class CairoGraphicsTest : public ::testing::Test {
protected:
    void TearDown() override {
        CairoGraphics::fillPattern = {};
        CairoGraphics::strokePattern = {};
        CairoGraphics::fillPatternMatrix = nullptr;
        CairoGraphics::bitmapFill = nullptr;
        CairoGraphics::bounds = nullptr;
        CairoGraphics::cairo = nullptr;
        CairoGraphics::hitTesting = false;
        CairoGraphics::hasFill = false;
        CairoGraphics::hasStroke = false;
    }

    // A shape placed at the origin whose graphics the test records into; rendered by `paint`.
    Ref<Shape> shape = make<Shape>();
    Graphics& g = shape->get_graphics();

    // Renders the shape's graphics into its cache bitmap at scale 1 and returns that bitmap.
    BitmapData& paint() {
        shape->__renderable = true;
        shape->__updateTransforms(nullptr);
        auto renderer = make<CairoRenderer>(nullptr);
        CairoGraphics::render(g, *renderer);
        return *g.__bitmap;
    }
    // ARGB of the cache pixel that shows graphics point (x, y).
    uint32_t at(double x, double y) {
        auto& bitmap = *g.__bitmap;
        return bitmap.getPixel32(static_cast<int32_t>(x - g.__bounds->x), static_cast<int32_t>(y - g.__bounds->y));
    }
};

Ref<FloatVector> floats(std::vector<double> values) {
    auto v = make<FloatVector>();
    for (double x : values) v->push(x);
    return v;
}

Ref<IntVector> ints(std::vector<int32_t> values) { return make<IntVector>(0, false, std::move(values)); }

}  // namespace

TEST_F(CairoGraphicsTest, HitTestFollowsTheWindingRuleAndFindsStrokes) {
    struct Case {
        const char* name;
        void (*record)(Graphics&);
        double x, y;
        bool hit;
    };
    const auto nested = [](Graphics& g) {
        g.beginFill(0xFF0000);
        g.drawRect(0, 0, 40, 40);
        g.drawRect(10, 10, 20, 20);
        g.endFill();
    };
    const auto nestedNonZero = [](Graphics& g) {
        g.beginFill(0xFF0000);
        g.__commands->windingNonZero();
        g.drawRect(0, 0, 40, 40);
        g.drawRect(10, 10, 20, 20);
        g.endFill();
    };
    const auto line = [](Graphics& g) {
        g.lineStyle(4, 0);
        g.moveTo(0, 20);
        g.lineTo(40, 20);
    };
    // A closed outline, ended by a second line style: the first outline is stroked (and tested)
    // when the style changes, then its path is dropped.
    const auto closedOutline = [](Graphics& g) {
        g.lineStyle(2, 0);
        g.moveTo(0, 0);
        g.lineTo(40, 0);
        g.lineTo(40, 40);
        g.lineTo(0, 0);
        g.lineStyle(2, 0xFF);
        g.moveTo(100, 100);
    };
    const auto quadsOnly = [](Graphics& g) {
        g.beginFill(0xFF);
        g.drawQuads(floats({0, 0, 40, 40}));
        g.endFill();
    };
    const Case cases[] = {
        {"even-odd outer ring", nested, 5, 5, true},
        {"even-odd hole", nested, 20, 20, false},
        {"non-zero fills the hole", nestedNonZero, 20, 20, true},
        {"on the line", line, 20, 21, true},
        {"beside the line", line, 20, 30, false},
        {"closed outline edge", closedOutline, 20, 1, true},
        {"inside a stroke-only outline", closedOutline, 30, 10, false},
        {"quads never hit", quadsOnly, 20, 20, false},
        {"right edge is outside", nested, 40, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<Shape>();
        c.record(s->get_graphics());
        EXPECT_EQ(CairoGraphics::hitTest(s->get_graphics(), c.x, c.y), c.hit);
        EXPECT_EQ(CairoGraphics::graphics, nullptr);
    }
}

TEST_F(CairoGraphicsTest, FirstHitTestMakesAContextOverAtLeastOnePixel) {
    g.beginFill(0);
    g.drawRect(0, 0, 0.5, 0.5);
    EXPECT_TRUE(CairoGraphics::hitTest(g, 0.25, 0.25));
    ASSERT_TRUE(g.__cairo);
    EXPECT_FALSE(g.__bitmap);
    EXPECT_TRUE(CairoGraphics::hitTesting);
}

TEST_F(CairoGraphicsTest, FillsAreUnderTheirStrokesAndPenStartsCarryOver) {
    // The line is recorded after the line style only; the move before it is carried into the stroke.
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 30, 30);
    g.moveTo(5, 40);
    g.lineStyle(2, 0x0000FF);
    g.lineTo(25, 40);
    g.endFill();
    paint();
    EXPECT_EQ(at(15, 15), 0xFFFF0000u);
    EXPECT_EQ(at(15, 40), 0xFF0000FFu);
    EXPECT_EQ(at(7, 40), 0xFF0000FFu);
    EXPECT_EQ(at(2, 40) >> 24, 0u);
}

TEST_F(CairoGraphicsTest, FaintFillIsOffAndNullThicknessEndsTheStroke) {
    g.beginFill(0xFF0000, 0.004);
    g.drawRect(0, 0, 20, 20);
    g.lineStyle(std::nullopt);
    g.lineTo(20, 20);
    g.beginFill(0x00FF00);
    g.drawRect(30, 0, 10, 10);
    g.endFill();
    paint();
    EXPECT_EQ(at(10, 10) >> 24, 0u);
    EXPECT_EQ(at(35, 5), 0xFF00FF00u);
}

TEST_F(CairoGraphicsTest, LinearAndRadialGradientsSpanTheirBoxes) {
    testsupport::SoftwareScene::gradientFill(g, 0, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, 0, 0, 100, 10);
    g.drawRect(0, 0, 100, 10);
    testsupport::SoftwareScene::gradientFill(g, 1, {0xFFFFFF, 0x000000}, {1, 1}, {0, 255}, 0, 20, 40, 40);
    g.drawRect(0, 20, 40, 40);
    g.endFill();
    paint();
    const uint32_t left = at(2, 5), middle = at(50, 5), right = at(97, 5);
    EXPECT_GT((left >> 16) & 0xFF, 240u);
    EXPECT_LT(left & 0xFF, 15u);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 128, 4);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 128, 4);
    EXPECT_GT(right & 0xFF, 240u);
    // Radial: white at the centre, black at the box's edge (radius half the box).
    EXPECT_GT(at(20, 40) & 0xFF, 245u);
    EXPECT_LT(at(20, 21) & 0xFF, 20u);
}

TEST_F(CairoGraphicsTest, GradientPatternFromTheBareConstants) {
    // With no matrix: a linear gradient from -819.2 to 819.2 around the bounds' origin, and a
    // radial one of radius 819.2; ratios outside 0..255 clamp.
    g.beginFill(0);
    g.drawRect(10, 20, 5, 5);
    CairoGraphics::graphics = &g;
    CairoGraphics::bounds = g.__bounds;
    auto colors = std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{0xFF0000, 0x0000FF});
    auto alphas = std::make_shared<const std::vector<double>>(std::vector<double>{1, 1});
    auto ratios = std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{-5, 300});
    auto linear = CairoGraphics::createGradientPattern(runtime::Value(0), colors, alphas, ratios, runtime::Value(),
                                                       runtime::Value(), runtime::Value(), 0);
    const auto m = CairoGraphics::Pattern::get_matrix(linear);
    EXPECT_FLOAT_EQ(m.get_tx(), 10);
    EXPECT_FLOAT_EQ(m.get_ty(), 20);
    CairoGraphics::graphics = nullptr;
    // Painted across a 1640-unit strip centred on user x = 0, the gradient runs red to blue with
    // its middle there: the stops sit at the bounds' origin in pattern space, which is user space
    // moved by that origin.
    auto target = make<BitmapData>(1640, 1, true, 0u);
    auto cairo = make<wren::graphics::cairo::Cairo>(*target->getSurface());
    cairo->translate(820, 0);
    cairo->set_source(linear);
    cairo->paint();
    wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
    EXPECT_GT((target->getPixel32(0, 0) >> 16) & 0xFF, 250u);
    EXPECT_NEAR(static_cast<int>(target->getPixel32(820, 0) & 0xFF), 128, 2);
    EXPECT_GT(target->getPixel32(1630, 0) & 0xFF, 250u);
}

TEST_F(CairoGraphicsTest, AStaleBitmapMatrixDoesNotMoveALaterGradient) {
    // A bitmap fill leaves its matrix behind; the next graphics' first fill is a gradient.
    auto other = make<Shape>();
    Graphics& first = other->get_graphics();
    first.__commands->beginBitmapFill(runtime::Value(testsupport::SoftwareScene::sheet()),
                                      runtime::Value(make<heron::geom::Matrix>(4, 0, 0, 4, 0, 0)), true, false);
    first.drawRect(0, 0, 10, 10);
    other->__renderable = true;
    other->__updateTransforms(nullptr);
    auto renderer = make<CairoRenderer>(nullptr);
    CairoGraphics::render(first, *renderer);

    testsupport::SoftwareScene::gradientFill(g, 0, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, 0, 0, 100, 10);
    g.drawRect(0, 0, 100, 10);
    paint();
    EXPECT_GT((at(2, 5) >> 16) & 0xFF, 240u);
    EXPECT_GT(at(97, 5) & 0xFF, 240u);
}

TEST_F(CairoGraphicsTest, QuadsClipEachRectangleAndACountOfZeroEndsThePass) {
    g.__commands->beginBitmapFill(runtime::Value(testsupport::SoftwareScene::sheet()), runtime::Value(), true, false);
    g.drawQuads(floats({0, 0, 8, 8, 16, 0, 8, 8}), nullptr, floats({0, 0, 20, 0}));
    g.endFill();
    paint();
    EXPECT_EQ(at(4, 4), 0xFFE04040u);
    EXPECT_EQ(at(24, 4), 0xFF4060E0u);
    EXPECT_EQ(at(14, 4) >> 24, 0u);  // between the quads: clipped, and the repeat is off meanwhile

    // A quad list shorter than one rectangle ends the whole pass: the rectangle before it is not filled.
    auto s = make<Shape>();
    Graphics& h = s->get_graphics();
    h.beginFill(0xFF0000);
    h.drawRect(0, 0, 10, 10);
    h.__commands->drawQuads(floats({0, 0, 8}), nullptr, nullptr);
    h.drawRect(20, 0, 10, 10);
    h.endFill();
    s->__renderable = true;
    s->__updateTransforms(nullptr);
    auto renderer = make<CairoRenderer>(nullptr);
    CairoGraphics::render(h, *renderer);
    auto& bitmap = *h.__bitmap;
    EXPECT_EQ(bitmap.getPixel32(5, 5) >> 24, 0u);
    EXPECT_EQ(bitmap.getPixel32(25, 5) >> 24, 0u);
}

TEST_F(CairoGraphicsTest, ColourTrianglesCullAndUVDataStopsThePass) {
    g.beginFill(0x00FF00);
    // Two triangles, one of each winding; culling 2 drops the one with s >= 0.
    g.drawTriangles(floats({0, 0, 20, 0, 0, 20, 30, 0, 30, 20, 50, 0}), ints({0, 1, 2, 3, 4, 5}), nullptr, 2);
    g.endFill();
    paint();
    EXPECT_EQ(at(4, 4) >> 24, 0u);
    EXPECT_EQ(at(34, 4), 0xFF00FF00u);

    auto s = make<Shape>();
    Graphics& h = s->get_graphics();
    h.beginFill(0xFF0000);
    h.drawRect(0, 0, 10, 10);
    h.drawTriangles(floats({0, 0, 10, 0, 0, 10}), nullptr, floats({0, 0, 1, 0, 0, 1}));
    h.endFill();
    s->__renderable = true;
    s->__updateTransforms(nullptr);
    auto renderer = make<CairoRenderer>(nullptr);
    CairoGraphics::render(h, *renderer);
    // The pass ends at the triangles but still fills the path built before them.
    EXPECT_EQ(h.__bitmap->getPixel32(5, 8), 0xFFFF0000u);
}

TEST_F(CairoGraphicsTest, BitmapTrianglesMapTheirUVsOntoTheBitmap) {
    g.__commands->beginBitmapFill(runtime::Value(testsupport::SoftwareScene::sheet()), runtime::Value(), false, false);
    // A 64 x 16 rectangle showing the whole 32 x 8 sheet: each square becomes 16 x 16.
    g.drawTriangles(floats({0, 0, 64, 0, 0, 16, 64, 16}), ints({0, 1, 2, 1, 3, 2}), floats({0, 0, 1, 0, 0, 1, 1, 1}));
    g.endFill();
    paint();
    EXPECT_EQ(at(8, 8), 0xFFE04040u);
    EXPECT_EQ(at(40, 8), 0xFF4060E0u);
    EXPECT_EQ(at(56, 8), 0xFFE0C020u);
}

TEST_F(CairoGraphicsTest, CacheGrowsByAQuarterOnlyWhenTooSmall) {
    g.beginFill(0);
    g.drawRect(0, 0, 10, 10);
    paint();
    // Held, so that a grown cache cannot be made in its place in memory.
    const runtime::Ref<BitmapData> first(g.__bitmap.get());
    ASSERT_TRUE(first);
    const int32_t w = first->width, h = first->height;

    // Unchanged: nothing redrawn, same cache.
    paint();
    EXPECT_EQ(g.__bitmap.get(), first.get());

    // Grown: 25 % spare in both directions on top of the needed size.
    g.drawRect(0, 0, 30, 20);
    paint();
    auto* grown = g.__bitmap.get();
    EXPECT_NE(grown, first.get());
    EXPECT_EQ(grown->width, static_cast<int32_t>(g.__width * 1.25));
    EXPECT_EQ(grown->height, static_cast<int32_t>(g.__height * 1.25));
    EXPECT_GT(grown->width, w);
    EXPECT_GT(grown->height, h);

    // Hidden: the cache goes.
    g.__visible = false;
    g.set___dirty(true);
    auto renderer = make<CairoRenderer>(nullptr);
    CairoGraphics::render(g, *renderer);
    EXPECT_FALSE(g.__bitmap);
    EXPECT_FALSE(g.__softwareDirty);
}

TEST_F(CairoGraphicsTest, NormalizeUVTDropsTheThirdComponent) {
    struct Case {
        bool skipT;
        double max;
        std::vector<double> uvt;
    };
    const auto input = floats({0.5, 0.25, 9, 0.75, 0.1, 8});
    for (const auto& c : {Case{true, 0.75, {0.5, 0.25, 0.75, 0.1}}, Case{false, 9, {0.5, 0.25, 9, 0.75, 0.1, 8}}}) {
        SCOPED_TRACE(c.skipT);
        const auto result = CairoGraphics::normalizeUVT(*input, c.skipT);
        EXPECT_EQ(result.max, c.max);
        ASSERT_EQ(result.uvt->get_length(), static_cast<int32_t>(c.uvt.size()));
        for (size_t k = 0; k < c.uvt.size(); ++k) EXPECT_EQ(result.uvt->get(static_cast<int32_t>(k)), c.uvt[k]);
    }
    EXPECT_EQ(CairoGraphics::normalizeUVT(*make<FloatVector>()).max, -INFINITY);
}

TEST_F(CairoGraphicsTest, RoundRectRadiiAreLimitedToTheBox) {
    auto target = make<BitmapData>(40, 40, true, 0u);
    CairoGraphics::cairo = make<wren::graphics::cairo::Cairo>(*target->getSurface());
    struct Case {
        double ew;
        std::optional<double> eh;
        bool cornerInside;
    };
    for (const auto& c : {Case{10, std::nullopt, false}, Case{0, 0, true}, Case{100, 4, false}}) {
        SCOPED_TRACE(c.ew);
        CairoGraphics::cairo->newPath();
        CairoGraphics::drawRoundRect(0, 0, 20, 10, c.ew, c.eh);
        EXPECT_EQ(CairoGraphics::cairo->inFill(0.3, 0.3), c.cornerInside);
        EXPECT_TRUE(CairoGraphics::cairo->inFill(10, 5));
    }
}

TEST_F(CairoGraphicsTest, MaskPathJoinsShapesAndIgnoresStyles) {
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 10, 10);
    g.lineStyle(3, 0);
    g.drawCircle(30, 5, 4);
    auto target = make<BitmapData>(40, 20, true, 0u);
    auto renderer = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    renderer->cairo->newPath();
    CairoGraphics::renderMask(g, *renderer);
    EXPECT_TRUE(renderer->cairo->inFill(5, 5));
    EXPECT_TRUE(renderer->cairo->inFill(30, 5));
    EXPECT_FALSE(renderer->cairo->inFill(20, 15));
}

TEST(CairoGraphicsReflection, StaticsAreReachableByName) {
    const auto* info = runtime::ClassInfo::forName("heron.display._internal.CairoGraphics");
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->getStatic("SIN45").toFloat(), 0.7071067811865476);
    for (const char* name : {"closePath", "createGradientPattern", "createImagePattern", "drawRoundRect", "endFill",
                             "endStroke", "hitTest", "normalizeUVT", "playCommands", "quadraticCurveTo", "render",
                             "renderMask", "fillCommands", "hitTesting", "tempMatrix3"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(info->findStatic(name));
    }
    const auto record = info->getStatic("normalizeUVT")
                            .call(std::vector<runtime::Value>{runtime::Value(floats({2, 3, 4})), runtime::Value(true)});
    EXPECT_EQ(record.field("max").toFloat(), 3);
}
