// The GPU entries for display objects, bitmaps and containers: opaque backgrounds, cache
// bitmaps and masks, read back in pixels.
#include "heron/display/_internal/Context3DDisplayObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../../../support/GLDrawFixture.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"
#include "wren/graphics/RenderContext.h"

using heron::display::Bitmap;
using heron::display::BitmapData;
using heron::display::Shape;
using heron::display::Sprite;
using runtime::make;
using runtime::Ref;
using Pixel = std::array<int32_t, 4>;

namespace {

// The back buffer keeps no alpha: untouched pixels read opaque black.
constexpr Pixel kNothing{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

Ref<Bitmap> solid(int32_t w, int32_t h, uint32_t argb, double x = 0, double y = 0) {
    auto bitmap = make<Bitmap>(make<BitmapData>(w, h, true, argb));
    bitmap->set_x(x);
    bitmap->set_y(y);
    return bitmap;
}

}  // namespace

class Context3DDisplayObjectTest : public testsupport::GLDrawFixture {};

TEST_F(Context3DDisplayObjectTest, AnOpaqueBackgroundFillsOnlyTheObjectsBounds) {
    auto root = make<Sprite>();
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(0x00FF00, 0);
    shape->get_graphics().drawRect(0, 0, 10, 10);
    shape->opaqueBackground = static_cast<int32_t>(0x7FFF0000u);  // the top byte is ignored
    shape->set_x(5);
    shape->set_y(5);
    root->addChild(shape.get());
    draw(*root);
    EXPECT_EQ(pixel(6, 6), kRed);
    EXPECT_EQ(pixel(14, 14), kRed);
    EXPECT_EQ(pixel(16, 16), kNothing);
    EXPECT_EQ(pixel(3, 3), kNothing);
}

TEST_F(Context3DDisplayObjectTest, AnInvisibleBitmapIssuesNoDraw) {
    auto bitmap = solid(4, 4, 0xFFFF0000);
    bitmap->set_alpha(0);
    draw(*bitmap);
    EXPECT_TRUE(drawCounts.empty());
}

// A GPU-drawn shape masks with its texels (only fully transparent ones do not mark); a bitmap masks with its
// whole rectangle, whatever its pixels.
TEST_F(Context3DDisplayObjectTest, MasksClipInPixels) {
    auto half = make<BitmapData>(16, 16, true, 0u);
    auto left = make<heron::geom::Rectangle>(0, 0, 8, 16);
    half->fillRect(left.get(), 0xFFFFFFFF);
    auto faint = make<heron::geom::Rectangle>(14, 0, 2, 16);
    half->fillRect(faint.get(), 0x01FFFFFF);
    auto maskShape = make<Shape>();
    auto rects = make<heron::_Vector::FloatVector>();
    rects->__array = {0, 0, 16, 16};
    maskShape->get_graphics().__commands->beginBitmapFill(half.get(), runtime::Value(), false, false);
    maskShape->get_graphics().drawQuads(rects);

    auto root = make<Sprite>();
    auto content = solid(32, 32, 0xFFFF0000);
    root->addChild(content.get());
    root->addChild(maskShape.get());
    content->set_mask(maskShape.get());
    draw(*root);
    EXPECT_EQ(pixel(4, 4), kRed);
    EXPECT_EQ(pixel(14, 4), kRed) << "the faintest texel still marks";
    EXPECT_EQ(pixel(12, 4), kNothing) << "a transparent texel of the mask";
    EXPECT_EQ(pixel(20, 20), kNothing) << "outside the mask";

    auto clearMask = solid(10, 10, 0x00000000);
    root->addChild(clearMask.get());
    content->set_mask(clearMask.get());
    draw(*root);
    EXPECT_EQ(pixel(9, 9), kRed);
    EXPECT_EQ(pixel(12, 12), kNothing);
}

// Every GL context object talks to the one GL context, and a caller by name may call any of them
// between two renders: here each vertex attribute is left enabled and reading from a buffer since
// deleted, which is to say from nowhere. The next render sends its state again rather than
// trusting what it sent before; one that trusted it would draw with an attribute it believes off,
// read it from that nowhere, and end in the GL driver.
TEST_F(Context3DDisplayObjectTest, GLCallsByNameBetweenRendersAreNotTrustedAway) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto root = make<Sprite>();
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(0x00FF00);
    shape->get_graphics().drawRect(0, 0, 8, 8);
    root->addChild(shape.get());
    root->addChild(solid(8, 8, 0xFFFF0000, 16, 0).get());
    const auto drawn = [this] { return pixel(4, 4) == kGreen && pixel(20, 4) == kRed; };
    draw(*root);
    ASSERT_TRUE(drawn());
    const auto byName = [this] {
        runtime::Object& gl = *window->context->gl;
        const runtime::ClassInfo* c = gl.getClass();
        const auto call = [&](const char* name, std::vector<runtime::Value> args) {
            return c->findMethod(name)->call(gl, runtime::Args(args.data(), args.size()));
        };
        const runtime::Value buffer = call("createBuffer", {});
        call("bindBuffer", {c->getField(gl, "ARRAY_BUFFER"), buffer});
        for (int32_t k = 0; k < 16; ++k) {
            call("vertexAttribPointer", {runtime::Value(k), runtime::Value(4), c->getField(gl, "FLOAT"), runtime::Value(false),
                                         runtime::Value(16), runtime::Value(16)});
            call("enableVertexAttribArray", {runtime::Value(k)});
        }
        call("deleteBuffer", {buffer});
    };
    EXPECT_EXIT(
        {
            byName();
            draw(*root);
            std::_Exit(drawn() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
