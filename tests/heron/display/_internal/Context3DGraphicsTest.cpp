// The GPU path for vector graphics: which recordings it takes, the vertices it builds, and what it
// draws, counted through the GL draw entries and read back in pixels.
#include "heron/display/_internal/Context3DGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../../support/GLDrawFixture.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/Graphics.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/_internal/Context3DBuffer.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Rectangle.h"
#include "heron/geom/Transform.h"

using heron::_Vector::FloatVector;
using heron::_Vector::IntVector;
using heron::display::BitmapData;
using heron::display::Graphics;
using heron::display::GraphicsShader;
using heron::display::Shape;
using heron::display::_internal::Context3DBuffer;
using heron::display::_internal::Context3DGraphics;
using runtime::make;
using runtime::Ref;

namespace {

Ref<FloatVector> floatVector(std::vector<double> values) {
    auto v = make<FloatVector>();
    v->__array = std::move(values);
    return v;
}

Ref<IntVector> intVector(std::vector<int32_t> values) {
    auto v = make<IntVector>();
    v->__array = std::move(values);
    return v;
}

std::vector<float> storeFloats(const Graphics& graphics, int32_t from, int32_t count) {
    auto* store = static_cast<Context3DBuffer*>(graphics.__quadBuffer.get());
    return {store->floats() + from, store->floats() + from + count};
}

}  // namespace

class Context3DGraphicsTest : public testsupport::GLDrawFixture {
protected:
    Ref<Shape> shape = make<Shape>();
    Graphics& g = shape->get_graphics();
    Ref<BitmapData> sheet = make<BitmapData>(64, 64, true, 0xFFFF0000);
};

TEST_F(Context3DGraphicsTest, OnlyTexturedQuadsTrianglesAndSolidRectanglesStayOnTheGpu) {
    using Build = std::function<void(Graphics&, BitmapData&)>;
    const struct {
        const char* name;
        Build build;
        bool compatible;
    } cases[] = {
        {"nothing", [](Graphics&, BitmapData&) {}, true},
        {"fill, rect", [](Graphics& g, BitmapData&) { g.beginFill(0xFF0000); g.drawRect(0, 0, 4, 4); }, true},
        {"rect without fill", [](Graphics& g, BitmapData&) { g.drawRect(0, 0, 4, 4); }, false},
        {"rect after end fill",
         [](Graphics& g, BitmapData&) { g.beginFill(0); g.endFill(); g.drawRect(0, 0, 4, 4); }, false},
        {"bitmap fill, quads",
         [](Graphics& g, BitmapData& b) {
             g.__commands->beginBitmapFill(&b, runtime::Value(), false, false);
             g.drawQuads(floatVector({0, 0, 4, 4}));
         },
         true},
        {"bitmap fill, rect",
         [](Graphics& g, BitmapData& b) {
             g.__commands->beginBitmapFill(&b, runtime::Value(), false, false);
             g.drawRect(0, 0, 4, 4);
         },
         false},
        {"colour fill, quads", [](Graphics& g, BitmapData&) { g.beginFill(0); g.drawQuads(floatVector({0, 0, 4, 4})); }, false},
        {"shader fill, move, blend, quads",
         [](Graphics& g, BitmapData&) {
             g.beginShaderFill(make<GraphicsShader>());
             g.moveTo(1, 1);
             g.overrideBlendMode(0);
             g.drawQuads(floatVector({0, 0, 4, 4}));
         },
         true},
        {"line", [](Graphics& g, BitmapData&) { g.lineStyle(1.0); g.lineTo(3, 3); }, false},
        {"circle", [](Graphics& g, BitmapData&) { g.beginFill(0); g.drawCircle(3, 3, 3); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = make<Shape>();
        c.build(owner->get_graphics(), *sheet);
        EXPECT_EQ(Context3DGraphics::isCompatible(owner->get_graphics()), c.compatible);
    }
    shape->__worldScale9Grid = make<heron::geom::Rectangle>(1, 1, 2, 2);
    EXPECT_FALSE(Context3DGraphics::isCompatible(g)) << "a scale-9 grid goes to the software path, even empty";
}

TEST_F(Context3DGraphicsTest, QuadsBecomeSixteenFloatsInCommandOrder) {
    g.__commands->beginBitmapFill(sheet.get(), runtime::Value(), false, false);
    g.drawQuads(floatVector({32, 16, 8, 4}));
    g.drawQuads(floatVector({32, 16, 8, 4, 0, 0, 2, 2}), nullptr, floatVector({2, 0, 0, 2, 100, 50, 1, 0, 0, 1, 5, 5}));
    // Translation only after a scaling command: the scale must not carry over.
    g.drawQuads(floatVector({0, 0, 2, 2}), nullptr, floatVector({7, 9}));
    Context3DGraphics::buildBuffer(g, *renderer);

    EXPECT_EQ(storeFloats(g, 0, 16),
              (std::vector<float>{32, 16, 0.5, 0.25, 40, 16, 0.625, 0.25, 32, 20, 0.5, 0.3125, 40, 20, 0.625, 0.3125}));
    const auto second = storeFloats(g, 16, 16);
    EXPECT_EQ((std::vector<float>{second[0], second[1], second[12], second[13]}),
              (std::vector<float>{100, 50, 116, 58}));
    EXPECT_EQ(storeFloats(g, 48, 16), (std::vector<float>{7, 9, 0, 0, 9, 9, 2 / 64.f, 0, 7, 11, 0, 2 / 64.f, 9, 11,
                                                         2 / 64.f, 2 / 64.f}));
    EXPECT_EQ(static_cast<Context3DBuffer*>(g.__quadBuffer.get())->elementCount, 4);
}

TEST_F(Context3DGraphicsTest, ASkippedQuadKeepsItsSlotAsAZeroAreaQuad) {
    auto rects = floatVector({0, 0, 4, 4, 8, 8, 4, 4});
    g.__commands->beginBitmapFill(sheet.get(), runtime::Value(), false, false);
    g.drawQuads(rects, intVector({0, 1}));
    Context3DGraphics::buildBuffer(g, *renderer);
    ASSERT_NE(storeFloats(g, 16, 16), std::vector<float>(16, 0));

    rects->__array[6] = 0;  // the second quad loses its width: whatever the slot held must go
    Context3DGraphics::buildBuffer(g, *renderer);
    EXPECT_EQ(storeFloats(g, 16, 16), std::vector<float>(16, 0));
    g.drawQuads(rects, intVector({-1, 0}));
    Context3DGraphics::buildBuffer(g, *renderer);
    EXPECT_EQ(storeFloats(g, 32, 16), std::vector<float>(16, 0)) << "a negative index is skipped the same way";
}

TEST_F(Context3DGraphicsTest, TrianglesAreExpandedPerIndexAndTheGpuBufferOnlyGrows) {
    auto uv = floatVector({0, 0, 1, 0, 0, 1});
    g.__commands->beginBitmapFill(sheet.get(), runtime::Value(), false, false);
    g.drawTriangles(floatVector({0, 0, 10, 0, 0, 10}), intVector({0, 1, 2, 2, 1, 0}), uv);
    Context3DGraphics::buildBuffer(g, *renderer);
    EXPECT_EQ(g.__vertexBufferCount, 24);
    auto* data = static_cast<wren::utils::ArrayBufferView*>(g.__vertexBufferData.get());
    const float* plain = reinterpret_cast<const float*>(data->bytes());
    EXPECT_EQ((std::vector<float>(plain + 20, plain + 24)), (std::vector<float>{0, 0, 0, 0}));
    const auto* firstBuffer = g.__vertexBuffer.get();
    Context3DGraphics::buildBuffer(g, *renderer);
    EXPECT_EQ(g.__vertexBuffer.get(), firstBuffer) << "the same size reuses the GPU buffer";

    g.drawTriangles(floatVector({0, 0, 10, 0, 0, 10}), nullptr, floatVector({0, 0, 2, 1, 0, 4, 0, 1, 2}));
    Context3DGraphics::buildBuffer(g, *renderer);
    EXPECT_EQ(g.__vertexBufferCountUVT, 18);
    auto* uvtData = static_cast<wren::utils::ArrayBufferView*>(g.__vertexBufferDataUVT.get());
    const float* uvt = reinterpret_cast<const float*>(uvtData->bytes());
    EXPECT_EQ((std::vector<float>(uvt + 6, uvt + 12)), (std::vector<float>{2.5f, 0, 0, 0.25f, 1, 0}));

    Context3DGraphics::resizeVertexBuffer(g, false, 4);
    EXPECT_EQ(data->length, 24) << "float stores never shrink";
}

TEST_F(Context3DGraphicsTest, TwentyThousandQuadsOfOneBitmapAreTwoDrawCalls) {
    std::vector<double> rects;
    for (int32_t i = 0; i < 20000; ++i) rects.insert(rects.end(), {0, 0, 1, 1});
    g.__commands->beginBitmapFill(sheet.get(), runtime::Value(), false, false);
    g.drawQuads(floatVector(rects));
    draw(*shape);
    EXPECT_EQ(drawCounts, (std::vector<int32_t>{16383 * 6, 3617 * 6}));
    EXPECT_EQ(pixel(0, 0), (std::array<int32_t, 4>{255, 0, 0, 255}));

    draw(*shape);
    EXPECT_EQ(drawCounts.size(), 2u) << "an unchanged graphics is redrawn from its stored vertices";
}

// Per-vertex values of a shader fill travel by vertex offset, also across draw-call chunks.
TEST_F(Context3DGraphicsTest, PerVertexAlphaAndColourOfAShaderFillShowInPixels) {
    const std::string vertex =
        "attribute float alpha;\n"
        "attribute vec4 colorMultiplier;\n"
        "attribute vec4 heron_Position;\n"
        "attribute vec2 heron_TextureCoord;\n"
        "varying float vAlpha;\n"
        "varying vec4 vColor;\n"
        "varying vec2 vUV;\n"
        "uniform mat4 heron_Matrix;\n"
        "void main(void) {\n"
        "\tvAlpha = alpha;\n\tvColor = colorMultiplier;\n\tvUV = heron_TextureCoord;\n"
        "\tgl_Position = heron_Matrix * heron_Position;\n"
        "}\n";
    const std::string fragment =
        "varying float vAlpha;\n"
        "varying vec4 vColor;\n"
        "varying vec2 vUV;\n"
        "uniform sampler2D bitmap;\n"
        "void main(void) {\n"
        "\tgl_FragColor = texture2D(bitmap, vUV) * vColor * vAlpha;\n"
        "}\n";
    auto white = make<BitmapData>(4, 4, true, 0xFFFFFFFF);
    auto shader = make<GraphicsShader>(vertex, fragment);
    shader->__bitmap->input = white;
    for (auto& p : shader->__paramFloat) {
        if (p->name == "alpha") p->value = std::vector<double>{1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5};
        if (p->name == "colorMultiplier")
            p->value = std::vector<double>{1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1,
                                           0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    }
    g.beginShaderFill(shader);
    g.drawQuads(floatVector({0, 0, 4, 4, 0, 0, 4, 4}), nullptr, floatVector({0, 0, 8, 0}));
    for (const int32_t chunk : {16383, 1}) {
        SCOPED_TRACE(chunk);
        context->__quadIndexBufferElements = chunk;
        g.__hardwareDirty = true;
        draw(*shape);
        EXPECT_EQ(drawCounts.size(), chunk == 1 ? 2u : 1u);
        EXPECT_EQ(pixel(1, 1), (std::array<int32_t, 4>{255, 0, 0, 255}));
        const auto faded = pixel(9, 1);
        EXPECT_EQ(faded[0], 0);
        EXPECT_NEAR(faded[1], 128, 1) << "green at half alpha over black";
    }
    context->__quadIndexBufferElements = heron::display3D::Context3D::kQuadIndexBufferElements;
}

// A shader fill that paints only opaque pixels replaces what lies under it whether blended or not:
// it is drawn without blending. Anything that may be translucent blends as before.
TEST_F(Context3DGraphicsTest, OpaqueShaderFillsReplaceWhatLiesUnderThemWithoutBlending) {
    struct Case {
        const char* name;
        double alpha;
        bool translucentTexel;
        bool colorTransform;
        bool blended;
    };
    const Case cases[] = {
        {"opaque bitmap at full alpha", 1, false, false, false},
        {"opaque bitmap at half alpha", 0.5, false, false, true},
        {"one translucent texel", 1, true, false, true},
        {"an alpha-halving colour transform", 1, false, true, true},
    };
    // GL starts with blending off; every change after goes through the native entries.
    static bool blendOn;
    static std::vector<bool> blendAtDraw;
    blendOn = false;
    const auto savedEnable = CFFI::wren_gl_enable;
    const auto savedDisable = CFFI::wren_gl_disable;
    static decltype(CFFI::wren_gl_enable) enable;
    static decltype(CFFI::wren_gl_disable) disable;
    enable = savedEnable;
    disable = savedDisable;
    CFFI::wren_gl_enable = [](int32_t cap) {
        if (cap == 0x0BE2) blendOn = true;
        enable(cap);
    };
    CFFI::wren_gl_disable = [](int32_t cap) {
        if (cap == 0x0BE2) blendOn = false;
        disable(cap);
    };
    CFFI::wren_gl_draw_elements = [](int32_t mode, int32_t count, int32_t type, double offset) {
        blendAtDraw.push_back(blendOn);
        countElements(mode, count, type, offset);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto under = make<Shape>();
        under->get_graphics().beginFill(0xFF0000);
        under->get_graphics().drawRect(0, 0, 16, 16);
        auto bitmap = make<BitmapData>(8, 8, true, 0xFF3366CC);
        if (c.translucentTexel) {
            const heron::geom::Rectangle corner(7, 7, 1, 1);
            bitmap->fillRect(&corner, 0x403366CC);
        }
        auto over = make<Shape>();
        auto shader = make<GraphicsShader>();
        shader->__bitmap->input = bitmap;
        over->get_graphics().beginShaderFill(shader);
        over->get_graphics().drawQuads(floatVector({0, 0, 8, 8}));
        over->set_alpha(c.alpha);
        if (c.colorTransform) {
            const heron::geom::ColorTransform tint(1, 1, 1, 0.5);
            over->get_transform()->set_colorTransform(&tint);
        }
        auto root = make<heron::display::Sprite>();
        root->addChild(under.get());
        root->addChild(over.get());
        blendAtDraw.clear();
        draw(*root);
        ASSERT_EQ(blendAtDraw.size(), 1u) << "the red square is a clear, the fill one draw";
        EXPECT_EQ(blendAtDraw[0], c.blended);
        const auto inside = pixel(1, 1);
        if (c.alpha == 1 && !c.colorTransform) {
            EXPECT_EQ(inside, (std::array<int32_t, 4>{0x33, 0x66, 0xCC, 255}));
        } else {
            EXPECT_NEAR(inside[0], (0x33 + 255) / 2, 2) << "half of the red under it shows";
        }
        const auto corner = pixel(7, 7);
        if (c.translucentTexel) {
            EXPECT_NEAR(corner[0], 0x33 / 4 + 255 * 3 / 4, 3) << "the red under the translucent texel shows";
        } else {
            EXPECT_EQ(corner, inside);
        }
        EXPECT_EQ(pixel(12, 12), (std::array<int32_t, 4>{255, 0, 0, 255})) << "beside the fill the red stays";
    }
    CFFI::wren_gl_enable = savedEnable;
    CFFI::wren_gl_disable = savedDisable;
}

TEST_F(Context3DGraphicsTest, SolidRectanglesAreTintedQuadsUnderTheOwnersAlpha) {
    g.beginFill(0xFF8000, 0.5);
    g.drawRect(0, 0, 4, 4);
    g.drawRect(8, 0, 4, 4);
    heron::geom::ColorTransform half(1, 1, 1, 0.5);
    shape->get_transform()->set_colorTransform(&half);
    draw(*shape);
    EXPECT_EQ(drawCounts.size(), 2u);
    const auto left = pixel(1, 1);
    EXPECT_EQ(left, pixel(9, 1)) << "the second rectangle is tinted like the first";
    EXPECT_NEAR(left[0], 64, 2);
    EXPECT_NEAR(left[1], 32, 2);
}

// An opaque rectangle on whole pixels is a scissored clear: the same pixels, no draw call; any
// other solid rectangle stays a tinted quad.
TEST_F(Context3DGraphicsTest, OpaqueRectanglesOnWholePixelsAreClearedWithTheSamePixels) {
    struct Case {
        const char* name;
        double x, alpha;
        bool cleared;
    };
    const Case cases[] = {
        {"opaque on whole pixels", 2, 1, true},
        {"opaque off the pixel grid", 2.25, 1, false},
        {"translucent", 2, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rect = make<Shape>();
        rect->get_graphics().beginFill(0x3366CC, c.alpha);
        rect->get_graphics().drawRect(c.x, 2, 4, 4);
        draw(*rect);
        EXPECT_EQ(drawCounts.empty(), c.cleared);
        const auto inside = pixel(4, 4);
        if (c.alpha == 1) {
            EXPECT_EQ(inside, (std::array<int32_t, 4>{0x33, 0x66, 0xCC, 255}));
        } else {
            EXPECT_NEAR(inside[2], 0xCC / 2, 2);
        }
        EXPECT_EQ(pixel(1, 4), pixel(30, 30)) << "left of it stays as it was";
        EXPECT_EQ(pixel(4, 6), pixel(30, 30)) << "below it stays as it was";
        EXPECT_EQ(pixel(5, 5), inside) << "its last row and column are filled";
    }
}

TEST_F(Context3DGraphicsTest, TriangleCullingEndsWithItsDraw) {
    auto vertices = floatVector({0, 0, 0, 10, 10, 0});  // clockwise on screen
    g.__commands->beginBitmapFill(sheet.get(), runtime::Value(), false, false);
    g.drawTriangles(vertices, nullptr, floatVector({0, 0, 0, 1, 1, 0}), 2);
    g.drawQuads(floatVector({0, 0, 4, 4}), nullptr, floatVector({20, 20}));
    draw(*shape);
    EXPECT_EQ(drawCounts.size(), 2u);
    EXPECT_EQ(context->__state->culling, 3);
    EXPECT_EQ(pixel(21, 21)[3], 255) << "the quad after the triangles is not culled";
}

TEST_F(Context3DGraphicsTest, IncompatibleGraphicsAreRasterisedAndDrawnAsOneBitmap) {
    g.lineStyle(4.0, 0x00FF00);
    g.moveTo(2, 10);
    g.lineTo(30, 10);
    draw(*shape);
    EXPECT_NE(g.__bitmap, nullptr);
    EXPECT_EQ(drawCounts.size(), 1u);
    EXPECT_EQ(pixel(16, 10), (std::array<int32_t, 4>{0, 255, 0, 255}));

    auto empty = make<Shape>();
    empty->get_graphics().beginFill(0);
    empty->get_graphics().drawRect(0, 0, 0.5, 0.5);
    draw(*empty);
    EXPECT_TRUE(drawCounts.empty()) << "below one pixel nothing is drawn";
    EXPECT_FALSE(empty->get_graphics().__dirty);
    EXPECT_FALSE(empty->get_graphics().__hardwareDirty);
}

// What a dropped owner made in GL goes back by the context's next frame, as a dropped texture
// does: the vertices of a recording, the parameter buffer of its shader fill, a buffer or a
// program made for a caller that never disposed of it. A game that makes a camera or a panel per
// screen otherwise keeps every screen's buffers in GL and their handles in the native registry.
TEST_F(Context3DGraphicsTest, GlObjectsOfOwnersDroppedWithoutADisposeAreDeletedByTheNextFrame) {
    using Handle = Ref<wren::graphics::opengl::GLObject>;
    struct Case {
        const char* name;
        // Makes the owner, draws or uploads it and answers its GL handles; the owner is dropped
        // when the function returns.
        std::function<std::vector<Handle>()> make;
    };
    const auto& ctx = context;
    auto& frame = *this;
    const Case cases[] = {
        {"shader-filled quads",
         [&frame] {
             auto owner = make<Shape>();
             auto shader = make<GraphicsShader>();
             shader->__bitmap->input = make<BitmapData>(4, 4, true, 0xFFFFFFFF);
             // Values of its own for one parameter, which travel in the fill's parameter buffer.
             for (auto& p : shader->__paramFloat) {
                 if (p->name == "heron_Alpha") p->value = std::vector<double>{1, 1, 1, 1};
             }
             owner->get_graphics().beginShaderFill(shader);
             owner->get_graphics().drawQuads(floatVector({0, 0, 4, 4}));
             frame.draw(*owner);
             const Graphics& drawn = owner->get_graphics();
             auto* quads = static_cast<Context3DBuffer*>(drawn.__quadBuffer.get());
             return std::vector<Handle>{quads && quads->vertexBuffer ? quads->vertexBuffer->__id : nullptr,
                                        drawn.__usedShaderBuffers.empty() ? nullptr
                                                                          : drawn.__usedShaderBuffers[0]->paramDataBuffer};
         }},
        {"bitmap-filled triangles",
         [&frame] {
             auto owner = make<Shape>();
             owner->get_graphics().__commands->beginBitmapFill(make<BitmapData>(4, 4, true, 0xFF00FF00).get(),
                                                               runtime::Value(), false, false);
             owner->get_graphics().drawTriangles(floatVector({0, 0, 10, 0, 0, 10}), nullptr, floatVector({0, 0, 1, 0, 0, 1}));
             frame.draw(*owner);
             auto* vertices = static_cast<heron::display3D::VertexBuffer3D*>(owner->get_graphics().__vertexBuffer.get());
             return std::vector<Handle>{vertices ? vertices->__id : nullptr};
         }},
        {"vertex and index buffers",
         [&ctx] {
             return std::vector<Handle>{ctx->createVertexBuffer(4, 2)->__id, ctx->createIndexBuffer(6)->__id};
         }},
        {"program",
         [&ctx] {
             auto program = ctx->createProgram();
             program->uploadSources("attribute vec4 p;\nvoid main(void) { gl_Position = p; }\n",
                                    "precision mediump float;\nvoid main(void) { gl_FragColor = vec4(1.0); }\n");
             return std::vector<Handle>{program->glProgram_};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Handle> handles = c.make();
        for (const Handle& handle : handles) ASSERT_TRUE(handle && handle->id != 0) << "made in GL";
        draw(*shape);
        for (const Handle& handle : handles) EXPECT_EQ(handle->id, 0) << "the GL name is deleted";
    }
}
