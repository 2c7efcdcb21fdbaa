#include <gtest/gtest.h>

#include <vector>

#include "GLDrawFixture.h"
#include "ScopedAssign.h"
#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/graphics/tile/FinDrawTrianglesItem.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/math/FinMatrix.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "runtime/Exception.h"

using finch::FinG;
using finch::graphics::FinGraphic;
using finch::graphics::tile::FinDrawBaseItem;
using finch::graphics::tile::FinDrawQuadsItem;
using finch::graphics::tile::FinDrawTrianglesItem;
using finch::math::FinMatrix;
using heron::geom::ColorTransform;
using runtime::Ref;

namespace {

using Values = std::vector<double>;

class FinDrawItems : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
};

TEST_F(FinDrawItems, QuadArrays) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(8, 8, 0xFFFFFFFFu);
    auto* frame = g->get_imageFrame()->get_frame();
    FinMatrix m(1, 0, 0, 1, 5, 6);

    auto plain = runtime::make<FinDrawQuadsItem>();
    plain->graphics = g;
    plain->addQuad(*frame, m, nullptr);
    EXPECT_EQ(plain->rects->__array, (Values{0, 0, 8, 8}));
    EXPECT_EQ(plain->transforms->__array, (Values{1, 0, 0, 1, 5, 6}));
    EXPECT_EQ(plain->alphas, (Values{1, 1, 1, 1}));
    EXPECT_FALSE(plain->colorMultipliers);
    EXPECT_FALSE(plain->colorOffsets);

    ColorTransform ct;
    ct.redMultiplier = 0.5;
    ct.alphaMultiplier = 0.25;
    ct.blueOffset = 20;
    auto tinted = runtime::make<FinDrawQuadsItem>();
    tinted->graphics = g;
    tinted->colored = true;
    tinted->hasColorOffsets = true;
    tinted->addQuad(*frame, m, &ct);
    tinted->addQuad(*frame, m, nullptr);
    EXPECT_EQ(Values(tinted->alphas.begin(), tinted->alphas.begin() + 4), (Values{0.25, 0.25, 0.25, 0.25}));
    const Values& mult = *tinted->colorMultipliers;
    const Values& off = *tinted->colorOffsets;
    ASSERT_EQ(mult.size(), 32u);
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Values(mult.begin() + 4 * v, mult.begin() + 4 * v + 4), (Values{0.5, 1, 1, 1}));
        EXPECT_EQ(Values(off.begin() + 4 * v, off.begin() + 4 * v + 4), (Values{0, 0, 20, 0}));
        EXPECT_EQ(Values(mult.begin() + 16 + 4 * v, mult.begin() + 20 + 4 * v), (Values{1, 1, 1, 1}));
        EXPECT_EQ(Values(off.begin() + 16 + 4 * v, off.begin() + 20 + 4 * v), (Values{0, 0, 0, 0}));
    }

    // Reset empties the arrays but keeps them; an emptied item draws nothing and counts nothing.
    tinted->reset();
    EXPECT_TRUE(tinted->colorMultipliers && tinted->colorMultipliers->empty());
    EXPECT_EQ(tinted->rects->get_length(), 0);
    EXPECT_FALSE(tinted->graphics);
    auto holder = runtime::make<heron::display::Sprite>();
    heron::display::Graphics& graphics = holder->get_graphics();
    ScopedAssign<int32_t> calls(FinDrawBaseItem::drawCalls, 0);
    tinted->graphics = g;
    tinted->render(graphics, false);
    EXPECT_EQ(FinDrawBaseItem::drawCalls, 0);
    EXPECT_EQ(FinDrawBaseItem::blendToInt(3), 0);
}

TEST_F(FinDrawItems, RenderFillsTheShader) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(8, 8, 0xFFFFFFFFu);
    auto item = runtime::make<FinDrawQuadsItem>();
    item->graphics = g;
    item->addQuad(*g->get_imageFrame()->get_frame(), FinMatrix(), nullptr);
    auto canvas = runtime::make<heron::display::Sprite>();
    ScopedAssign<int32_t> calls(FinDrawBaseItem::drawCalls, 0);
    struct Case {
        bool camera, item;
        int32_t filter;
    };
    for (const Case& c : {Case{false, false, 5}, Case{true, false, 4}, Case{false, true, 4}}) {
        SCOPED_TRACE(testing::Message() << c.camera << c.item);
        item->antialiasing = c.item;
        item->render(canvas->get_graphics(), c.camera);
        EXPECT_EQ(g->shader->bitmap->filter, c.filter);
    }
    EXPECT_EQ(FinDrawBaseItem::drawCalls, 3);
    EXPECT_EQ(g->shader->bitmap->input, g->bitmap);
    EXPECT_EQ(*g->shader->alpha->value, (Values{1, 1, 1, 1}));
    EXPECT_EQ((*g->shader->hasTransform->value)[0], true);
    EXPECT_EQ((*g->shader->hasColorTransform->value)[0], false);

    // A destroyed graphic without a shader of the item's own is refused before anything is drawn;
    // the triangle item says the same.
    FinG::bitmap->remove(g);
    EXPECT_THROW(item->render(canvas->get_graphics(), false), runtime::Exception);
    EXPECT_EQ(item->rects->get_length(), 4);
    auto triangles = runtime::make<FinDrawTrianglesItem>();
    triangles->graphics = g;
    triangles->indices->__array = {0, 1, 2};
    EXPECT_EQ(triangles->get_numTriangles(), 1);
    EXPECT_THROW(triangles->render(canvas->get_graphics(), false), runtime::Exception);
}

class FinDrawItemsGL : public testsupport::GLDrawFixture {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
    }
    void TearDown() override {
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
};

// The colour math read back from the GL context: a white texel tinted red at half alpha lands as
// half red over the black back buffer; a red offset of 255 with a red multiplier of 0 gives full red;
// an alpha offset of -255 leaves nothing.
TEST_F(FinDrawItemsGL, TintAndAlphaReadBack) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(8, 8, 0xFFFFFFFFu);
    auto* frame = g->get_imageFrame()->get_frame();
    struct Case {
        double redMul, greenMul, blueMul, alpha, redOff, alphaOff;
        int r, gr, b;
    };
    const Case cases[] = {
        {1, 0, 0, 0.5, 0, 0, 128, 0, 0},
        {0, 1, 1, 1, 255, 0, 255, 255, 255},
        {1, 1, 1, 1, 0, -255, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.redMul << " " << c.alpha << " " << c.redOff << " " << c.alphaOff);
        for (int pass = 0; pass < 3; ++pass) {
            auto canvas = runtime::make<heron::display::Sprite>();
            auto item = runtime::make<FinDrawQuadsItem>();
            item->graphics = g;
            item->colored = true;
            item->hasColorOffsets = true;
            ColorTransform ct(c.redMul, c.greenMul, c.blueMul, c.alpha, c.redOff, 0, 0, c.alphaOff);
            item->addQuad(*frame, FinMatrix(2, 0, 0, 2, 10, 10), &ct);
            item->render(canvas->get_graphics(), false);
            draw(*canvas);
            const auto p = pixel(14, 14);
            EXPECT_NEAR(p[0], c.r, 2);
            EXPECT_NEAR(p[1], c.gr, 2);
            EXPECT_NEAR(p[2], c.b, 2);
            const auto background = pixel(30, 30);
            EXPECT_EQ(background[0] + background[1] + background[2], 0);
        }
    }
}

// Many quads of one item are one draw call.
TEST_F(FinDrawItemsGL, OneDrawCallPerItem) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(4, 4, 0xFF00FF00u);
    auto* frame = g->get_imageFrame()->get_frame();
    auto canvas = runtime::make<heron::display::Sprite>();
    auto item = runtime::make<FinDrawQuadsItem>();
    item->graphics = g;
    for (int i = 0; i < 10; ++i) item->addQuad(*frame, FinMatrix(1, 0, 0, 1, i * 5, 0), nullptr);
    item->render(canvas->get_graphics(), false);
    draw(*canvas);
    EXPECT_EQ(drawCounts.size(), 1u);
    EXPECT_EQ(pixel(46, 2)[1], 255);
}

}  // namespace
