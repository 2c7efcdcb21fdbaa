#include "wren/_internal/graphics/ImageCanvasUtil.h"

#include <cstdio>

#include "runtime/ClassInfo.h"
#include "runtime/Value.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/math/RGBA.h"

namespace wren::_internal::graphics {

using runtime::Value;
using wren::graphics::ImageType;
using wren::graphics::PixelFormat;

RUNTIME_REGISTER_CLASS(ImageCanvasUtil, "wren._internal.graphics.ImageCanvasUtil", runtime::Object) {}

namespace {
namespace image_canvas_util_detail {

void markChanged(wren::graphics::Image& image) {
    image.dirty = true;
    ++image.version;
}

void callContext(const Value& context, const char* method, std::vector<Value> args) {
    context.field(method).call(args);
}

}  // namespace image_canvas_util_detail
}  // namespace

void ImageCanvasUtil::convertToCanvas(const ImagePtr& image) { image->type = ImageType::CANVAS; }
void ImageCanvasUtil::convertToData(const ImagePtr& image) { image->type = ImageType::DATA; }
void ImageCanvasUtil::createCanvas(const ImagePtr&, int32_t, int32_t) {}

void ImageCanvasUtil::colorTransform(const ImagePtr& image, const runtime::Ref<math::Rectangle>& rect,
                                     const math::ColorMatrix& colorMatrix) {
    convertToData(image);
    ImageDataUtil::colorTransform(image, rect, colorMatrix);
}

void ImageCanvasUtil::copyChannel(const ImagePtr& image, const ImagePtr& sourceImage,
                                  const runtime::Ref<math::Rectangle>& sourceRect,
                                  const runtime::Ref<math::Vector2>& destPoint, wren::graphics::ImageChannel sourceChannel,
                                  wren::graphics::ImageChannel destChannel) {
    convertToData(sourceImage);
    convertToData(image);
    ImageDataUtil::copyChannel(image, sourceImage, sourceRect, destPoint, sourceChannel, destChannel);
}

int32_t ImageCanvasUtil::getPixel32(const ImagePtr& image, int32_t x, int32_t y, int32_t format) {
    convertToData(image);
    return ImageDataUtil::getPixel32(image, x, y, format);
}

void ImageCanvasUtil::fillRect(const ImagePtr& image, const runtime::Ref<math::Rectangle>& rect, int32_t color,
                               int32_t format) {
    convertToCanvas(image);
    math::RGBA fill = format == PixelFormat::ARGB32   ? math::RGBA::fromARGB(color)
                      : format == PixelFormat::BGRA32 ? math::RGBA::fromBGRA(color)
                                                      : math::RGBA(color);
    if (!image->get_transparent()) fill.set_a(255);
    const Value context(image->buffer->__srcContext);
    const double x = rect->x + image->offsetX, y = rect->y + image->offsetY;
    if (fill.a() < 255) image_canvas_util_detail::callContext(context, "clearRect", {x, y, rect->width, rect->height});
    if (fill.a() > 0) {
        char style[64];
        std::snprintf(style, sizeof style, "rgba(%u, %u, %u, %.15g)", fill.r(), fill.g(), fill.b(), fill.a() / 255.0);
        context.setField("fillStyle", Value(std::string(style)));
        image_canvas_util_detail::callContext(context, "fillRect", {x, y, rect->width, rect->height});
    }
    image_canvas_util_detail::markChanged(*image);
}

void ImageCanvasUtil::copyPixels(const ImagePtr& image, const ImagePtr& sourceImage,
                                 const runtime::Ref<math::Rectangle>& sourceRect,
                                 const runtime::Ref<math::Vector2>& destPoint, bool mergeAlpha) {
    const Value context(image->buffer->__srcContext);
    if (!mergeAlpha) context.setField("globalCompositeOperation", Value("copy"));
    const double w = sourceRect->width, h = sourceRect->height;
    image_canvas_util_detail::callContext(
        context, "drawImage",
        {Value(sourceImage->buffer->__srcCanvas), sourceRect->x + sourceImage->offsetX,
         sourceRect->y + sourceImage->offsetY, w, h, destPoint->x + image->offsetX, destPoint->y + image->offsetY, w, h});
    if (!mergeAlpha) context.setField("globalCompositeOperation", Value("source-over"));
    image_canvas_util_detail::markChanged(*image);
}

}  // namespace wren::_internal::graphics
