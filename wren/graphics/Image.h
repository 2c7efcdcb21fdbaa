// The application layer's picture: an image buffer plus the size, position and type under which
// it is seen. Bitmap data wraps one image each; the asset system gets them from the static
// loaders. Every pixel change goes through the operations at the bottom, which clip their
// arguments in place and hand the per-pixel work to ImageDataUtil.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "wren/app/Future.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/ImageChannel.h"
#include "wren/graphics/ImageType.h"
#include "wren/graphics/PixelFormat.h"
#include "wren/math/ColorMatrix.h"
#include "wren/math/Rectangle.h"
#include "wren/math/Vector2.h"
#include "wren/utils/Bytes.h"

namespace wren::graphics {

class Image : public runtime::Object {
    RUNTIME_CLASS(Image);

public:
    using OnLoad = runtime::Function<void(runtime::Ref<Image>)>;
    using OnError = runtime::Function<void(runtime::Value)>;

    // `color` is 0xRRGGBBAA. A new DATA buffer is made only for a positive width and height;
    // its size is checked in 64 bits, and one past the byte store's limit throws.
    explicit Image(runtime::Ref<ImageBuffer> buffer = nullptr, int32_t offsetX = 0, int32_t offsetY = 0,
                   int32_t width = -1, int32_t height = -1, std::optional<int32_t> color = std::nullopt,
                   std::optional<ImageType> type = std::nullopt);

    void __fromImageBuffer(runtime::Ref<ImageBuffer> buffer);
    [[nodiscard]] runtime::Ref<Image> clone();

    // Decoding through the native library; true on success, after calling onload.
    bool __fromBytes(const runtime::Ref<utils::Bytes>& bytes, const OnLoad& onload = nullptr);
    bool __fromFile(const std::string& path, const OnLoad& onload = nullptr, const OnError& onerror = nullptr);
    [[nodiscard]] static runtime::Ref<Image> fromBytes(const runtime::Ref<utils::Bytes>& bytes);
    [[nodiscard]] static runtime::Ref<Image> fromFile(const std::optional<std::string>& path);
    // The pixels of `bytes` decoded into a buffer of their own; null when they do not decode, the
    // reason recorded on the calling thread. It touches only what it makes, so a worker may call it
    // with bytes of its own; the image around the buffer is made where it is used.
    [[nodiscard]] static runtime::Ref<ImageBuffer> decodeBuffer(const runtime::Ref<utils::Bytes>& bytes);
    // The image that `fromBytes` makes, around a buffer from `decodeBuffer`; null for null.
    [[nodiscard]] static runtime::Ref<Image> fromDecodedBuffer(runtime::Ref<ImageBuffer> buffer);
    // A future of the decoded image (null when the bytes do not decode), decoded on a worker
    // thread from a copy of the bytes taken now, so the caller's buffer is never shared with it.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromBytes(const runtime::Ref<utils::Bytes>& bytes);
    // Completes with the image (null for a null path); fails with "" when the bytes do not
    // decode, or with the load's own error when they cannot be fetched.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path);

    [[nodiscard]] runtime::Ref<utils::UInt8Array> get_data() const;
    [[nodiscard]] int32_t get_format() const;
    int32_t set_format(int32_t value);
    [[nodiscard]] bool get_premultiplied() const;
    bool set_premultiplied(bool value);
    [[nodiscard]] bool get_transparent() const;
    bool set_transparent(bool value);
    // A new rectangle (0, 0, width, height) on every read.
    [[nodiscard]] runtime::Ref<math::Rectangle> get_rect() const;

    // Pixel operations. Rectangles and points are in image coordinates and are clipped in place.
    runtime::Ref<math::Rectangle> __clipRect(const runtime::Ref<math::Rectangle>& r) const;
    void colorTransform(runtime::Ref<math::Rectangle> rect, const math::ColorMatrix& colorMatrix);
    void copyChannel(runtime::Ref<Image> sourceImage, runtime::Ref<math::Rectangle> sourceRect,
                     const runtime::Ref<math::Vector2>& destPoint, ImageChannel sourceChannel, ImageChannel destChannel);
    void copyPixels(runtime::Ref<Image> sourceImage, const runtime::Ref<math::Rectangle>& sourceRect,
                    const runtime::Ref<math::Vector2>& destPoint, runtime::Ref<Image> alphaImage = nullptr,
                    runtime::Ref<math::Vector2> alphaPoint = nullptr, bool mergeAlpha = false);
    void fillRect(runtime::Ref<math::Rectangle> rect, int32_t color, int32_t format = PixelFormat::RGBA32);
    [[nodiscard]] int32_t getPixel32(int32_t x, int32_t y, int32_t format = PixelFormat::RGBA32);

    runtime::Ref<ImageBuffer> buffer;
    bool dirty = false;
    int32_t height = -1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    runtime::Ref<math::Rectangle> rect;
    ImageType type = ImageType::DATA;
    int32_t version = 0;
    int32_t width = -1;

private:
    bool decodeResult(const runtime::Value& result, const OnLoad& onload);
};

}  // namespace wren::graphics
