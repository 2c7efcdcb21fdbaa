// The pixel operations of images whose pixels live in a canvas object. The colour transform,
// channel copy and pixel read turn their images back into data images and use ImageDataUtil; the
// fill and the copy drive the canvas's drawing context by name. No image of this kind is made by
// this system, so these run only for images handed in from elsewhere.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/graphics/Image.h"

namespace wren::_internal::graphics {

// Registered so that it can be made by name, as every class can; an instance holds nothing.
class ImageCanvasUtil : public runtime::Object {
    RUNTIME_CLASS(ImageCanvasUtil);

public:
    using ImagePtr = runtime::Ref<wren::graphics::Image>;

    static void convertToCanvas(const ImagePtr& image);
    static void convertToData(const ImagePtr& image);
    // The canvas object is the buffer's own; there is nothing to create.
    static void createCanvas(const ImagePtr& image, int32_t width, int32_t height);

    static void colorTransform(const ImagePtr& image, const runtime::Ref<math::Rectangle>& rect,
                               const math::ColorMatrix& colorMatrix);
    static void copyChannel(const ImagePtr& image, const ImagePtr& sourceImage,
                            const runtime::Ref<math::Rectangle>& sourceRect, const runtime::Ref<math::Vector2>& destPoint,
                            wren::graphics::ImageChannel sourceChannel, wren::graphics::ImageChannel destChannel);
    static void copyPixels(const ImagePtr& image, const ImagePtr& sourceImage,
                           const runtime::Ref<math::Rectangle>& sourceRect, const runtime::Ref<math::Vector2>& destPoint,
                           bool mergeAlpha);
    static void fillRect(const ImagePtr& image, const runtime::Ref<math::Rectangle>& rect, int32_t color, int32_t format);
    [[nodiscard]] static int32_t getPixel32(const ImagePtr& image, int32_t x, int32_t y, int32_t format);
};

}  // namespace wren::_internal::graphics
