#include <gtest/gtest.h>

#include <string>

#include "../../support/GLContextFixture.h"
#include "heron/display/_internal/SamplerState.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Stage.h"
#include "heron/display/Stage3D.h"
#include "heron/display3D/Context3D.h"
#include "heron/display3D/textures/TextureBase.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Exception.h"

using heron::display::_internal::SamplerState;
using heron::geom::Rectangle;
using runtime::make;

namespace {

int32_t blendCalls = 0;
decltype(testsupport::GLContextFixture::CFFI::wren_gl_blend_func_separate) savedBlend = nullptr;
void countBlend(int32_t a, int32_t b, int32_t c, int32_t d) {
    ++blendCalls;
    savedBlend(a, b, c, d);
}

}  // namespace

using Context3DTest = testsupport::GLContextFixture;

TEST_F(Context3DTest, ExplicitClearHonoursTheScissorAndTheFrameClearCoversTheWholeTarget) {
    context->clear(1, 0, 0, 1);
    Rectangle corner(0, 0, 16, 16);
    context->setScissorRectangle(&corner);
    context->clear(0, 0, 1, 1);
    EXPECT_EQ(pixel(5, 5), (std::array<int32_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(40, 40), (std::array<int32_t, 4>{255, 0, 0, 255}));

    // A new frame: the first draw clears everything to black, scissor or not (the window's back
    // buffer keeps no alpha).
    context->present();
    EXPECT_FALSE(context->__cleared);
    // A mask's stencil-only clear, as a frame that starts with a mask makes, is not that clear.
    context->clearWhole_(0, 0, 0, 0, 1, 0, 4);
    EXPECT_FALSE(context->__cleared);
    context->drawTriangles(*context->__quadIndexBuffer, 0, 0);
    EXPECT_TRUE(context->__cleared);
    EXPECT_EQ(pixel(5, 5), (std::array<int32_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 40), (std::array<int32_t, 4>{0, 0, 0, 255}));
    context->setScissorRectangle(nullptr);
}

TEST_F(Context3DTest, ScissorRowsCountFromTheTopOnTheBackBuffer) {
    context->clear(0, 0, 0, 1);
    Rectangle top(0, 0, kSize, 8);
    context->setScissorRectangle(&top);
    context->clear(0, 1, 0, 1);
    context->setScissorRectangle(nullptr);
    EXPECT_EQ(pixel(10, 2)[1], 255);
    EXPECT_EQ(pixel(10, kSize - 2)[1], 0);
}

TEST_F(Context3DTest, FlushSendsOnlyChangedState) {
    savedBlend = CFFI::wren_gl_blend_func_separate;
    CFFI::wren_gl_blend_func_separate = &countBlend;
    blendCalls = 0;
    auto& gl = *context->gl;
    context->setGLBlend_(gl.FUNC_ADD, gl.ONE, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    context->__flushGL();
    const int32_t first = blendCalls;
    context->__flushGL();
    context->setCulling(3);
    context->__flushGL();
    EXPECT_EQ(blendCalls, first);
    context->setGLBlend_(gl.FUNC_ADD, gl.ONE, gl.ONE, gl.ONE, gl.ONE);
    context->__flushGL();
    EXPECT_EQ(blendCalls, first + 1);
    CFFI::wren_gl_blend_func_separate = savedBlend;
}

TEST_F(Context3DTest, SamplerStatesApplyOnceAndRejectBadCodes) {
    auto texture = context->createRectangleTexture(4, 4, 1, false);
    SamplerState linearRepeat(2, 4, 2);
    EXPECT_TRUE(texture->__setSamplerState(linearRepeat));
    EXPECT_FALSE(texture->__setSamplerState(SamplerState(2, 4, 2)));
    EXPECT_TRUE(texture->__setSamplerState(SamplerState(1, 4, 2)));

    struct Case {
        SamplerState state;
        const char* message;
    };
    const Case cases[] = {{SamplerState(4, 5, 2), "wrap bad enum"}, {SamplerState(0, 5, 3), "mipfiter bad enum"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            (void)texture->__setSamplerState(c.state);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(Context3DTest, ProgramsWithEqualSourcesAreLinkedOncePerContext) {
    const std::string vertex = "attribute vec4 p;\nvoid main(void) { gl_Position = p * 0.5; }\n";
    const std::string fragment = "precision mediump float;\nvoid main(void) { gl_FragColor = vec4(0.25); }\n";
    auto first = context->programFor_(vertex, fragment);
    auto second = context->programFor_(vertex, fragment);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(links, 1);
    EXPECT_EQ(context->__quadIndexBuffer->numIndices_, 98298);
    EXPECT_EQ(context->__quadIndexBufferElements, 16383);
}

// A layer and its context kept by a caller outlive the stage: their links to it read null.
TEST_F(Context3DTest, ALayerKeptAfterItsStageIsGoneNoLongerReachesIt) {
    auto stage = make<heron::display::Stage>();
    auto layer = make<heron::display::Stage3D>(stage.get());
    auto context = make<heron::display3D::Context3D>(stage.get(), window->context, nullptr, layer.get());
    EXPECT_EQ(layer->__stage.get(), stage.get());
    EXPECT_EQ(context->stage3D_.get(), layer.get());
    stage = nullptr;
    EXPECT_EQ(layer->__stage.get(), nullptr);
    EXPECT_EQ(context->__stage.get(), nullptr);
    layer = nullptr;
    EXPECT_EQ(context->stage3D_.get(), nullptr);
}

// A texture knows its texels are all opaque from the pixels it was last given; once drawn into it
// no longer claims so.
TEST_F(Context3DTest, ATextureIsOpaqueWhenEveryUploadedTexelIs) {
    struct Case {
        const char* name;
        bool transparent;
        uint32_t fill;
        bool translucentLastTexel;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque colour", true, 0xFF336699, false, true},
        {"translucent colour", true, 0x80336699, false, false},
        {"opaque but the last texel", true, 0xFF336699, true, false},
        {"bitmap without alpha", false, 0x00336699, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = make<heron::display::BitmapData>(5, 3, c.transparent, c.fill);
        if (c.translucentLastTexel) {
            const Rectangle last(4, 2, 1, 1);
            bitmap->fillRect(&last, 0xFE336699);
        }
        auto* texture = bitmap->getTexture(context.get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->opaque_(), c.opaque);
    }
    auto bitmap = make<heron::display::BitmapData>(4, 4, true, 0xFF336699);
    auto* texture = bitmap->getTexture(context.get());
    ASSERT_TRUE(texture->opaque_());
    context->setRenderToTexture(texture);
    context->clear(0, 0, 0, 0, 1, 0, 1);
    context->setRenderToBackBuffer();
    EXPECT_FALSE(texture->opaque_()) << "drawn into";
    const Rectangle whole(0, 0, 4, 4);
    bitmap->fillRect(&whole, 0xFF112233);
    EXPECT_TRUE(bitmap->getTexture(context.get())->opaque_()) << "uploaded again from opaque pixels";
}
