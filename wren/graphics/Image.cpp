#include "wren/graphics/Image.h"

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeCodes.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/graphics/ByteViews.h"
#include "wren/_internal/graphics/ImageCanvasUtil.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/net/_HTTPRequest_wren_graphics_Image.h"
#include "wren/system/CFFI.h"

namespace wren::graphics {

using runtime::Ref;
using runtime::Value;
using _internal::graphics::ImageCanvasUtil;
using _internal::graphics::ImageDataUtil;
using NativeCFFI = _internal::backend::native::NativeCFFI;

namespace {
namespace image_detail {

// What the decoder is handed: a zero-length view, 0 × 0, RGBA32, straight, transparent.
Ref<ImageBuffer> emptyDecodeBuffer() {
    return runtime::make<ImageBuffer>(_internal::graphics::ByteViews::create(0));
}

Ref<math::Rectangle> shifted(const Ref<math::Rectangle>& r, int32_t dx, int32_t dy) {
    if (!r) return nullptr;
    return runtime::make<math::Rectangle>(r->x + dx, r->y + dy, r->width, r->height);
}
Ref<math::Vector2> shifted(const Ref<math::Vector2>& p, int32_t dx, int32_t dy) {
    if (!p) return nullptr;
    return runtime::make<math::Vector2>(p->x + dx, p->y + dy);
}

// A FLASH image hands each operation to its platform bitmap object by name.
Value forward(const Image& image, const char* method, std::vector<Value> args) {
    const Value target(image.buffer->__srcBitmapData);
    return target.field(method).call(args);
}

}  // namespace image_detail
}  // namespace

Image::Image(Ref<ImageBuffer> buffer, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height,
             std::optional<int32_t> color, std::optional<ImageType> type)
    : height(height), offsetX(offsetX), offsetY(offsetY), type(type.value_or(ImageType::DATA)), width(width) {
    if (buffer) {
        __fromImageBuffer(std::move(buffer));
        return;
    }
    if (width <= 0 || height <= 0) return;
    // The decoders' limit: no image is larger than a picture the program could load, and the byte
    // count below cannot wrap.
    if ((this->type == ImageType::DATA || this->type == ImageType::CANVAS) &&
        !runtime::native::image_limit::fits(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
        throw runtime::Exception("Invalid Image: " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is too large.");
    }
    switch (this->type) {
        case ImageType::DATA:
            this->buffer = runtime::make<ImageBuffer>(_internal::graphics::ByteViews::create(width * height * 4), width, height);
            break;
        case ImageType::CANVAS: this->buffer = runtime::make<ImageBuffer>(nullptr, width, height); break;
        default: return;
    }
    if (color && *color != 0) fillRect(runtime::make<math::Rectangle>(0, 0, width, height), *color);
}

void Image::__fromImageBuffer(Ref<ImageBuffer> value) {
    buffer = std::move(value);
    if (!buffer) return;
    if (width == -1) width = buffer->width;
    if (height == -1) height = buffer->height;
}

Ref<Image> Image::clone() {
    if (buffer) {
        auto copy = runtime::make<Image>(buffer->clone(), offsetX, offsetY, width, height, std::nullopt, type);
        copy->version = version;
        return copy;
    }
    return runtime::make<Image>(nullptr, offsetX, offsetY, width, height, std::nullopt, type);
}

bool Image::decodeResult(const Value& result, const OnLoad& onload) {
    auto decoded = result.as<ImageBuffer>();
    if (!decoded) return false;
    __fromImageBuffer(decoded);
    if (onload) onload(Ref<Image>(this));
    return true;
}

bool Image::__fromBytes(const Ref<utils::Bytes>& bytes, const OnLoad& onload) {
    runtime::native::clearFailure();
    const Value result = NativeCFFI::wren_image_load_bytes(Value(bytes), Value(image_detail::emptyDecodeBuffer()));
    return decodeResult(result, onload);
}

Ref<ImageBuffer> Image::decodeBuffer(const Ref<utils::Bytes>& bytes) {
    runtime::native::clearFailure();
    return NativeCFFI::wren_image_load_bytes(Value(bytes), Value(image_detail::emptyDecodeBuffer())).as<ImageBuffer>();
}

Ref<Image> Image::fromDecodedBuffer(Ref<ImageBuffer> buffer) {
    if (!buffer) return nullptr;
    auto image = runtime::make<Image>();
    image->__fromImageBuffer(std::move(buffer));
    return image;
}

bool Image::__fromFile(const std::string& path, const OnLoad& onload, const OnError&) {
    runtime::native::clearFailure();
    if (!system::CFFI::enabled) return false;
    const Value result = NativeCFFI::wren_image_load_file(Value(path), Value(image_detail::emptyDecodeBuffer()));
    return decodeResult(result, onload);
}

Ref<Image> Image::fromBytes(const Ref<utils::Bytes>& bytes) {
    if (!bytes) return nullptr;
    auto image = runtime::make<Image>();
    return image->__fromBytes(bytes) ? image : nullptr;
}

Ref<Image> Image::fromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    auto image = runtime::make<Image>();
    return image->__fromFile(*path) ? image : nullptr;
}

Ref<app::Future> Image::loadFromBytes(const Ref<utils::Bytes>& bytes) {
    if (!bytes) return app::Future::withValue(Value());
    // Reference counts are not atomic: the worker gets plain bytes and makes its own objects.
    const uint8_t* first = bytes->getData();
    auto copy = std::make_shared<const std::vector<uint8_t>>(first, first ? first + bytes->availableLength() : first);
    app::Future::Work work([copy]() -> Value {
        auto own = utils::Bytes::_new(static_cast<int32_t>(copy->size()), runtime::make<utils::BytesData>(*copy));
        return Value(fromBytes(own));
    });
    return runtime::make<app::Future>(std::move(work), true);
}

Ref<app::Future> Image::loadFromFile(const std::optional<std::string>& path) {
    if (!path) return app::Future::withValue(Value());
    auto request = runtime::make<net::_HTTPRequest_wren_graphics_Image>();
    return request->load(path)->then([where = *path](const Value& image) {
        // The bytes were decoded just now, here or on the file worker, whose reason was carried
        // over to this thread: the recorded failure is theirs.
        return image.isNull() ? app::Future::withError(Value(where + ": " + runtime::native::failureReason()))
                              : app::Future::withValue(image);
    });
}

Ref<utils::UInt8Array> Image::get_data() const { return buffer ? buffer->data : nullptr; }
int32_t Image::get_format() const { return buffer ? buffer->format : PixelFormat::RGBA32; }
bool Image::get_premultiplied() const { return buffer && buffer->premultiplied; }
bool Image::get_transparent() const { return buffer && buffer->transparent; }

int32_t Image::set_format(int32_t value) {
    if (!buffer) return value;
    if (value != buffer->format && type == ImageType::DATA) ImageDataUtil::setFormat(Ref<Image>(this), value);
    buffer->format = value;
    return value;
}

bool Image::set_premultiplied(bool value) {
    if (!buffer) return value;
    if (value && !buffer->premultiplied && (type == ImageType::CANVAS || type == ImageType::DATA)) {
        ImageDataUtil::multiplyAlpha(Ref<Image>(this));
    } else if (!value && buffer->premultiplied && type == ImageType::DATA) {
        ImageDataUtil::unmultiplyAlpha(Ref<Image>(this));
    }
    return value;
}

bool Image::set_transparent(bool value) {
    if (!buffer) return false;
    buffer->transparent = value;
    return value;
}

Ref<math::Rectangle> Image::get_rect() const { return runtime::make<math::Rectangle>(0, 0, width, height); }

Ref<math::Rectangle> Image::__clipRect(const Ref<math::Rectangle>& r) const {
    if (!r) return nullptr;
    if (r->x < 0) {
        r->width += r->x;
        r->x = 0;
        if (r->x + r->width <= 0) return nullptr;
    }
    if (r->y < 0) {
        r->height += r->y;
        r->y = 0;
        if (r->y + r->height <= 0) return nullptr;
    }
    if (r->x + r->width >= width) {
        r->width -= r->x + r->width - width;
        if (r->width <= 0) return nullptr;
    }
    if (r->y + r->height >= height) {
        r->height -= r->y + r->height - height;
        if (r->height <= 0) return nullptr;
    }
    return r;
}

void Image::colorTransform(Ref<math::Rectangle> r, const math::ColorMatrix& colorMatrix) {
    r = __clipRect(r);
    if (!buffer || !r) return;
    switch (type) {
        case ImageType::DATA: ImageDataUtil::colorTransform(Ref<Image>(this), r, colorMatrix); break;
        case ImageType::CANVAS: ImageCanvasUtil::colorTransform(Ref<Image>(this), r, colorMatrix); break;
        case ImageType::FLASH:
            image_detail::forward(*this, "colorTransform",
                                  {Value(image_detail::shifted(r, offsetX, offsetY)), Value(colorMatrix)});
            break;
        case ImageType::CUSTOM: break;
    }
}

void Image::copyChannel(Ref<Image> sourceImage, Ref<math::Rectangle> sourceRect, const Ref<math::Vector2>& destPoint,
                        ImageChannel sourceChannel, ImageChannel destChannel) {
    sourceRect = __clipRect(sourceRect);
    if (!buffer || !sourceRect || !sourceImage || !destPoint) return;
    if (destChannel == ImageChannel::ALPHA && !get_transparent()) return;
    if (sourceRect->width <= 0 || sourceRect->height <= 0) return;
    if (sourceRect->x + sourceRect->width > sourceImage->width) sourceRect->width = sourceImage->width - sourceRect->x;
    if (sourceRect->y + sourceRect->height > sourceImage->height) sourceRect->height = sourceImage->height - sourceRect->y;
    switch (type) {
        case ImageType::DATA:
            ImageDataUtil::copyChannel(Ref<Image>(this), sourceImage, sourceRect, destPoint, sourceChannel, destChannel);
            break;
        case ImageType::CANVAS:
            ImageCanvasUtil::copyChannel(Ref<Image>(this), sourceImage, sourceRect, destPoint, sourceChannel, destChannel);
            break;
        case ImageType::FLASH:
            image_detail::forward(
                *this, "copyChannel",
                {Value(sourceImage->buffer ? sourceImage->buffer->__srcBitmapData : nullptr),
                 Value(image_detail::shifted(sourceRect, sourceImage->offsetX, sourceImage->offsetY)),
                 Value(image_detail::shifted(destPoint, offsetX, offsetY)), Value(static_cast<int32_t>(sourceChannel)),
                 Value(static_cast<int32_t>(destChannel))});
            break;
        case ImageType::CUSTOM: break;
    }
}

void Image::copyPixels(Ref<Image> sourceImage, const Ref<math::Rectangle>& sourceRect, const Ref<math::Vector2>& destPoint,
                       Ref<Image> alphaImage, Ref<math::Vector2> alphaPoint, bool mergeAlpha) {
    if (!buffer || !sourceImage || !sourceRect || !destPoint) return;
    math::Rectangle& sr = *sourceRect;
    math::Vector2& dp = *destPoint;
    if (sr.width <= 0 || sr.height <= 0) return;
    if (width <= 0 || height <= 0) return;
    if (sr.x + sr.width > sourceImage->width) sr.width = sourceImage->width - sr.x;
    if (sr.y + sr.height > sourceImage->height) sr.height = sourceImage->height - sr.y;
    if (sr.x < 0) {
        sr.width += sr.x;
        sr.x = 0;
    }
    if (sr.y < 0) {
        sr.height += sr.y;
        sr.y = 0;
    }
    if (dp.x + sr.width > width) sr.width = width - dp.x;
    if (dp.y + sr.height > height) sr.height = height - dp.y;
    if (dp.x < 0) {
        sr.width += dp.x;
        sr.x -= dp.x;
        dp.x = 0;
    }
    if (dp.y < 0) {
        sr.height += dp.y;
        sr.y -= dp.y;
        dp.y = 0;
    }
    // Copying onto itself over a region still to be read: read from a snapshot instead.
    if (sourceImage.get() == this && dp.x < sr.x + sr.width && dp.y < sr.y + sr.height) sourceImage = clone();
    if (alphaImage == sourceImage && (!alphaPoint || (alphaPoint->x == 0 && alphaPoint->y == 0))) {
        alphaImage = nullptr;
        alphaPoint = nullptr;
    }
    switch (type) {
        case ImageType::DATA:
            ImageDataUtil::copyPixels(Ref<Image>(this), sourceImage, sourceRect, destPoint, alphaImage, alphaPoint,
                                      mergeAlpha);
            break;
        case ImageType::CANVAS:
            if (!alphaImage) {
                ImageCanvasUtil::convertToCanvas(Ref<Image>(this));
                ImageCanvasUtil::convertToCanvas(sourceImage);
                ImageCanvasUtil::copyPixels(Ref<Image>(this), sourceImage, sourceRect, destPoint, mergeAlpha);
            } else {
                ImageCanvasUtil::convertToData(Ref<Image>(this));
                ImageCanvasUtil::convertToData(sourceImage);
                ImageCanvasUtil::convertToData(alphaImage);
                ImageDataUtil::copyPixels(Ref<Image>(this), sourceImage, sourceRect, destPoint, alphaImage, alphaPoint,
                                          mergeAlpha);
            }
            break;
        case ImageType::FLASH: {
            auto srcBitmap = sourceImage->buffer ? sourceImage->buffer->__srcBitmapData : nullptr;
            auto alphaBitmap = alphaImage && alphaImage->buffer ? alphaImage->buffer->__srcBitmapData : nullptr;
            image_detail::forward(
                *this, "copyPixels",
                {Value(srcBitmap), Value(image_detail::shifted(sourceRect, sourceImage->offsetX, sourceImage->offsetY)),
                 Value(image_detail::shifted(destPoint, offsetX, offsetY)), Value(alphaBitmap),
                 Value(alphaImage ? image_detail::shifted(alphaPoint ? alphaPoint : runtime::make<math::Vector2>(0, 0),
                                                          alphaImage->offsetX, alphaImage->offsetY)
                                  : nullptr),
                 Value(mergeAlpha)});
            break;
        }
        case ImageType::CUSTOM: break;
    }
}

void Image::fillRect(Ref<math::Rectangle> r, int32_t color, int32_t format) {
    r = __clipRect(r);
    if (!buffer || !r) return;
    switch (type) {
        case ImageType::DATA: {
            const auto& data = buffer->data;
            if (!data || data->length == 0) return;
            ImageDataUtil::fillRect(Ref<Image>(this), r, color, format);
            break;
        }
        case ImageType::CANVAS: ImageCanvasUtil::fillRect(Ref<Image>(this), r, color, format); break;
        case ImageType::FLASH:
            image_detail::forward(*this, "fillRect",
                                  {Value(image_detail::shifted(r, offsetX, offsetY)), Value(color), Value(format)});
            break;
        case ImageType::CUSTOM: break;
    }
}

int32_t Image::getPixel32(int32_t x, int32_t y, int32_t format) {
    if (!buffer || x < 0 || y < 0 || x >= width || y >= height) return 0;
    switch (type) {
        case ImageType::DATA: return ImageDataUtil::getPixel32(Ref<Image>(this), x, y, format);
        case ImageType::CANVAS: return ImageCanvasUtil::getPixel32(Ref<Image>(this), x, y, format);
        case ImageType::FLASH:
            // Summed wide: the offsets are written by name, at either end of the int range.
            return image_detail::forward(*this, "getPixel32",
                                         {Value::fromInt64(int64_t{x} + offsetX), Value::fromInt64(int64_t{y} + offsetY), Value(format)})
                .toInt32();
        case ImageType::CUSTOM: return 0;
    }
    return 0;
}

RUNTIME_REGISTER_CLASS(Image, "wren.graphics.Image", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    using runtime::argOr;
    using Rect = Ref<math::Rectangle>;
    using Point = Ref<math::Vector2>;
    using Bytes = Ref<utils::Bytes>;
    // Every pixel operation leaves a null image, rectangle, point or matrix alone.
    c.field("buffer", &Image::buffer)
        .field("dirty", &Image::dirty)
        .field("height", &Image::height)
        .field("offsetX", &Image::offsetX)
        .field("offsetY", &Image::offsetY)
        .field("rect", &Image::rect)
        .field("type", &Image::type)
        .field("version", &Image::version)
        .field("width", &Image::width);
    c.property("data", &Image::get_data, nullptr)
        .property("format", &Image::get_format, &Image::set_format)
        .property("premultiplied", &Image::get_premultiplied, &Image::set_premultiplied)
        .property("transparent", &Image::get_transparent, &Image::set_transparent)
        .property("rect", &Image::get_rect, nullptr);
    c.method("clone", &Image::clone)
        .method("get_data", &Image::get_data)
        .method("get_rect", &Image::get_rect)
        .method("get_format", &Image::get_format)
        .method("set_format", &Image::set_format)
        .method("get_transparent", &Image::get_transparent)
        .method("set_transparent", &Image::set_transparent)
        .method("get_premultiplied", &Image::get_premultiplied)
        .method("set_premultiplied", &Image::set_premultiplied)
        .method("__fromImageBuffer", &Image::__fromImageBuffer, runtime::mayBeNull<0>)
        .method("__clipRect", &Image::__clipRect, runtime::mayBeNull<0>)
        .method("fillRect", 3, [](Image& i, Args a) {
            i.fillRect(argOr<Rect>(a, 0, nullptr), arg<int32_t>(a, 1), argOr<int32_t>(a, 2, PixelFormat::RGBA32));
            return Value();
        })
        .method("getPixel32", 3, [](Image& i, Args a) {
            return Value(i.getPixel32(arg<int32_t>(a, 0), arg<int32_t>(a, 1), runtime::argOr<int32_t>(a, 2, PixelFormat::RGBA32)));
        })
        .method("colorTransform", 2, [](Image& i, Args a) {
            i.colorTransform(argOr<Rect>(a, 0, nullptr), argOr<Ref<utils::Float32Array>>(a, 1, nullptr));
            return Value();
        })
        .method("copyChannel", 5, [](Image& i, Args a) {
            i.copyChannel(argOr<Ref<Image>>(a, 0, nullptr), argOr<Rect>(a, 1, nullptr), argOr<Point>(a, 2, nullptr),
                          arg<ImageChannel>(a, 3), arg<ImageChannel>(a, 4));
            return Value();
        })
        .method("copyPixels", 6, [](Image& i, Args a) {
            i.copyPixels(argOr<Ref<Image>>(a, 0, nullptr), argOr<Rect>(a, 1, nullptr), argOr<Point>(a, 2, nullptr),
                         argOr<Ref<Image>>(a, 3, nullptr), argOr<Point>(a, 4, nullptr), arg<bool>(a, 5));
            return Value();
        })
        .method("__fromBytes", 2, [](Image& i, Args a) {
            return Value(i.__fromBytes(argOr<Bytes>(a, 0, nullptr), arg<Image::OnLoad>(a, 1)));
        })
        .method("__fromFile", 3, [](Image& i, Args a) {
            const Value path = a.empty() ? Value() : a[0];
            return Value(path.isString() && i.__fromFile(path.asString(), arg<Image::OnLoad>(a, 1), arg<Image::OnError>(a, 2)));
        });
    c.staticMethod("fromBytes", 1, [](Args a) { return Value(Image::fromBytes(argOr<Bytes>(a, 0, nullptr))); })
        .staticMethod("loadFromBytes", 1,
                      [](Args a) { return Value(Image::loadFromBytes(argOr<Bytes>(a, 0, nullptr))); })
        .staticMethod("loadFromFile", 1, [](Args a) { return Value(Image::loadFromFile(arg<std::optional<std::string>>(a, 0))); })
        .staticMethod("fromFile", 1, [](Args a) {
            const Value path = a.empty() ? Value() : a[0];
            return Value(Image::fromFile(path.isString() ? std::optional<std::string>(path.asString()) : std::nullopt));
        });
    c.constructor([](Args a) {
        return runtime::make<Image>(argOr<Ref<ImageBuffer>>(a, 0, nullptr), runtime::argOr<int32_t>(a, 1, 0),
                                    runtime::argOr<int32_t>(a, 2, 0), runtime::argOr<int32_t>(a, 3, -1),
                                    runtime::argOr<int32_t>(a, 4, -1),
                                    arg<std::optional<int32_t>>(a, 5), arg<std::optional<ImageType>>(a, 6));
    });
}

}  // namespace wren::graphics
