#include "heron/display/BitmapData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "heron/Lib.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/MovieClip.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "heron/display3D/Context3D.h"
#include "heron/display3D/IndexBuffer3D.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "heron/display3D/textures/TextureBase.h"
#include "heron/errors/ArgumentError.h"
#include "heron/utils/ByteArray.h"
#include "wren/_internal/graphics/ByteViews.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/ImageChannel.h"
#include "wren/graphics/PixelFormat.h"
#include "wren/graphics/RenderContext.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;
using wren::graphics::Image;
using wren::graphics::ImageBuffer;
using wren::graphics::ImageChannel;
using wren::graphics::PixelFormat;

runtime::Ref<wren::math::Vector2> BitmapData::__tempVector = runtime::make<wren::math::Vector2>();

namespace {

// The image channel of a channel code (1, 2, 4, 8); nothing for any other code.
std::optional<ImageChannel> bitmapDataChannel(int32_t code) {
    switch (code) {
        case 1: return ImageChannel::RED;
        case 2: return ImageChannel::GREEN;
        case 4: return ImageChannel::BLUE;
        case 8: return ImageChannel::ALPHA;
        default: return std::nullopt;
    }
}

}  // namespace

BitmapData::BitmapData(runtime::EmptyInit) {}

BitmapData::~BitmapData() = default;

BitmapData::BitmapData(int32_t w, int32_t h, bool transparent, uint32_t fillColor) : transparent(transparent) {
    __drawableType = DrawableType::BITMAP_DATA;
    width = std::max(w, 0);
    height = std::max(h, 0);
    rect = runtime::make<Rectangle>(0, 0, width, height);
    __textureWidth = width;
    __textureHeight = height;
    if (width >= 1 && height >= 1) {
        // The decoders' limit: no bitmap is larger than a picture the program could load, and the
        // byte count below cannot wrap.
        if (!runtime::native::image_limit::fits(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
            throw errors::ArgumentError("Invalid BitmapData: " + std::to_string(width) + " x " + std::to_string(height) +
                                        " pixels is too large.");
        }
        uint32_t color = fillColor;
        if (transparent) {
            if ((color >> 24) == 0) color = 0;
        } else {
            color |= 0xFF000000u;
        }
        const uint32_t rgba = (color << 8) | (color >> 24);
        const int32_t bytes = width * height * 4;
        auto buffer = runtime::make<ImageBuffer>(wren::_internal::graphics::ByteViews::create(bytes),
                                                 width, height);
        buffer->format = PixelFormat::BGRA32;
        buffer->premultiplied = true;
        image = runtime::make<Image>(buffer, 0, 0, width, height);
        if (rgba != 0) image->fillRect(image->get_rect(), static_cast<int32_t>(rgba));
        image->set_transparent(transparent);
        __isValid = true;
        readable = true;
    }
    __renderTransform = runtime::make<Matrix>();
    __worldAlpha = 1.0;
    __worldTransform = runtime::make<Matrix>();
    __worldColorTransform = runtime::make<geom::ColorTransform>();
    __renderable = true;
}

void BitmapData::__fromImage(const runtime::Ref<Image>& value) {
    if (!value || !value->buffer) return;
    image = value;
    width = value->width;
    height = value->height;
    rect = runtime::make<Rectangle>(0, 0, width, height);
    __textureWidth = width;
    __textureHeight = height;
    image->set_format(PixelFormat::BGRA32);
    image->set_premultiplied(true);
    readable = true;
    __isValid = true;
}

runtime::Ref<BitmapData> BitmapData::fromImage(const runtime::Ref<Image>& image, bool transparent) {
    if (!image || !image->buffer) return nullptr;
    auto bitmapData = runtime::make<BitmapData>(0, 0, transparent, 0);
    bitmapData->__fromImage(image);
    image->set_transparent(transparent);
    return bitmapData->image ? bitmapData : nullptr;
}

runtime::Ref<BitmapData> BitmapData::clone() {
    runtime::Ref<BitmapData> made;
    if (!__isValid) {
        made = runtime::make<BitmapData>(width, height, transparent, 0);
    } else if (!readable && !image) {
        // Texture-only: the copy shares the texture.
        made = runtime::make<BitmapData>(0, 0, transparent, 0);
        made->width = width;
        made->height = height;
        made->__textureWidth = __textureWidth;
        made->__textureHeight = __textureHeight;
        if (rect) made->rect->copyFrom(*rect);
        made->__framebuffer = __framebuffer;
        made->__framebufferContext = __framebufferContext;
        made->__texture = __texture;
        made->__textureContext = __textureContext;
        made->__isValid = true;
    } else {
        made = fromImage(image->clone(), transparent);
    }
    if (made) {
        if (__worldTransform) made->__worldTransform->copyFrom(*__worldTransform);
        if (__renderTransform) made->__renderTransform->copyFrom(*__renderTransform);
    }
    return made;
}

void BitmapData::dispose() {
    if (__isValid) ++disposals_;
    image = nullptr;
    width = 0;
    height = 0;
    rect = nullptr;
    __isValid = false;
    readable = false;
    __surface.reset();
    drawRenderer_ = nullptr;
    drawSurface_ = runtime::Value();
    __vertexBuffer = nullptr;
    __framebuffer = nullptr;
    __framebufferContext = nullptr;
    __texture = nullptr;
    __textureContext = nullptr;
}

void BitmapData::__updateTransforms(const Matrix* overrideTransform) {
    if (!__worldTransform) __worldTransform = runtime::make<Matrix>();
    if (!__renderTransform) __renderTransform = runtime::make<Matrix>();
    if (overrideTransform) {
        __worldTransform->copyFrom(*overrideTransform);
    } else {
        __worldTransform->identity();
    }
    __renderTransform->copyFrom(*__worldTransform);
}

void BitmapData::__update(bool, bool) { __updateTransforms(nullptr); }

void BitmapData::__getBounds(Rectangle& bounds, const Matrix& matrix) {
    // Disposed bitmap data has no rectangle and adds nothing.
    if (!rect) return;
    runtime::Ref<Rectangle> temp = Rectangle::__pool->get();
    rect->__transform(*temp, matrix);
    bounds.__expand(temp->x, temp->y, temp->width, temp->height);
    Rectangle::__pool->release(temp);
}

// ---- pixel operations

void BitmapData::colorTransform(const Rectangle& area, const geom::ColorTransform& transform) {
    if (!readable) return;
    image->colorTransform(area.__toWrenRectangle(), transform.__toWrenColorMatrix());
}

void BitmapData::copyChannel(const BitmapData& sourceBitmapData, const Rectangle& sourceRect,
                             const geom::Point& destPoint, int32_t sourceChannel, int32_t destChannel) {
    if (!readable) return;
    const std::optional<ImageChannel> from = bitmapDataChannel(sourceChannel);
    if (!from) return;
    const std::optional<ImageChannel> to = bitmapDataChannel(destChannel);
    if (!to) return;
    image->copyChannel(sourceBitmapData.image, sourceRect.__toWrenRectangle(), destPoint.__toWrenVector2(), *from, *to);
}

void BitmapData::copyPixels(const BitmapData* sourceBitmapData, const Rectangle& sourceRect,
                            const geom::Point& destPoint, const BitmapData* alphaBitmapData,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
    if (!readable || !sourceBitmapData) return;
    if (alphaPoint) {
        __tempVector->x = alphaPoint->x;
        __tempVector->y = alphaPoint->y;
    }
    image->copyPixels(sourceBitmapData->image, sourceRect.__toWrenRectangle(), destPoint.__toWrenVector2(),
                      alphaBitmapData ? alphaBitmapData->image : nullptr, alphaPoint ? __tempVector : nullptr,
                      mergeAlpha);
}

void BitmapData::fillRect(const Rectangle* area, uint32_t color) { __fillRect(area, color, true); }

void BitmapData::__fillRect(const Rectangle* area, uint32_t color, bool allowFramebuffer) {
    if (!area) return;
    if (transparent && (color >> 24) == 0) color = 0;
    display3D::textures::TextureBase* texture = __texture.get();
    if (allowFramebuffer && texture) {
        Stage* stage = Lib::get_current() ? Lib::get_current()->stage : nullptr;
        auto* renderer = stage ? dynamic_cast<OpenGLRenderer*>(stage->__renderer.get()) : nullptr;
        if (texture->__glFramebuffer && renderer && renderer->__type == "opengl") {
            // The texture holds the pixels now: clear it there, leaving the image alone.
            auto& context = *renderer->__context3D;
            auto& state = *context.__state;
            const runtime::Ref<display3D::textures::TextureBase> target = state.renderToTexture;
            const bool depthStencil = state.renderToTextureDepthStencil;
            const int32_t antiAlias = state.renderToTextureAntiAlias;
            const int32_t surface = state.renderToTextureSurfaceSelector;
            context.setRenderToTexture(texture);
            const bool partial = !rect || !area->equals(rect.get());
            if (partial) context.setScissorRectangle(area);
            context.clear(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          transparent ? (color >> 24) / 255.0 : 1.0, 0, 0, 1);
            if (partial) context.setScissorRectangle(nullptr);
            if (target) {
                context.setRenderToTexture(target.get(), depthStencil, antiAlias, surface);
            } else {
                context.setRenderToBackBuffer();
            }
            return;
        }
    }
    if (!readable) return;
    image->fillRect(area->__toWrenRectangle(), static_cast<int32_t>(color), PixelFormat::ARGB32);
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) {
    if (!readable) return 0;
    return static_cast<uint32_t>(image->getPixel32(x, y, PixelFormat::ARGB32));
}

void BitmapData::__applyAlpha(utils::ByteArray& alpha) {
    if (!image || !image->buffer || !image->buffer->data) return;
    const ImageBuffer& buffer = *image->buffer;
    const int64_t length = std::max<int32_t>(alpha.get_length(), 0);
    // One byte per pixel at most: a longer stream leaves its tail unread.
    const int64_t pixels = std::max<int64_t>(int64_t{buffer.width} * buffer.height, 0);
    const int64_t count = std::min(length, pixels);
    if (count > 0) {
        uint8_t* bytes =
            wren::_internal::graphics::ByteViews::checkedRows(*buffer.data, 0, count * 4, 1, count * 4);
        for (int64_t i = 0; i < count; ++i) bytes[i * 4 + 3] = static_cast<uint8_t>(alpha.readUnsignedByte());
    }
    ++image->version;
}

wren::graphics::cairo::CairoImageSurface* BitmapData::getSurface() {
    return drawable_(DrawnFrom::Surface) ? &surface_() : nullptr;
}

namespace {

// What bitmap data that answers a use with the invalid bitmap data error lacks.
errors::ArgumentError invalidBitmapData(const BitmapData& data) {
    std::string lacks;
    if (!data.__isValid && !data.rect) {
        lacks = "it has been disposed";
    } else if (!data.__isValid) {
        lacks = "it holds no pixels (" + std::to_string(data.width) + " x " + std::to_string(data.height) + ")";
    } else if (!data.readable) {
        lacks = "its pixels are not readable";
    } else {
        lacks = "its image holds no pixels";
    }
    return errors::ArgumentError("Invalid BitmapData: " + lacks + ".");
}

}  // namespace

wren::graphics::cairo::CairoImageSurface& BitmapData::surface_() {
    if (!drawable_(DrawnFrom::Surface)) throw invalidBitmapData(*this);
    if (!__surface) __surface = wren::graphics::cairo::CairoImageSurface::fromImage(image);
    return *__surface;
}

display3D::textures::TextureBase& BitmapData::texture_(display3D::Context3D& context) {
    if (!drawable_()) throw invalidBitmapData(*this);
    display3D::textures::TextureBase* texture = getTexture(&context);
    if (!texture) throw errors::ArgumentError("Invalid BitmapData: the 3D context made no texture for it.");
    return *texture;
}

void BitmapData::surfaceDrawn_() {
    wren::graphics::cairo::CairoSurface::flush(surface_());
    image->dirty = true;
    ++image->version;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::BitmapData, "heron.display.BitmapData", runtime::Object) {
    using heron::display::BitmapData;
    using heron::geom::ColorTransform;
    using heron::geom::Point;
    using heron::geom::Rectangle;
    using runtime::Args;
    using runtime::Value;
    c.field("height", &BitmapData::height)
        .field("image", &BitmapData::image)
        .field("readable", &BitmapData::readable)
        .field("rect", &BitmapData::rect)
        .field("transparent", &BitmapData::transparent)
        .field("width", &BitmapData::width);
    c.field(
        "__drawableType", [](BitmapData& b) { return Value(b.__drawableType); },
        [](BitmapData& b, const Value& v) { b.__drawableType = v.toInt32(); });
    c.field("__framebuffer", &BitmapData::__framebuffer)
        .field("__framebufferContext", &BitmapData::__framebufferContext)
        .field("__indexBuffer", &BitmapData::__indexBuffer)
        .field("__indexBufferContext", &BitmapData::__indexBufferContext)
        .field("__indexBufferData", &BitmapData::__indexBufferData)
        .field("__indexBufferGrid", &BitmapData::__indexBufferGrid)
        .field("__isValid", &BitmapData::__isValid)
        .field("__mask", &BitmapData::__mask)
        .field("__renderable", &BitmapData::__renderable)
        .field("__renderTransform", &BitmapData::__renderTransform)
        .field("__scrollRect", &BitmapData::__scrollRect)
        .field("__texture", &BitmapData::__texture)
        .field("__textureContext", &BitmapData::__textureContext)
        .field("__textureHeight", &BitmapData::__textureHeight)
        .field("__textureVersion", &BitmapData::__textureVersion)
        .field("__textureWidth", &BitmapData::__textureWidth)
        .field("__uvRect", &BitmapData::__uvRect)
        .field("__vertexBuffer", &BitmapData::__vertexBuffer)
        .field("__vertexBufferContext", &BitmapData::__vertexBufferContext)
        .field("__vertexBufferData", &BitmapData::__vertexBufferData)
        .field("__vertexBufferGrid", &BitmapData::__vertexBufferGrid)
        .field("__vertexBufferHeight", &BitmapData::__vertexBufferHeight)
        .field("__vertexBufferScaleX", &BitmapData::__vertexBufferScaleX)
        .field("__vertexBufferScaleY", &BitmapData::__vertexBufferScaleY)
        .field("__vertexBufferWidth", &BitmapData::__vertexBufferWidth)
        .field("__worldAlpha", &BitmapData::__worldAlpha)
        .field("__worldColorTransform", &BitmapData::__worldColorTransform)
        .field("__worldTransform", &BitmapData::__worldTransform);
    c.method("clone", &BitmapData::clone).method("dispose", &BitmapData::dispose);
    c.method("lock", &BitmapData::lock);
    c.method("unlock", 1, [](BitmapData& b, Args a) -> Value {
        b.unlock(runtime::argOr<Rectangle*>(a, 0, nullptr));
        return {};
    });
    c.method("getPixel32", 2, [](BitmapData& b, Args a) -> Value {
        return Value(static_cast<int32_t>(b.getPixel32(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1))));
    });
    c.method("fillRect", 2, [](BitmapData& b, Args a) -> Value {
        b.fillRect(runtime::argOr<Rectangle*>(a, 0, nullptr), static_cast<uint32_t>(runtime::arg<int32_t>(a, 1)));
        return {};
    });
    c.method("colorTransform", 2, [](BitmapData& b, Args a) -> Value {
        auto* r = runtime::argOr<Rectangle*>(a, 0, nullptr);
        auto* ct = runtime::argOr<ColorTransform*>(a, 1, nullptr);
        if (r && ct) b.colorTransform(*r, *ct);
        return {};
    });
    c.method("__applyAlpha", 1, [](BitmapData& b, Args a) -> Value {
        if (auto* bytes = runtime::argOr<heron::utils::ByteArray*>(a, 0, nullptr)) b.__applyAlpha(*bytes);
        return {};
    });
    c.method("__update", &BitmapData::__update);
    c.method("__updateTransforms", 1, [](BitmapData& b, Args a) -> Value {
        b.__updateTransforms(runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 0, nullptr).get());
        return {};
    });
    c.method("__getBounds", 2, [](BitmapData& b, Args a) -> Value {
        auto rect = runtime::argOr<runtime::Ref<Rectangle>>(a, 0, nullptr);
        auto matrix = runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 1, nullptr);
        b.__getBounds(*rect, *matrix);
        return {};
    });
    c.method("__fromImage", 1, [](BitmapData& b, Args a) -> Value {
        b.__fromImage(runtime::argOr<runtime::Ref<wren::graphics::Image>>(a, 0, nullptr));
        return {};
    });
    c.staticMethod("fromImage", 2, [](Args a) {
        return Value(BitmapData::fromImage(runtime::argOr<runtime::Ref<wren::graphics::Image>>(a, 0, nullptr),
                                           runtime::argOr(a, 1, true)));
    });
    c.method("copyChannel", 5, [](BitmapData& b, Args a) -> Value {
        auto source = runtime::argOr<runtime::Ref<BitmapData>>(a, 0, nullptr);
        auto rect = runtime::argOr<runtime::Ref<Rectangle>>(a, 1, nullptr);
        auto point = runtime::argOr<runtime::Ref<Point>>(a, 2, nullptr);
        b.copyChannel(*source, *rect, *point, runtime::arg<int32_t>(a, 3), runtime::arg<int32_t>(a, 4));
        return {};
    });
    c.method("copyPixels", 6, [](BitmapData& b, Args a) -> Value {
        auto source = runtime::argOr<runtime::Ref<BitmapData>>(a, 0, nullptr);
        auto rect = runtime::argOr<runtime::Ref<Rectangle>>(a, 1, nullptr);
        auto point = runtime::argOr<runtime::Ref<Point>>(a, 2, nullptr);
        auto alpha = runtime::argOr<runtime::Ref<BitmapData>>(a, 3, nullptr);
        auto alphaPoint = runtime::argOr<runtime::Ref<Point>>(a, 4, nullptr);
        b.copyPixels(source.get(), *rect, *point, alpha.get(), alphaPoint.get(), runtime::argOr(a, 5, false));
        return {};
    });
    c.method("__fillRect", 3, [](BitmapData& b, Args a) -> Value {
        b.__fillRect(runtime::argOr<runtime::Ref<Rectangle>>(a, 0, nullptr).get(),
                     static_cast<uint32_t>(runtime::arg<int32_t>(a, 1)), runtime::arg<bool>(a, 2));
        return {};
    });
    // A source by name is anything drawable: a display object or bitmap data.
    const auto drawable = [](const Value& v) -> heron::display::IBitmapDrawable* {
        if (v.isNull()) return nullptr;
        auto* source = dynamic_cast<heron::display::IBitmapDrawable*>(v.asObject().get());
        if (!source) throw runtime::Exception("Invalid Cast");
        return source;
    };
    c.method("draw", 6, [drawable](BitmapData& b, Args a) -> Value {
        const Value blend = runtime::arg<Value>(a, 3);
        b.draw(drawable(runtime::arg<Value>(a, 0)),
               runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 1, nullptr).get(),
               runtime::argOr<runtime::Ref<ColorTransform>>(a, 2, nullptr).get(),
               blend.isNull() ? std::nullopt : std::optional<int32_t>(blend.toInt32()),
               runtime::argOr<runtime::Ref<Rectangle>>(a, 4, nullptr).get(), runtime::argOr(a, 5, false));
        return {};
    });
    c.method("__drawCairo", 2, [drawable](BitmapData& b, Args a) -> Value {
        auto renderer = runtime::argOr<runtime::Ref<heron::display::CairoRenderer>>(a, 1, nullptr);
        b.__drawCairo(drawable(runtime::arg<Value>(a, 0)), *renderer);
        return {};
    });
    c.method("__drawGL", 2, [drawable](BitmapData& b, Args a) -> Value {
        auto renderer = runtime::argOr<runtime::Ref<heron::display::OpenGLRenderer>>(a, 1, nullptr);
        b.__drawGL(drawable(runtime::arg<Value>(a, 0)), *renderer);
        return {};
    });
    const auto context3D = [](const Value& v) {
        return runtime::fromArgument<runtime::Ref<heron::display3D::Context3D>>(v, true).get();
    };
    c.method("getTexture", 1, [context3D](BitmapData& b, Args a) -> Value {
        return Value(b.getTexture(context3D(runtime::arg<Value>(a, 0))));
    });
    c.method("getVertexBuffer", 3, [context3D](BitmapData& b, Args a) -> Value {
        return Value(b.getVertexBuffer(
            context3D(runtime::arg<Value>(a, 0)), runtime::argOr<runtime::Ref<Rectangle>>(a, 1, nullptr).get(),
            runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 2, nullptr).get()));
    });
    c.method("getIndexBuffer", 2, [context3D](BitmapData& b, Args a) -> Value {
        return Value(b.getIndexBuffer(context3D(runtime::arg<Value>(a, 0)),
                                      runtime::argOr<runtime::Ref<Rectangle>>(a, 1, nullptr).get()));
    });
    c.method("__setUVRect", 5, [context3D](BitmapData& b, Args a) -> Value {
        b.__setUVRect(context3D(runtime::arg<Value>(a, 0)), runtime::arg<double>(a, 1), runtime::arg<double>(a, 2),
                      runtime::arg<double>(a, 3), runtime::arg<double>(a, 4));
        return {};
    });
    // The surface travels by name as its handle.
    c.method("getSurface", 0, [](BitmapData& b, Args) -> Value {
        const auto* surface = b.getSurface();
        return surface ? surface->handle : Value();
    });
    c.field(
        "__surface", [](BitmapData& b) { return b.__surface ? b.__surface->handle : Value(); },
        [](BitmapData& b, const Value& v) {
            if (v.isNull()) b.__surface.reset();
            else b.__surface = wren::graphics::cairo::CairoImageSurface(v);
        });
    c.staticField("__tempVector", &BitmapData::__tempVector);
    c.constructor([](Args a) {
        return runtime::make<BitmapData>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr<int32_t>(a, 1, 0),
                                         runtime::argOr(a, 2, true),
                                         static_cast<uint32_t>(runtime::argOr<int32_t>(a, 3, -1)));
    });
    c.emptyConstructor([] { return runtime::make<BitmapData>(runtime::EmptyInit{}); });
}
