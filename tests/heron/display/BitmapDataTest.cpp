#include "heron/display/BitmapData.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "heron/display/Bitmap.h"
#include "heron/errors/ArgumentError.h"
#include "heron/utils/ByteArray.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/cairo/Cairo.h"
#include "DisplayListFixture.h"
#include "wren/graphics/PixelFormat.h"

using heron::display::Bitmap;
using heron::display::BitmapData;
using heron::geom::Point;
using heron::geom::Rectangle;

namespace {

using BitmapDataTest = testsupport::DisplayListFixture;

uint32_t pixel(BitmapData& b, int32_t x, int32_t y) { return b.getPixel32(x, y); }

}  // namespace

TEST_F(BitmapDataTest, ConstructionFillsByTransparencyAndRaisesNegativeSizes) {
    struct Case {
        int32_t width, height;
        bool transparent;
        uint32_t fill;
        bool valid;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, true, 0xFFFFFFFF, false, 0},      {-5, 10, true, 0xFFFFFFFF, false, 0},
        {2, 2, true, 0x00FF0000, true, 0},       {2, 2, false, 0x00FF0000, true, 0xFFFF0000},
        {1, 1, true, 0xFFFFFFFF, true, 0xFFFFFFFF}, {3, 1, true, 0x80FF0000, true, 0x80FF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        BitmapData b(c.width, c.height, c.transparent, c.fill);
        EXPECT_EQ(b.readable, c.valid);
        EXPECT_EQ(b.__isValid, c.valid);
        EXPECT_EQ(static_cast<bool>(b.image), c.valid);
        EXPECT_EQ(b.width, std::max(c.width, 0));
        EXPECT_DOUBLE_EQ(b.rect->height, std::max(c.height, 0));
        EXPECT_EQ(b.__worldAlpha, 1);
        EXPECT_EQ(b.__renderTransform->a, 1);
        if (!c.valid) continue;
        EXPECT_EQ(b.image->buffer->format, wren::graphics::PixelFormat::BGRA32);
        EXPECT_TRUE(b.image->buffer->premultiplied);
        EXPECT_EQ(b.image->get_transparent(), c.transparent);
        for (int32_t x = 0; x < b.width; ++x) EXPECT_EQ(pixel(b, x, 0), c.expected);
    }
}

TEST_F(BitmapDataTest, BitmapsLargerThanTheDecodersAcceptAreRefusedBeforeAllocating) {
    struct Case {
        int32_t width, height;
        bool refused;
    };
    const Case cases[] = {
        {16385, 1, true},      // one side past what a texture holds
        {1, 16385, true},      //
        {8193, 8193, true},    // both sides fit, the pixel count does not
        {40000, 40000, true},  // the 32-bit byte count wraps to a small positive number
        {65536, 8192, true},   //
        {16384, 2, false},     // the largest side
        {2, 16384, false},     //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (!c.refused) {
            EXPECT_EQ(BitmapData(c.width, c.height).width, c.width);
            continue;
        }
        try {
            BitmapData(c.width, c.height, true, 0xFF00FF00);
            ADD_FAILURE() << "made";
        } catch (const heron::errors::ArgumentError& e) {
            EXPECT_EQ(e.message(), "Invalid BitmapData: " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     " pixels is too large.");
        }
    }
}

TEST_F(BitmapDataTest, FromImageCloneAndDispose) {
    EXPECT_FALSE(BitmapData::fromImage(nullptr));
    BitmapData source(2, 1, true, 0xFF336699);
    auto image = source.image->clone();
    auto adopted = BitmapData::fromImage(image, false);
    ASSERT_TRUE(adopted);
    EXPECT_FALSE(adopted->transparent);
    EXPECT_FALSE(image->get_transparent());
    EXPECT_EQ(adopted->width, 2);

    auto copy = source.clone();
    ASSERT_TRUE(copy && copy->image);
    EXPECT_NE(copy->image.get(), source.image.get());
    source.fillRect(source.rect.get(), 0xFF000000);
    EXPECT_EQ(pixel(*copy, 0, 0), 0xFF336699u);

    source.__framebuffer = runtime::make<runtime::Object>();
    source.readable = false;
    source.image = nullptr;
    auto shared = source.clone();
    EXPECT_EQ(shared->__framebuffer.get(), source.__framebuffer.get());
    EXPECT_TRUE(shared->__isValid);
    EXPECT_EQ(shared->width, 2);

    source.dispose();
    source.dispose();
    EXPECT_FALSE(source.rect);
    EXPECT_EQ(pixel(source, 0, 0), 0u);
    source.fillRect(runtime::make<Rectangle>(0, 0, 1, 1).get(), 0xFFFFFFFF);
    auto blank = source.clone();
    EXPECT_EQ(blank->width, 0);
    EXPECT_FALSE(blank->image);
    Rectangle grown(1, 1, 2, 2);
    source.__getBounds(grown, heron::geom::Matrix());
    EXPECT_EQ(grown.width, 2);
}

TEST_F(BitmapDataTest, PixelOperationsGoThroughTheImage) {
    BitmapData b(4, 4, true, 0);
    b.fillRect(runtime::make<Rectangle>(2, 2, 10, 10).get(), 0xFFFF0000);
    EXPECT_EQ(pixel(b, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel(b, 1, 1), 0u);
    EXPECT_EQ(pixel(b, -1, 0), 0u);
    b.fillRect(b.rect.get(), 0x00FF0000);
    EXPECT_EQ(pixel(b, 3, 3), 0u);

    BitmapData opaque(2, 2, false, 0);
    opaque.fillRect(opaque.rect.get(), 0x00FF0000);
    EXPECT_EQ(pixel(opaque, 1, 1), 0xFFFF0000u);

    BitmapData source(4, 4, true, 0xFF800000);
    BitmapData dest(4, 4, true, 0xFF0000FF);
    const int32_t version = dest.image->version;
    for (int32_t code : {3, 0, 16}) {
        dest.copyChannel(source, *source.rect, Point(), code, 8);
        dest.copyChannel(source, *source.rect, Point(), 1, code);
    }
    EXPECT_EQ(dest.image->version, version);
    dest.copyChannel(source, *source.rect, Point(), 1, 8);
    EXPECT_EQ(pixel(dest, 0, 0) >> 24, 0x80u);

    BitmapData target(4, 4, true, 0);
    target.copyPixels(&source, Rectangle(0, 0, 2, 2), Point(1, 1));
    EXPECT_EQ(pixel(target, 1, 1), 0xFF800000u);
    EXPECT_EQ(pixel(target, 0, 0), 0u);

    heron::geom::ColorTransform half;
    half.redMultiplier = 0.5;
    target.colorTransform(*target.rect, half);
    EXPECT_EQ(pixel(target, 1, 1), 0xFF400000u);

    const int32_t before = target.image->version;
    target.lock();
    target.unlock();
    EXPECT_EQ(target.image->version, before);
}

TEST_F(BitmapDataTest, ApplyAlphaWritesOneBytePerPixelAtMost) {
    BitmapData b(2, 1, true, 0xFFFFFFFF);
    heron::utils::ByteArray alpha;
    for (int32_t byte : {0x10, 0x20, 0x30, 0x40}) alpha.writeByte(byte);
    alpha.position = 0;
    const int32_t version = b.image->version;
    b.__applyAlpha(alpha);
    const auto& data = *b.image->buffer->data;
    EXPECT_EQ(data.buffer->getData()[data.byteOffset + 3], 0x10);
    EXPECT_EQ(data.buffer->getData()[data.byteOffset + 7], 0x20);
    EXPECT_EQ(alpha.position, 2);
    EXPECT_EQ(b.image->version, version + 1);
}

// The software surface through the real native cairo entries, bound into the table's slots.
class BitmapDataSurfaceTest : public testsupport::DisplayListFixture {
protected:
    using NativeCFFI = wren::_internal::backend::native::NativeCFFI;
    void SetUp() override {
        DisplayListFixture::SetUp();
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
        DisplayListFixture::TearDown();
    }
    std::vector<std::pair<std::string, decltype(NativeCFFI::getSlot_(""))>> saved;
};

TEST_F(BitmapDataSurfaceTest, TheSurfaceIsMadeOnceOverThePixelsThatGetPixel32Reads) {
    BitmapData b(20, 20, true, 0);
    auto* surface = b.getSurface();
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->isNull());
    EXPECT_EQ(b.getSurface(), surface);

    wren::graphics::cairo::Cairo cairo(*surface);
    cairo.setSourceRGB(1, 0, 0);
    cairo.arc(10, 10, 6, 0, 2 * 3.141592653589793);
    cairo.fill();
    wren::graphics::cairo::CairoSurface::flush(*surface);
    EXPECT_EQ(b.getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(1, 1), 0u);
    EXPECT_EQ(b.getPixel32(10, 17), 0u);

    b.readable = false;
    EXPECT_EQ(b.getSurface(), nullptr);
}

// Bitmap data without pixels in memory, in each state a caller by name can leave it in, has no
// surface to hand out (null), and the accessors that uses of its pixels go through answer the
// invalid bitmap data error naming what it lacks; bitmap data with pixels hands out its one surface.
TEST_F(BitmapDataSurfaceTest, PixelsAreAskedForThroughAccessorsThatRefuseBitmapDataWithoutThem) {
    const auto square = [] { return runtime::make<BitmapData>(4, 4, true, 0xFF00FF00u); };
    struct Case {
        const char* state;
        std::function<runtime::Ref<BitmapData>()> make;
        const char* message;
    };
    const Case cases[] = {
        {"disposed",
         [&] {
             auto b = square();
             b->dispose();
             return b;
         },
         "Invalid BitmapData: it has been disposed."},
        {"empty", [] { return runtime::make<BitmapData>(0, 3); }, "Invalid BitmapData: it holds no pixels (0 x 3)."},
        {"unreadable",
         [&] {
             auto b = square();
             b->readable = false;
             return b;
         },
         "Invalid BitmapData: its pixels are not readable."},
        {"its image written null",
         [&] {
             auto b = square();
             runtime::Value(b).setField("image", runtime::Value());
             return b;
         },
         "Invalid BitmapData: its image holds no pixels."},
        {"an image without a buffer",
         [&] {
             auto b = square();
             b->image = runtime::make<wren::graphics::Image>();
             return b;
         },
         "Invalid BitmapData: its image holds no pixels."},
        {"an image buffer without bytes",
         [&] {
             auto b = square();
             b->image->buffer->data = nullptr;
             return b;
         },
         "Invalid BitmapData: its image holds no pixels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const runtime::Ref<BitmapData> b = c.make();
        EXPECT_EQ(b->getSurface(), nullptr);
        EXPECT_FALSE(b->drawable_(BitmapData::DrawnFrom::Surface));
        for (const auto& use :
             std::vector<std::function<void()>>{[&] { (void)b->surface_(); }, [&] { b->surfaceDrawn_(); }}) {
            try {
                use();
                ADD_FAILURE() << "no error";
            } catch (const heron::errors::ArgumentError& e) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
    }
    BitmapData b(4, 4, true, 0xFF00FF00u);
    EXPECT_TRUE(b.drawable_(BitmapData::DrawnFrom::Surface));
    EXPECT_EQ(&b.surface_(), b.getSurface());
    const int32_t version = b.image->version;
    b.surfaceDrawn_();
    EXPECT_EQ(b.image->version, version + 1);
}

TEST_F(BitmapDataTest, BitmapsHitTheirPixelsAndFollowTheImageVersion) {
    auto data = runtime::make<BitmapData>(100, 50);
    auto bitmap = runtime::make<Bitmap>();
    EXPECT_EQ(bitmap->pixelSnapping, 1);
    EXPECT_EQ(bitmap->__drawableType, heron::display::DrawableType::BITMAP);
    bitmap->set_width(200);
    EXPECT_EQ(bitmap->get_scaleX(), 0);

    bitmap = runtime::make<Bitmap>(data, 0, true);
    EXPECT_EQ(bitmap->pixelSnapping, 0);
    EXPECT_TRUE(bitmap->smoothing);
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{0, 0, false}, Case{0.5, 0.5, true}, Case{100, 50, true}, Case{100.5, 10, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<heron::display::DisplayObject*> stack;
        EXPECT_EQ(bitmap->__hitTest(c.x, c.y, false, &stack, false, bitmap.get()), c.hit);
        EXPECT_EQ(stack.size(), c.hit ? 1u : 0u);
    }
    bitmap->__isMask = true;
    EXPECT_FALSE(bitmap->__hitTest(1, 1, false, nullptr, false, bitmap.get()));
    EXPECT_TRUE(bitmap->__hitTestMask(1, 1));
    bitmap->__isMask = false;

    bitmap->set_width(200);
    EXPECT_EQ(bitmap->get_scaleX(), 2);

    bitmap->set_bitmapData(data);
    EXPECT_FALSE(bitmap->smoothing);
    EXPECT_EQ(bitmap->__imageVersion, -1);
    bitmap->__imageVersion = data->image->version;
    bitmap->__renderDirty = false;
    bitmap->__enterFrame(16);
    EXPECT_FALSE(bitmap->__renderDirty);
    data->fillRect(data->rect.get(), 0xFF000000);
    bitmap->__enterFrame(16);
    EXPECT_TRUE(bitmap->__renderDirty);
}
