#include "wren/_internal/graphics/ImageDataUtil.h"

#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/graphics/ByteViews.h"
#include "wren/_internal/graphics/PixelLoops.h"
#include "wren/system/CFFI.h"

namespace wren::_internal::graphics {

using runtime::Ref;
using runtime::Value;
using wren::graphics::Image;
using wren::graphics::ImageBuffer;
using wren::graphics::ImageChannel;
using wren::graphics::PixelFormat;
using math::RGBA;
using NativeCFFI = backend::native::NativeCFFI;

namespace _ImageDataUtil {

ImageDataView::ImageDataView(Ref<Image> viewed, Ref<math::Rectangle> area) : image(std::move(viewed)) {
    if (!area) {
        area = runtime::make<math::Rectangle>(0, 0, image->width, image->height);
    } else {
        math::Rectangle& r = *area;
        if (r.x < 0) r.x = 0;
        if (r.y < 0) r.y = 0;
        if (r.x + r.width > image->width) r.width = image->width - r.x;
        if (r.y + r.height > image->height) r.height = image->height - r.y;
        if (r.width < 0) r.width = 0;
        if (r.height < 0) r.height = 0;
    }
    rect = std::move(area);
    stride = image->buffer ? image->buffer->get_stride() : 0;
    __update();
}

void ImageDataView::clip(int32_t cx, int32_t cy, int32_t cwidth, int32_t cheight) {
    if (!tempRect) tempRect = runtime::make<math::Rectangle>(0, 0, 0, 0);
    tempRect->setTo(cx, cy, cwidth, cheight);
    rect->intersection(*tempRect, rect);
    __update();
}

void ImageDataView::__update() {
    x = runtime::toInt32(std::ceil(rect->x));
    y = runtime::toInt32(std::ceil(rect->y));
    width = runtime::toInt32(std::floor(rect->width));
    height = runtime::toInt32(std::floor(rect->height));
    const int64_t offset = static_cast<int64_t>(stride) * (static_cast<int64_t>(y) + image->offsetY) +
                           4 * (static_cast<int64_t>(x) + image->offsetX);
    byteOffset = static_cast<int32_t>(static_cast<uint32_t>(offset));
}

RUNTIME_REGISTER_CLASS(ImageDataView, "wren._internal.graphics._ImageDataUtil.ImageDataView", runtime::Object) {
    c.field("x", &ImageDataView::x)
        .field("y", &ImageDataView::y)
        .field("height", &ImageDataView::height)
        .field("width", &ImageDataView::width)
        .field("byteOffset", &ImageDataView::byteOffset)
        .field("image", &ImageDataView::image)
        .field("rect", &ImageDataView::rect)
        .field("stride", &ImageDataView::stride)
        .field("tempRect", &ImageDataView::tempRect);
    c.method("clip", &ImageDataView::clip).method("__update", &ImageDataView::__update);
    c.constructor([](runtime::Args a) {
        return runtime::make<ImageDataView>(runtime::arg<Ref<Image>>(a, 0),
                                            runtime::argOr<Ref<math::Rectangle>>(a, 1, nullptr));
    });
}

}  // namespace _ImageDataUtil

namespace {
namespace image_data_util_detail {

using _ImageDataUtil::ImageDataView;
using PixelLoops::Region;

Ref<utils::UInt8Array> dataOf(const Ref<Image>& image) {
    return image && image->buffer ? image->buffer->data : nullptr;
}

void markChanged(Image& image) {
    image.dirty = true;
    ++image.version;
}

// The loops' region for the first `rows` × `columns` pixels of a view, checked against the store.
// Positions are taken from the start of the byte store, plus the byte view's own offset when asked.
Region region(const ImageDataView& view, const utils::UInt8Array& data, int32_t columns, int32_t rows,
              bool addViewOffset = true, int32_t bytesPerPixel = 4) {
    const ImageBuffer& buffer = *view.image->buffer;
    Region out;
    out.stride = view.stride;
    out.width = columns > 0 && rows > 0 ? columns : 0;
    out.height = columns > 0 && rows > 0 ? rows : 0;
    out.format = buffer.format;
    out.premultiplied = buffer.premultiplied;
    if (out.width == 0) return out;
    // From the view's numbers in 64 bits: the 32-bit byteOffset could wrap into the buffer.
    const int64_t offset = static_cast<int64_t>(view.stride) * (static_cast<int64_t>(view.y) + view.image->offsetY) +
                           4 * (static_cast<int64_t>(view.x) + view.image->offsetX);
    const int64_t start = offset + (addViewOffset ? data.byteOffset : 0);
    out.first = ByteViews::checkedRows(data, start, view.stride, rows, static_cast<int64_t>(columns) * bytesPerPixel);
    return out;
}

int32_t channelNumber(ImageChannel channel) { return static_cast<int32_t>(channel); }

const uint8_t* tableBytes(const Ref<utils::UInt8Array>& table) {
    return ByteViews::checkedRows(*table, table->byteOffset, 256, 1, 256);
}

}  // namespace image_data_util_detail
}  // namespace

// ---- copy ----

void ImageDataUtil::copyPixels(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                               const PointPtr& destPoint, const ImagePtr& alphaImage, const PointPtr& alphaPoint,
                               bool mergeAlpha) {
    // Callers by name can hand over nulls; there is nothing to copy then.
    if (!image || !sourceImage || !sourceRect || !destPoint) return;
    const math::Rectangle& sr = *sourceRect;
    const math::Vector2& dp = *destPoint;
    if (image->width == sourceImage->width && image->height == sourceImage->height && sr.width == sourceImage->width &&
        sr.height == sourceImage->height && sr.x == 0 && sr.y == 0 && dp.x == 0 && dp.y == 0 && !alphaImage &&
        !alphaPoint && !mergeAlpha && image->get_format() == sourceImage->get_format()) {
        const auto source = image_data_util_detail::dataOf(sourceImage);
        if (!source) throw runtime::Exception("Invalid .set call. either view, or array must be not-null.");
        const auto dest = image_data_util_detail::dataOf(image);
        if (!dest) return;
        // One block copy; the destination view's own offset is not added.
        dest->buffer->blit(0, source->buffer, source->byteOffset, source->byteLength);
        image_data_util_detail::markChanged(*image);
        return;
    }
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_copy_pixels(Value(image), Value(sourceImage), Value(sourceRect),
                                                     Value(destPoint), Value(alphaImage), Value(alphaPoint), mergeAlpha);
        image_data_util_detail::markChanged(*image);
        return;
    }
    if (copyPixelsLoops_(image, sourceImage, sourceRect, destPoint, alphaImage, alphaPoint, mergeAlpha)) {
        image_data_util_detail::markChanged(*image);
    }
}

bool ImageDataUtil::copyPixelsLoops_(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                                      const PointPtr& destPoint, const ImagePtr& alphaImage,
                                      const PointPtr& alphaPoint, bool mergeAlpha) {
    using namespace image_data_util_detail;
    const auto sourceData = dataOf(sourceImage);
    const auto destData = dataOf(image);
    if (!sourceData || !destData || !sourceRect || !destPoint) return false;

    // The views' own rectangles (and the clip's scratch one) live on this frame: a copy allocates
    // nothing. They are declared first, so that the views holding them go first.
    math::Rectangle destRect(destPoint->x, destPoint->y);
    math::Rectangle alphaRect;
    math::Rectangle clipScratch;
    ImageDataView sourceView(sourceImage, sourceRect);
    destRect.width = sourceView.width;
    destRect.height = sourceView.height;
    ImageDataView destView(image, Ref<math::Rectangle>(&destRect));
    const ImageBuffer& sourceBuffer = *sourceImage->buffer;
    const ImageBuffer& destBuffer = *image->buffer;
    const auto sourceBytesPerPixel = static_cast<int32_t>(static_cast<double>(sourceBuffer.bitsPerPixel) * 0.125);
    const auto destBytesPerPixel = static_cast<int32_t>(static_cast<double>(destBuffer.bitsPerPixel) * 0.125);
    const bool useAlphaImage = alphaImage && alphaImage->get_transparent();
    const bool blend = mergeAlpha || (useAlphaImage && !image->get_transparent()) ||
                       (!image->get_transparent() && sourceImage->get_transparent());

    if (!useAlphaImage) {
        const int32_t columns = destView.width;
        const int32_t rows = destView.height;
        if (!blend) {
            if (sourceBuffer.format == destBuffer.format && sourceBuffer.premultiplied == destBuffer.premultiplied &&
                sourceBytesPerPixel == destBytesPerPixel) {
                // Row copies address the stores from their start, as block copies do.
                const Region dest = region(destView, *destData, columns, rows, false, destBytesPerPixel);
                const Region source = region(sourceView, *sourceData, columns, rows, false, destBytesPerPixel);
                if (destBytesPerPixel > 0) PixelLoops::copyRows(dest, source, destBytesPerPixel);
            } else {
                PixelLoops::convertPixels(region(destView, *destData, columns, rows),
                                          region(sourceView, *sourceData, columns, rows));
            }
        } else {
            PixelLoops::blendPixels(region(destView, *destData, columns, rows),
                                    region(sourceView, *sourceData, columns, rows));
        }
        return true;
    }

    const double alphaX = alphaPoint ? alphaPoint->x : 0.0;
    const double alphaY = alphaPoint ? alphaPoint->y : 0.0;
    const auto alphaData = dataOf(alphaImage);
    const int32_t alphaFormat = alphaImage->buffer->format;
    alphaRect.setTo(sourceView.x + alphaX, sourceView.y + alphaY, sourceView.width, sourceView.height);
    ImageDataView alphaView(alphaImage, Ref<math::Rectangle>(&alphaRect));
    destView.tempRect = Ref<math::Rectangle>(&clipScratch);
    destView.clip(runtime::toInt32(std::trunc(destPoint->x)), runtime::toInt32(std::trunc(destPoint->y)),
                  alphaView.width, alphaView.height);
    if (!alphaData) return true;
    const int32_t columns = destView.width;
    const int32_t rows = destView.height;
    const int32_t maskByte = alphaFormat == PixelFormat::ARGB32 ? 0 : 3;
    const Region dest = region(destView, *destData, columns, rows);
    const Region source = region(sourceView, *sourceData, columns, rows);
    const Region alpha = region(alphaView, *alphaData, columns, rows);
    if (blend) {
        PixelLoops::blendMaskedPixels(dest, source, alpha, maskByte);
    } else {
        PixelLoops::maskPixels(dest, source, alpha, maskByte);
    }
    return true;
}

// ---- fill ----

void ImageDataUtil::fillRect(const ImagePtr& image, const RectPtr& rect, int32_t color, int32_t format) {
    RGBA fill = format == PixelFormat::ARGB32   ? RGBA::fromARGB(color)
                : format == PixelFormat::BGRA32 ? RGBA::fromBGRA(color)
                                                : RGBA(color);
    if (!image) return;
    if (!image->get_transparent()) fill.set_a(255);
    if (!image_data_util_detail::dataOf(image)) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_fill_rect(Value(image), Value(rect), static_cast<int32_t>((fill.value >> 16) & 0xFFFF),
                                                   static_cast<int32_t>(fill.value & 0xFFFF));
    } else {
        fillRectLoop_(image, rect, fill.value);
    }
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::fillRectLoop_(const ImagePtr& image, const RectPtr& rect, uint32_t rgba) {
    const auto data = image_data_util_detail::dataOf(image);
    if (!data) return false;
    RGBA fill(rgba);
    if (image->buffer->premultiplied) fill.premultiply();
    const _ImageDataUtil::ImageDataView view(image, rect);
    PixelLoops::fill(image_data_util_detail::region(view, *data, view.width, view.height), fill);
    return true;
}

// ---- colour transform ----

void ImageDataUtil::colorTransform(const ImagePtr& image, const RectPtr& rect, const math::ColorMatrix& colorMatrix) {
    if (!image_data_util_detail::dataOf(image) || !colorMatrix) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_color_transform(Value(image), Value(rect), Value(colorMatrix));
    } else {
        colorTransformLoop_(image, rect, colorMatrix);
    }
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::colorTransformLoop_(const ImagePtr& image, const RectPtr& rect, const math::ColorMatrix& colorMatrix) {
    using Tables = math::_ColorMatrix::ColorMatrix_Impl_;
    const auto data = image_data_util_detail::dataOf(image);
    if (!data || !colorMatrix) return false;
    const _ImageDataUtil::ImageDataView view(image, rect);
    const uint8_t* alpha = image_data_util_detail::tableBytes(Tables::getAlphaTable(colorMatrix));
    const uint8_t* red = image_data_util_detail::tableBytes(Tables::getRedTable(colorMatrix));
    const uint8_t* green = image_data_util_detail::tableBytes(Tables::getGreenTable(colorMatrix));
    const uint8_t* blue = image_data_util_detail::tableBytes(Tables::getBlueTable(colorMatrix));
    PixelLoops::colorTransform(image_data_util_detail::region(view, *data, view.width, view.height), red, green, blue,
                               alpha);
    return true;
}

// ---- channel copy ----

void ImageDataUtil::copyChannel(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                                const PointPtr& destPoint, ImageChannel sourceChannel, ImageChannel destChannel) {
    const int32_t destIndex = image_data_util_detail::channelNumber(destChannel);
    const int32_t sourceIndex = image_data_util_detail::channelNumber(sourceChannel);
    if (!image_data_util_detail::dataOf(image) || !image_data_util_detail::dataOf(sourceImage)) return;
    if (!sourceRect || !destPoint) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_copy_channel(Value(image), Value(sourceImage), Value(sourceRect),
                                                      Value(destPoint), sourceIndex, destIndex);
    } else {
        copyChannelLoop_(image, sourceImage, sourceRect, destPoint, sourceIndex, destIndex);
    }
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::copyChannelLoop_(const ImagePtr& image, const ImagePtr& sourceImage, const RectPtr& sourceRect,
                                      const PointPtr& destPoint, int32_t sourceChannel, int32_t destChannel) {
    using image_data_util_detail::region;
    const auto destData = image_data_util_detail::dataOf(image);
    const auto sourceData = image_data_util_detail::dataOf(sourceImage);
    if (!destData || !sourceData || !destPoint) return false;
    math::Rectangle destRect(destPoint->x, destPoint->y);
    const _ImageDataUtil::ImageDataView sourceView(sourceImage, sourceRect);
    destRect.width = sourceView.width;
    destRect.height = sourceView.height;
    const _ImageDataUtil::ImageDataView destView(image, Ref<math::Rectangle>(&destRect));
    PixelLoops::copyChannel(region(destView, *destData, destView.width, destView.height),
                            region(sourceView, *sourceData, destView.width, destView.height), sourceChannel & 3,
                            destChannel & 3);
    return true;
}

// ---- pixel read ----

int32_t ImageDataUtil::getPixel32(const ImagePtr& image, int32_t x, int32_t y, int32_t format) {
    if (!image || !image->buffer || !image->buffer->data) return 0;
    const utils::UInt8Array* data = image->buffer->data.get();
    const ImageBuffer& buffer = *image->buffer;
    const int64_t position =
        4 * ((static_cast<int64_t>(y) + image->offsetY) * buffer.width + (static_cast<int64_t>(x) + image->offsetX));
    // A buffer smaller than its image has no pixel there.
    const int64_t start = data->byteOffset + position;
    if (position < 0 || start < 0 || start + 4 > ByteViews::storeLength(*data)) return 0;
    const RGBA p = RGBA::readPixel(ByteViews::storeStart(*data) + start, buffer.format, buffer.premultiplied);
    switch (format) {
        case PixelFormat::ARGB32: return p.toARGB();
        case PixelFormat::BGRA32: return p.toBGRA();
        default: return static_cast<int32_t>(p.value);
    }
}

// ---- whole-buffer conversions ----

namespace {
namespace image_data_util_detail {
// The whole view's pixels, checked against the store.
uint8_t* wholeView(const utils::UInt8Array& data, int64_t& pixels) {
    pixels = static_cast<int64_t>(static_cast<double>(data.length) * 0.25);
    if (pixels <= 0) return nullptr;
    return ByteViews::checkedRows(data, data.byteOffset, 0, 1, pixels * 4);
}
}  // namespace image_data_util_detail
}  // namespace

void ImageDataUtil::multiplyAlpha(const ImagePtr& image) {
    if (!image_data_util_detail::dataOf(image) || !image->buffer->transparent) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_multiply_alpha(Value(image));
    } else {
        multiplyAlphaLoop_(image);
    }
    image->buffer->premultiplied = true;
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::multiplyAlphaLoop_(const ImagePtr& image) {
    const auto data = image_data_util_detail::dataOf(image);
    if (!data) return false;
    int64_t pixels = 0;
    if (uint8_t* bytes = image_data_util_detail::wholeView(*data, pixels)) {
        PixelLoops::multiplyAlpha(bytes, pixels, image->buffer->format);
    }
    return true;
}

void ImageDataUtil::unmultiplyAlpha(const ImagePtr& image) {
    if (!image_data_util_detail::dataOf(image)) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_unmultiply_alpha(Value(image));
    } else {
        unmultiplyAlphaLoop_(image);
    }
    image->buffer->premultiplied = false;
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::unmultiplyAlphaLoop_(const ImagePtr& image) {
    const auto data = image_data_util_detail::dataOf(image);
    if (!data) return false;
    int64_t pixels = 0;
    if (uint8_t* bytes = image_data_util_detail::wholeView(*data, pixels)) {
        PixelLoops::unmultiplyAlpha(bytes, pixels, image->buffer->format);
    }
    return true;
}

void ImageDataUtil::setFormat(const ImagePtr& image, int32_t format) {
    if (!image_data_util_detail::dataOf(image)) return;
    if (system::CFFI::enabled) {
        NativeCFFI::wren_image_data_util_set_format(Value(image), format);
    } else {
        setFormatLoop_(image, format);
    }
    image->buffer->format = format;
    image_data_util_detail::markChanged(*image);
}

bool ImageDataUtil::setFormatLoop_(const ImagePtr& image, int32_t format) {
    const auto data = image_data_util_detail::dataOf(image);
    if (!data) return false;
    int64_t pixels = 0;
    if (uint8_t* bytes = image_data_util_detail::wholeView(*data, pixels)) {
        PixelLoops::setFormat(bytes, pixels, image->buffer->format, format);
    }
    return true;
}

// ---- by name ----

RUNTIME_REGISTER_CLASS(ImageDataUtil, "wren._internal.graphics.ImageDataUtil", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    using ImagePtr = ImageDataUtil::ImagePtr;
    using Rect = Ref<math::Rectangle>;
    using Point = Ref<math::Vector2>;
    // Every loop leaves a null image, rectangle, point or matrix alone, so each may be null.
    const auto image = [](Args a, size_t i) { return runtime::argOr<ImagePtr>(a, i, nullptr); };
    const auto rect = [](Args a, size_t i) { return runtime::argOr<Rect>(a, i, nullptr); };
    const auto point = [](Args a, size_t i) { return runtime::argOr<Point>(a, i, nullptr); };
    c.staticMethod("copyPixels", 7, [=](Args a) {
         ImageDataUtil::copyPixels(image(a, 0), image(a, 1), rect(a, 2), point(a, 3), image(a, 4), point(a, 5),
                                   arg<bool>(a, 6));
         return Value();
     })
        .staticMethod("fillRect", 4, [=](Args a) {
            ImageDataUtil::fillRect(image(a, 0), rect(a, 1), arg<int32_t>(a, 2), arg<int32_t>(a, 3));
            return Value();
        })
        .staticMethod("colorTransform", 3, [=](Args a) {
            ImageDataUtil::colorTransform(image(a, 0), rect(a, 1),
                                          runtime::argOr<Ref<utils::Float32Array>>(a, 2, nullptr));
            return Value();
        })
        .staticMethod("copyChannel", 6, [=](Args a) {
            ImageDataUtil::copyChannel(image(a, 0), image(a, 1), rect(a, 2), point(a, 3), arg<ImageChannel>(a, 4),
                                       arg<ImageChannel>(a, 5));
            return Value();
        })
        .staticMethod("getPixel32", 4, [=](Args a) {
            return Value(
                ImageDataUtil::getPixel32(image(a, 0), arg<int32_t>(a, 1), arg<int32_t>(a, 2), arg<int32_t>(a, 3)));
        })
        .staticMethod("multiplyAlpha", 1, [=](Args a) {
            ImageDataUtil::multiplyAlpha(image(a, 0));
            return Value();
        })
        .staticMethod("unmultiplyAlpha", 1, [=](Args a) {
            ImageDataUtil::unmultiplyAlpha(image(a, 0));
            return Value();
        })
        .staticMethod("setFormat", 2, [=](Args a) {
            ImageDataUtil::setFormat(image(a, 0), arg<int32_t>(a, 1));
            return Value();
        });
}

// ---- native entries ----
// The wren_image_data_util_* entries of the native table run the loops above: the native layer
// cannot see the image classes, so the one copy of the loops lives here.

namespace {
namespace image_data_util_entries {

Ref<Image> imageArg(const Value& v) { return v.as<Image>(); }

void copyPixels(const Value& image, const Value& sourceImage, const Value& sourceRect, const Value& destPoint,
                const Value& alphaImage, const Value& alphaPoint, bool mergeAlpha) {
    ImageDataUtil::copyPixelsLoops_(imageArg(image), imageArg(sourceImage), sourceRect.as<math::Rectangle>(),
                                     destPoint.as<math::Vector2>(), imageArg(alphaImage), alphaPoint.as<math::Vector2>(),
                                     mergeAlpha);
}
void fillRect(const Value& image, const Value& rect, int32_t high, int32_t low) {
    const uint32_t rgba = (static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF);
    ImageDataUtil::fillRectLoop_(imageArg(image), rect.as<math::Rectangle>(), rgba);
}
void colorTransform(const Value& image, const Value& rect, const Value& colorMatrix) {
    ImageDataUtil::colorTransformLoop_(imageArg(image), rect.as<math::Rectangle>(), colorMatrix.as<utils::Float32Array>());
}
void copyChannel(const Value& image, const Value& sourceImage, const Value& sourceRect, const Value& destPoint,
                 int32_t sourceChannel, int32_t destChannel) {
    ImageDataUtil::copyChannelLoop_(imageArg(image), imageArg(sourceImage), sourceRect.as<math::Rectangle>(),
                                     destPoint.as<math::Vector2>(), sourceChannel, destChannel);
}
void multiplyAlpha(const Value& image) { ImageDataUtil::multiplyAlphaLoop_(imageArg(image)); }
void unmultiplyAlpha(const Value& image) { ImageDataUtil::unmultiplyAlphaLoop_(imageArg(image)); }
void setFormat(const Value& image, int32_t format) { ImageDataUtil::setFormatLoop_(imageArg(image), format); }

}  // namespace image_data_util_entries
}  // namespace

NATIVE_ENTRY(wren_image_data_util_copy_pixels, image_data_util_entries::copyPixels);
NATIVE_ENTRY(wren_image_data_util_fill_rect, image_data_util_entries::fillRect);
NATIVE_ENTRY(wren_image_data_util_color_transform, image_data_util_entries::colorTransform);
NATIVE_ENTRY(wren_image_data_util_copy_channel, image_data_util_entries::copyChannel);
NATIVE_ENTRY(wren_image_data_util_multiply_alpha, image_data_util_entries::multiplyAlpha);
NATIVE_ENTRY(wren_image_data_util_unmultiply_alpha, image_data_util_entries::unmultiplyAlpha);
NATIVE_ENTRY(wren_image_data_util_set_format, image_data_util_entries::setFormat);

}  // namespace wren::_internal::graphics
