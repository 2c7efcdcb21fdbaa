// Drawing into bitmap data on both paths, and the GPU resources bitmap data keeps per version.
#include <gtest/gtest.h>

#include "../../support/DisplayListFixture.h"
#include "../../support/GLContextFixture.h"
#include "heron/Lib.h"
#include "heron/display/BitmapData.h"
#include "heron/display/MovieClip.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display/Stage.h"
#include "heron/display3D/IndexBuffer3D.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "heron/display3D/textures/TextureBase.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Exception.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

using heron::display::BitmapData;
using heron::display::MovieClip;
using heron::display::OpenGLRenderer;
using heron::display::Shape;
using heron::display::Stage;
using heron::geom::Matrix;
using heron::geom::Rectangle;
using runtime::make;

namespace {

// A red circle of radius 10 around (100, 50): its render transform must not move the drawing.
runtime::Ref<Shape> circle() {
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(0xFF0000);
    shape->get_graphics().drawCircle(0, 0, 10);
    shape->set_x(100);
    shape->set_y(50);
    return shape;
}

float vertexFloat(const BitmapData& b, int32_t vertex, int32_t index) {
    return reinterpret_cast<const float*>(b.__vertexBufferData->bytes())[vertex * 14 + index];
}

}  // namespace

TEST(BitmapDataDraw, ACircleDrawnInSoftwareReadsBackThroughGetPixel32) {
    auto target = make<BitmapData>(32, 32, true, 0u);
    Matrix centre(1, 0, 0, 1, 16, 16);
    auto shape = circle();
    shape->set_visible(false);
    const int32_t version = target->image->version;
    target->draw(shape.get(), &centre);
    EXPECT_EQ(target->getPixel32(16, 16), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(16 + 8, 16), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(1, 1), 0u);
    EXPECT_EQ(target->getPixel32(16 + 12, 16), 0u);
    EXPECT_FALSE(shape->get_visible());
    EXPECT_GT(target->image->version, version);

    // A clip to the left half leaves the right half as it was.
    auto clipped = make<BitmapData>(32, 32, true, 0u);
    Rectangle left(0, 0, 16, 32);
    clipped->draw(shape.get(), &centre, nullptr, std::nullopt, &left);
    EXPECT_EQ(clipped->getPixel32(12, 16), 0xFFFF0000u);
    EXPECT_EQ(clipped->getPixel32(20, 16), 0u);

    // Half the red multiplier gives half the red; outside the source stays clear.
    auto tinted = make<BitmapData>(32, 32, true, 0u);
    heron::geom::ColorTransform halfRed(0.5, 1, 1, 1);
    tinted->draw(shape.get(), &centre, &halfRed);
    EXPECT_NEAR(static_cast<int32_t>((tinted->getPixel32(16, 16) >> 16) & 0xFF), 128, 1);
    EXPECT_EQ(tinted->getPixel32(1, 1), 0u);
}

TEST(BitmapDataDraw, ASourceWithWorldAlphaZeroDrawsNothing) {
    auto target = make<BitmapData>(32, 32, true, 0xFF00FF00);
    auto shape = circle();
    shape->set_alpha(0);
    Matrix centre(1, 0, 0, 1, 16, 16);
    target->draw(shape.get(), &centre);
    EXPECT_EQ(target->getPixel32(16, 16), 0xFF00FF00u);
}

TEST(BitmapDataDraw, DrawingIntoItselfReadsTheUnchangedPixels) {
    auto target = make<BitmapData>(8, 8, true, 0u);
    Rectangle left(0, 0, 4, 8);
    target->fillRect(&left, 0xFF0000FF);
    Matrix shift(1, 0, 0, 1, 2, 0);
    target->draw(target.get(), &shift);
    EXPECT_EQ(target->getPixel32(5, 0), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(6, 0), 0u);
}

// A native call that fails while a draw ends is the caller's error like any other, not the end
// of the process, and leaves the bitmap ready for the next draw.
TEST(BitmapDataDraw, AFailureWhileADrawEndsIsTheCallersErrorAndTheNextDrawWorks) {
    using wren::_internal::backend::native::NativeCFFI;
    Matrix centre(1, 0, 0, 1, 16, 16);
    auto shape = circle();
    for (const char* slot : {"wren_cairo_restore", "wren_cairo_new_path"}) {
        SCOPED_TRACE(slot);
        auto target = make<BitmapData>(32, 32, true, 0u);
        const auto bound = NativeCFFI::getSlot_(slot);
        ASSERT_NE(bound, nullptr);
        NativeCFFI::setSlot_(slot, nullptr);
        EXPECT_THROW(target->draw(shape.get(), &centre), runtime::Exception);
        NativeCFFI::setSlot_(slot, bound);
        target->fillRect(target->rect.get(), 0u);
        target->draw(shape.get(), &centre);
        EXPECT_EQ(target->getPixel32(16, 16), 0xFFFF0000u);
        EXPECT_EQ(target->getPixel32(1, 1), 0u);
    }
}

class BitmapDataGPU : public testsupport::GLContextFixture {
protected:
    void TearDown() override {
        heron::Lib::current_ = savedRoot;
        GLContextFixture::TearDown();
    }
    runtime::Ref<MovieClip> savedRoot = heron::Lib::current_;
};

TEST_F(BitmapDataGPU, ATextureIsUploadedOncePerVersion) {
    auto bitmap = make<BitmapData>(4, 4, true, 0xFF112233);
    auto* texture = bitmap->getTexture(context.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(bitmap->getTexture(context.get()), texture);
    EXPECT_EQ(uploads, 1);
    Rectangle one(0, 0, 1, 1);
    bitmap->fillRect(&one, 0xFFFFFFFF);
    (void)bitmap->getTexture(context.get());
    EXPECT_EQ(uploads, 2);

    // Not readable: uploaded, then the texture is the only copy.
    bitmap->readable = false;
    bitmap->image->version += 1;
    EXPECT_EQ(bitmap->getTexture(context.get()), texture);
    EXPECT_EQ(bitmap->image, nullptr);
    EXPECT_EQ(bitmap->getTexture(context.get()), texture);
    EXPECT_EQ(uploads, 3);
    // Its clone shares the texture, the only copy of the pixels.
    EXPECT_EQ(bitmap->clone()->__texture.get(), texture);

    auto disposed = make<BitmapData>(4, 4);
    disposed->dispose();
    EXPECT_EQ(disposed->getTexture(context.get()), nullptr);
}

TEST_F(BitmapDataGPU, TheQuadAndItsUVRectFollowTheBitmapsPixels) {
    auto bitmap = make<BitmapData>(64, 32);
    (void)bitmap->getTexture(context.get());
    auto* quad = bitmap->getVertexBuffer(context.get());
    EXPECT_EQ(bitmap->getVertexBuffer(context.get()), quad);
    EXPECT_EQ(quad->numVertices_, 4);
    EXPECT_EQ(quad->data32PerVertex_, 14);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 0), 64);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 1), 32);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 3), 1);
    EXPECT_EQ(vertexFloat(*bitmap, 3, 0), 0);

    bitmap->__setUVRect(context.get(), 16, 0, 16, 16);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 0), 16);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 1), 16);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 3), 0.5f);
    EXPECT_EQ(vertexFloat(*bitmap, 0, 4), 0.5f);
    EXPECT_EQ(vertexFloat(*bitmap, 3, 3), 0.25f);
    EXPECT_EQ(vertexFloat(*bitmap, 3, 4), 0);

    Rectangle empty(0, 0, 0, 0);
    auto* sixIndices = bitmap->getIndexBuffer(context.get(), &empty);
    EXPECT_EQ(sixIndices->numIndices_, 6);
    EXPECT_NE(bitmap->getIndexBuffer(context.get()), nullptr);
    EXPECT_EQ(bitmap->__indexBufferGrid, nullptr);
    Rectangle grid(4, 4, 8, 8);
    EXPECT_EQ(bitmap->getIndexBuffer(context.get(), &grid)->numIndices_, 54);
}

TEST_F(BitmapDataGPU, ACircleDrawnOnTheGPUPathLandsInTheTexture) {
    auto stage = make<Stage>();
    auto root = make<MovieClip>();
    root->stage = stage.get();
    heron::Lib::current_ = root;
    stage->context3D = context;

    auto target = make<BitmapData>(kSize, kSize, true, 0u);
    target->readable = false;
    Matrix centre(1, 0, 0, 1, 16, 16);
    target->draw(circle().get(), &centre);

    // Read the texture through its framebuffer: rows run with the image.
    auto* texture = target->getTexture(context.get());
    ASSERT_TRUE(texture && texture->__glFramebuffer);
    context->gl->bindFramebuffer(context->gl->FRAMEBUFFER, texture->__glFramebuffer);
    EXPECT_EQ(pixel(16, 16, true), (std::array<int32_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(16 + 8, 16, true), (std::array<int32_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 1, true), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(40, 16, true), (std::array<int32_t, 4>{0, 0, 0, 0}));
    context->gl->bindFramebuffer(context->gl->FRAMEBUFFER, nullptr);
    context->forgetTexture_(texture);
    root->stage = nullptr;
}

// Bitmap data with nothing to draw into (disposed or empty) takes a draw on the GPU path as a
// pixel operation takes it: nothing happens, and above all nothing lands where the context was
// drawing before.
TEST_F(BitmapDataGPU, ADrawIntoBitmapDataWithoutATextureDrawsNothingAnywhere) {
    auto stage = make<Stage>();
    auto root = make<MovieClip>();
    root->stage = stage.get();
    heron::Lib::current_ = root;
    stage->context3D = context;
    const std::pair<const char*, runtime::Ref<BitmapData> (*)()> states[] = {
        {"disposed",
         [] {
             auto data = make<BitmapData>(kSize, kSize, true, 0u);
             data->dispose();
             return data;
         }},
        {"empty", [] { return make<BitmapData>(0, 0); }},
    };
    Matrix centre(1, 0, 0, 1, 16, 16);
    for (const auto& [what, make] : states) {
        SCOPED_TRACE(what);
        context->setRenderToBackBuffer();
        context->clear(0, 0, 0, 0);
        const std::array<int32_t, 4> cleared = pixel(16, 16);
        const runtime::Ref<BitmapData> target = make();
        EXPECT_NO_THROW(target->draw(circle().get(), &centre));
        EXPECT_EQ(target->getTexture(context.get()), nullptr);
        EXPECT_EQ(pixel(16, 16), cleared);
    }
    root->stage = nullptr;
}
