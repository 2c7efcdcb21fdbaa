#include "heron/display/Graphics.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/Shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "heron/errors/ArgumentError.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ImageLimit.h"
#include "DisplayListFixture.h"

using heron::_Vector::FloatVector;
using heron::_Vector::IntVector;
using heron::display::Graphics;
using heron::display::Shape;
using heron::display::_internal::DrawCommandType;

struct GraphicsTest : testsupport::DisplayListFixture {
    void SetUp() override {
        DisplayListFixture::SetUp();
        owner = runtime::make<Shape>();
        graphics = &owner->get_graphics();
        owner->__renderDirty = false;
    }
    void TearDown() override {
        Graphics::maxTextureWidth.reset();
        Graphics::maxTextureHeight.reset();
        DisplayListFixture::TearDown();
    }
    void expectBounds(double x, double y, double width, double height) {
        ASSERT_TRUE(graphics->__bounds);
        EXPECT_DOUBLE_EQ(graphics->__bounds->x, x);
        EXPECT_DOUBLE_EQ(graphics->__bounds->y, y);
        EXPECT_DOUBLE_EQ(graphics->__bounds->width, width);
        EXPECT_DOUBLE_EQ(graphics->__bounds->height, height);
    }
    static runtime::Ref<FloatVector> floats(std::vector<double> values) {
        return runtime::make<FloatVector>(0, false, std::move(values));
    }

    runtime::Ref<Shape> owner;
    Graphics* graphics = nullptr;
};

TEST_F(GraphicsTest, FillsAndStylesRecordWithoutDirtyingAndPadStrokes) {
    EXPECT_TRUE(graphics->__dirty);
    EXPECT_FALSE(graphics->__visible);
    graphics->__dirty = false;

    graphics->beginFill(static_cast<int32_t>(0xAB112233), 0);
    EXPECT_EQ(graphics->__commands->i().back(), 0x112233);
    EXPECT_FALSE(graphics->__visible);
    graphics->moveTo(4, 5);
    graphics->overrideBlendMode(std::nullopt);
    EXPECT_EQ(graphics->__commands->o().back().toInt32(), 10);
    EXPECT_FALSE(graphics->__dirty);
    EXPECT_FALSE(owner->__renderDirty);

    struct Case {
        std::optional<double> thickness;
        int32_t joints;
        double padding;
    };
    const Case cases[] = {{5, 2, 3}, {5, 1, 5}, {2, 2, 5}, {0, 1, 5}, {std::nullopt, 1, 5}, {11, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness.value_or(-1));
        graphics->lineStyle(c.thickness, 0, 1, false, 2, 1, c.joints);
        EXPECT_EQ(graphics->__strokePadding, c.padding);
    }
    EXPECT_TRUE(graphics->__visible);
    EXPECT_FALSE(graphics->__dirty);
    graphics->clear();
    EXPECT_EQ(graphics->__strokePadding, 0);
    // Nothing with extent was recorded: clear does not dirty the owner.
    EXPECT_FALSE(owner->__renderDirty);
}

TEST_F(GraphicsTest, LinesRectanglesAndCirclesGrowPaddedBounds) {
    graphics->lineStyle(2);
    graphics->moveTo(10, 10);
    graphics->lineTo(20, 10);
    expectBounds(9, 9, 13, 2);
    EXPECT_TRUE(owner->__renderDirty);
    EXPECT_TRUE(graphics->__hardwareDirty && graphics->__softwareDirty);

    const int32_t commands = graphics->__commands->get_length();
    graphics->lineTo(std::nan(""), 5);
    graphics->lineTo(5, std::numeric_limits<double>::infinity());
    EXPECT_EQ(graphics->__commands->get_length(), commands);
    EXPECT_EQ(graphics->__positionX, 20);

    graphics->clear();
    graphics->lineStyle(2);
    graphics->drawRect(10, 10, -4, 6);
    expectBounds(5, 9, 6, 8);

    graphics->clear();
    owner->__renderDirty = false;
    graphics->__dirty = false;
    graphics->drawRect(0, 0, 0, 0);
    graphics->drawCircle(0, 0, 0);
    EXPECT_FALSE(graphics->__bounds);
    EXPECT_FALSE(owner->__renderDirty);
    EXPECT_FALSE(graphics->__dirty);
    graphics->drawCircle(5, 5, 2);
    expectBounds(3, 3, 4, 4);
    EXPECT_EQ(graphics->__commands->types().back(), DrawCommandType::DRAW_CIRCLE);
}

TEST_F(GraphicsTest, BoundsKeptByACallerAreNotReusedAfterClear) {
    graphics->drawRect(0, 0, 10, 10);
    runtime::Ref<heron::geom::Rectangle> kept = graphics->__bounds;
    graphics->clear();
    EXPECT_FALSE(graphics->__bounds);
    graphics->drawRect(1, 1, 2, 2);
    EXPECT_NE(graphics->__bounds.get(), kept.get());
    EXPECT_EQ(kept->width, 10);
    expectBounds(1, 1, 2, 2);
}

TEST_F(GraphicsTest, HitTestIsStrictlyInsideTheBounds) {
    graphics->drawRect(0, 0, 10, 10);
    const heron::geom::Matrix identity;
    EXPECT_FALSE(graphics->__hitTest(0, 5, false, identity));
    EXPECT_TRUE(graphics->__hitTest(0.01, 5, false, identity));
    EXPECT_FALSE(graphics->__hitTest(10, 5, false, identity));
}

TEST_F(GraphicsTest, UpdateSizesAndSnapsTheBackingSurface) {
    const uint64_t limit = runtime::native::image_limit::MaxPixels;
    graphics->__update(nullptr, 1, limit);
    EXPECT_EQ(graphics->__width, 0);

    graphics->drawRect(0, 0, 100, 50);
    graphics->__dirty = false;
    graphics->__update(nullptr, 1, limit);
    EXPECT_EQ(graphics->__width, 101);
    EXPECT_EQ(graphics->__height, 51);
    EXPECT_TRUE(graphics->__dirty);
    graphics->__dirty = false;
    graphics->__update(nullptr, 1, limit);
    EXPECT_FALSE(graphics->__dirty);

    owner->__renderTransform->tx = 10.3;
    graphics->__update(nullptr, 1, limit);
    EXPECT_EQ(graphics->__worldTransform->tx, 10);
    EXPECT_NEAR(graphics->__renderTransform->tx, 0.3, 1e-12);
    EXPECT_EQ(graphics->__renderTransform->b, 0);

    owner->__renderTransform->a = 0.005;
    graphics->__update(nullptr, 1, limit);
    EXPECT_EQ(graphics->__width, 0);
    EXPECT_EQ(graphics->__height, 0);
    EXPECT_TRUE(graphics->__dirty);
    graphics->__dirty = false;
    graphics->__update(nullptr, 1, limit);
    EXPECT_FALSE(graphics->__dirty);

    Graphics::maxTextureWidth = 4096;
    Graphics::maxTextureHeight = 4096;
    owner->__renderTransform->setTo(100, 0, 0, 0.2, 0, 0);
    graphics->__update(nullptr, 1, limit);
    EXPECT_EQ(graphics->__width, 4097);
    EXPECT_EQ(graphics->__height, 11);
    EXPECT_DOUBLE_EQ(graphics->__renderTransform->a, 4096 / 100.0);
}

TEST_F(GraphicsTest, QuadBoundsFollowEachTransformMode) {
    struct Case {
        const char* name;
        std::vector<double> transforms;
        double x, y, width, height;
    };
    // Two quads of 10 × 20 (rectangle 0) and 4 × 4 (rectangle 1).
    const Case cases[] = {
        {"full", {1, 0, 0, 1, 100, 0, 1, 0, 0, 1, 0, 50}, 0, 0, 110, 54},
        {"linear", {2, 0, 0, 2, 1, 0, 0, 1}, 0, 0, 20, 40},
        {"translate", {100, 0, 0, 50}, 0, 0, 110, 54},
        {"identity", {100, 0, 0}, 0, 0, 10, 20},
        {"rotated", {0, 1, -1, 0, 0, 1, -1, 0}, -20, 0, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics->clear();
        graphics->drawQuads(floats({7, 7, 10, 20, 0, 0, 4, 4}), nullptr, floats(c.transforms));
        expectBounds(c.x, c.y, c.width, c.height);
        EXPECT_TRUE(graphics->__visible);
    }
}

TEST_F(GraphicsTest, QuadsCountByIndicesOrWholeRectanglesAndSkipEmptyOnes) {
    graphics->drawQuads(floats({5, 5, 10, 20}));
    expectBounds(0, 0, 10, 20);

    graphics->clear();
    owner->__renderDirty = false;
    graphics->drawQuads(floats({0, 0, 10}));
    EXPECT_EQ(graphics->__commands->get_length(), 0);
    EXPECT_FALSE(owner->__renderDirty);
    graphics->drawQuads(floats({0, 0, 3, 4, 9, 9, 9}));
    expectBounds(0, 0, 3, 4);

    graphics->clear();
    auto indices = runtime::make<IntVector>(0, false, std::vector<int32_t>{1, -1, 1});
    graphics->drawQuads(floats({0, 0, 1, 1, 0, 0, 6, 8}), indices, floats({0, 0, 10, 0, 20, 0}));
    expectBounds(0, 0, 26, 8);
    const auto& o = graphics->__commands->o();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[1].asObject().get(), indices.get());

    // No quad contributes: the command is kept and the bounds stay as they were.
    graphics->drawQuads(floats({0, 0, 0, 5, 0, 0, -1, 5}));
    expectBounds(0, 0, 26, 8);
    EXPECT_EQ(graphics->__commands->get_length(), 2);
    graphics->clear();
    graphics->drawQuads(floats({0, 0, 0, 5}));
    EXPECT_FALSE(graphics->__bounds);
    EXPECT_EQ(graphics->__commands->get_length(), 1);
}

TEST_F(GraphicsTest, TrianglesGenerateIndicesOrRefuseAnOpenTriangle) {
    graphics->drawTriangles(floats({0, 0, 10, 0, 0, 5}));
    expectBounds(0, 0, 10, 5);
    const auto& o = graphics->__commands->o();
    ASSERT_EQ(o.size(), 4u);
    auto generated = o[1].as<IntVector>();
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->__array, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(o[3].toInt32(), 1);

    graphics->clear();
    owner->__renderDirty = false;
    try {
        graphics->drawTriangles(floats({0, 0, 1, 1, 2, 2, 3, 3}));
        FAIL() << "no error";
    } catch (const heron::errors::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Not enough vertices to close a triangle.");
    }
    EXPECT_EQ(graphics->__commands->get_length(), 0);
    EXPECT_FALSE(owner->__renderDirty);

    graphics->drawTriangles(floats({0, 0, 1, 1, 2, 2, -3, 3}),
                            runtime::make<IntVector>(0, false, std::vector<int32_t>{0, 1, 2}), nullptr, 0);
    expectBounds(-3, 0, 5, 3);
    EXPECT_EQ(graphics->__commands->o()[3].toInt32(), 0);
    graphics->drawTriangles(floats({}));
    EXPECT_EQ(graphics->__commands->get_length(), 1);
}

TEST_F(GraphicsTest, ShaderFillsTakeBuffersFromThePoolUntilClear) {
    auto shader = runtime::make<heron::display::GraphicsShader>();
    graphics->beginShaderFill(nullptr);
    EXPECT_EQ(graphics->__commands->get_length(), 0);
    graphics->beginShaderFill(shader);
    graphics->beginShaderFill(shader);
    ASSERT_EQ(graphics->__usedShaderBuffers.size(), 2u);
    auto first = graphics->__usedShaderBuffers[0];
    EXPECT_EQ(first->shader.get(), shader.get());
    EXPECT_EQ(graphics->__commands->o()[0].asObject().get(), first.get());
    graphics->clear();
    EXPECT_TRUE(graphics->__usedShaderBuffers.empty());
    graphics->beginShaderFill(shader);
    EXPECT_EQ(graphics->__usedShaderBuffers[0].get(), first.get());
    // Any other shader is recorded as a fill without one.
    graphics->beginShaderFill(runtime::make<heron::display::Shader>());
    EXPECT_EQ(graphics->__usedShaderBuffers[1]->shader, nullptr);
}
