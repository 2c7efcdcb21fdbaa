// The per-pixel half of the image's pixel operations, for images whose pixels live in their
// buffer's bytes. Each operation calls its native entry point while native calls are enabled and
// runs its own loops otherwise; the native entries are registered over those same loops, so both
// paths compute the same pixels. Every operation that changes pixels marks the image changed.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/ImageChannel.h"
#include "wren/graphics/PixelFormat.h"
#include "wren/math/ColorMatrix.h"
#include "wren/math/Rectangle.h"
#include "wren/math/Vector2.h"

namespace wren::_internal::graphics {

namespace _ImageDataUtil {

// A rectangle on an image turned into the integers the loops walk: confined to the image's size,
// origin rounded up and size rounded down, with the byte position of its first pixel.
class ImageDataView : public runtime::Object {
    RUNTIME_CLASS(ImageDataView);

public:
    // Clamps `rect` in place (it stays the caller's object); null views the whole image.
    explicit ImageDataView(runtime::Ref<wren::graphics::Image> image, runtime::Ref<math::Rectangle> rect = nullptr);

    // Narrows the view to its intersection with the given rectangle.
    void clip(int32_t x, int32_t y, int32_t width, int32_t height);
    void __update();

    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t byteOffset = 0;
    runtime::Ref<wren::graphics::Image> image;
    runtime::Ref<math::Rectangle> rect;
    int32_t stride = 0;
    runtime::Ref<math::Rectangle> tempRect;
};

}  // namespace _ImageDataUtil

// Static operations only; it derives from Object so that they can be called by name.
class ImageDataUtil : public runtime::Object {
    RUNTIME_CLASS(ImageDataUtil);

public:
    using ImagePtr = runtime::Ref<wren::graphics::Image>;
    using RectPtr = runtime::Ref<math::Rectangle>;
    using PointPtr = runtime::Ref<math::Vector2>;

    static void colorTransform(const ImagePtr& image, const RectPtr& rect, const math::ColorMatrix& colorMatrix);
    static void copyChannel(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                            const PointPtr& destPoint, wren::graphics::ImageChannel sourceChannel,
                            wren::graphics::ImageChannel destChannel);
    // Throws "Invalid .set call. either view, or array must be not-null." when a whole-image
    // copy finds no source pixels.
    static void copyPixels(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                           const PointPtr& destPoint, const ImagePtr& alphaImage = nullptr,
                           const PointPtr& alphaPoint = nullptr, bool mergeAlpha = false);
    static void fillRect(const ImagePtr& image, const RectPtr& rect, int32_t color,
                         int32_t format = wren::graphics::PixelFormat::RGBA32);
    [[nodiscard]] static int32_t getPixel32(const ImagePtr& image, int32_t x, int32_t y,
                                            int32_t format = wren::graphics::PixelFormat::RGBA32);
    static void multiplyAlpha(const ImagePtr& image);
    static void unmultiplyAlpha(const ImagePtr& image);
    static void setFormat(const ImagePtr& image, int32_t format);

    // The own loops alone, without the native switch and without marking the image: what the
    // wren_image_data_util_* native entries run. Each returns false where it stopped early.
    static bool copyPixelsLoops_(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                                  const PointPtr& destPoint, const ImagePtr& alphaImage, const PointPtr& alphaPoint,
                                  bool mergeAlpha);
    static bool fillRectLoop_(const ImagePtr& image, const RectPtr& rect, uint32_t rgba);
    static bool colorTransformLoop_(const ImagePtr& image, const RectPtr& rect, const math::ColorMatrix& colorMatrix);
    static bool copyChannelLoop_(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                                  const PointPtr& destPoint, int32_t sourceChannel, int32_t destChannel);
    static bool multiplyAlphaLoop_(const ImagePtr& image);
    static bool unmultiplyAlphaLoop_(const ImagePtr& image);
    static bool setFormatLoop_(const ImagePtr& image, int32_t format);

};

}  // namespace wren::_internal::graphics
