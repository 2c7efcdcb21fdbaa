#include "heron/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Shader.h"
#include "heron/display/_internal/Context3DBuffer.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "heron/errors/ArgumentError.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"

namespace heron::display {

using _Vector::FloatVector;
using _Vector::IntVector;
using geom::Matrix;
using geom::Rectangle;

Graphics::Graphics(DisplayObject* owner) : __owner(owner), disposalsSeen_(BitmapData::disposals_) {}

Graphics::~Graphics() = default;

// ---- drawing calls

void Graphics::beginFill(int32_t color, double alpha) {
    __commands->beginFill(color & 0xFFFFFF, alpha);
    if (alpha > 0) __visible = true;
}

void Graphics::beginShaderFill(const runtime::Ref<Shader>& shader, const Matrix*) {
    if (!shader) return;
    runtime::Ref<_internal::ShaderBuffer> buffer = __shaderBufferPool->get();
    __usedShaderBuffers.push_back(buffer);
    takenShaderBuffers_.push_back(buffer);
    // Only graphics shaders are captured; any other shader fills with no shader.
    buffer->update(runtime::Ref<GraphicsShader>(dynamic_cast<GraphicsShader*>(shader.get())));
    __commands->beginShaderFill(buffer);
}

void Graphics::endFill() { __commands->endFill(); }

void Graphics::lineStyle(std::optional<double> thickness, int32_t color, double alpha, bool pixelHinting,
                         int32_t scaleMode, int32_t caps, int32_t joints, double miterLimit) {
    if (thickness) {
        if (joints == 1) {
            if (*thickness > __strokePadding) __strokePadding = std::ceil(*thickness);
        } else if (*thickness * 0.5 > __strokePadding) {
            __strokePadding = std::ceil(*thickness * 0.5);
        }
    }
    __commands->lineStyle(thickness, color, alpha, pixelHinting, scaleMode, caps, joints, miterLimit);
    if (thickness) __visible = true;
}

void Graphics::moveTo(double x, double y) {
    __positionX = x;
    __positionY = y;
    __commands->moveTo(x, y);
}

void Graphics::lineTo(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double p = __strokePadding;
    __inflateBounds(__positionX - p, __positionY - p);
    __inflateBounds(__positionX + p, __positionY + p);
    __positionX = x;
    __positionY = y;
    __inflateBounds(x - p, y - p);
    __inflateBounds(x + p * 2, y + p);
    __commands->lineTo(x, y);
    set___dirty(true);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (width == 0 && height == 0) return;
    const double sx = width < 0 ? -1 : 1;
    const double sy = height < 0 ? -1 : 1;
    const double p = __strokePadding;
    __inflateBounds(x - sx * p, y - sy * p);
    __inflateBounds(x + width + sx * p, y + height + sy * p);
    __commands->drawRect(x, y, width, height);
    set___dirty(true);
}

void Graphics::drawCircle(double x, double y, double radius) {
    if (radius <= 0) return;
    const double p = __strokePadding;
    __inflateBounds(x - radius - p, y - radius - p);
    __inflateBounds(x + radius + p, y + radius + p);
    __commands->drawCircle(x, y, radius);
    set___dirty(true);
}

void Graphics::overrideBlendMode(std::optional<int32_t> blendMode) {
    __commands->overrideBlendMode(blendMode.value_or(BLEND_MODE_NORMAL));
}

void Graphics::drawQuads(const runtime::Ref<FloatVector>& rects, const runtime::Ref<IntVector>& indices,
                         const runtime::Ref<FloatVector>& transforms) {
    if (!rects) return;
    const int32_t count = indices ? indices->get_length() : static_cast<int32_t>(rects->get_length() * 0.25);
    if (count == 0) return;

    // Per quad: a full matrix, its linear part, a translation, or nothing, as the vector's length allows.
    enum class Mode { Full, Linear, Translate, None } mode = Mode::None;
    if (transforms) {
        const int64_t length = transforms->get_length();
        if (length >= int64_t{6} * count) {
            mode = Mode::Full;
        } else if (length >= int64_t{4} * count) {
            mode = Mode::Linear;
        } else if (length >= int64_t{2} * count) {
            mode = Mode::Translate;
        }
    }

    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    runtime::Ref<Matrix> matrix = Matrix::__pool->get();
    const FloatVector& r = *rects;
    for (int32_t quad = 0; quad < count; ++quad) {
        const int64_t at = indices ? int64_t{indices->get(quad)} * 4 : int64_t{quad} * 4;
        if (at < 0) continue;
        const auto index = [&](int64_t k) { return k > INT32_MAX ? 0.0 : r.get(static_cast<int32_t>(k)); };
        const double w = index(at + 2);
        const double h = index(at + 3);
        rect->setTo(0, 0, w, h);
        if (w <= 0 || h <= 0) continue;
        const FloatVector* t = transforms.get();
        switch (mode) {
            case Mode::Full: {
                const int32_t k = quad * 6;
                matrix->setTo(t->get(k), t->get(k + 1), t->get(k + 2), t->get(k + 3), t->get(k + 4), t->get(k + 5));
                break;
            }
            case Mode::Linear: {
                const int32_t k = quad * 4;
                matrix->setTo(t->get(k), t->get(k + 1), t->get(k + 2), t->get(k + 3), 0, 0);
                break;
            }
            case Mode::Translate: {
                const int32_t k = quad * 2;
                matrix->setTo(1, 0, 0, 1, t->get(k), t->get(k + 1));
                break;
            }
            case Mode::None:
                matrix->identity();
                break;
        }
        rect->__transform(*rect, *matrix);
        minX = std::min(minX, rect->x);
        minY = std::min(minY, rect->y);
        maxX = std::max(maxX, rect->x + rect->width);
        maxY = std::max(maxY, rect->y + rect->height);
    }
    // With no contributing quad the extremes are still infinite: the bounds stay as they were.
    if (minX <= maxX && minY <= maxY) {
        __inflateBounds(minX, minY);
        __inflateBounds(maxX, maxY);
    }
    __commands->drawQuads(rects, indices, transforms);
    set___dirty(true);
    __visible = true;
    Rectangle::__pool->release(rect);
    Matrix::__pool->release(matrix);
}

void Graphics::drawTriangles(const runtime::Ref<FloatVector>& vertices, const runtime::Ref<IntVector>& indices,
                             const runtime::Ref<FloatVector>& uvtData, std::optional<int32_t> culling) {
    const int32_t cullingCode = culling.value_or(1);
    if (!vertices || vertices->get_length() == 0) return;
    const int32_t vertexCount = static_cast<int32_t>(vertices->get_length() * 0.5);
    runtime::Ref<IntVector> triangleIndices = indices;
    if (!triangleIndices) {
        if (vertexCount % 3 != 0) throw errors::ArgumentError(std::string(errors::messages::triangleVertices.text));
        triangleIndices = runtime::make<IntVector>();
        for (int32_t k = 0; k < vertexCount; ++k) triangleIndices->push(k);
    }
    // A NaN coordinate keeps the running extreme.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const FloatVector& v = *vertices;
    for (int32_t k = 0; k < vertexCount; ++k) {
        const double x = v.get(k * 2);
        const double y = v.get(k * 2 + 1);
        if (x < minX) minX = x;
        if (y < minY) minY = y;
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
    }
    // Without a finite extent (a single value, or only NaN) the bounds stay as they were.
    if (minX <= maxX && minY <= maxY) {
        __inflateBounds(minX, minY);
        __inflateBounds(maxX, maxY);
    }
    __commands->drawTriangles(vertices, triangleIndices, uvtData, cullingCode);
    set___dirty(true);
    __visible = true;
}

void Graphics::clear() {
    for (const auto& buffer : __usedShaderBuffers) {
        const auto taken = std::find(takenShaderBuffers_.begin(), takenShaderBuffers_.end(), buffer);
        if (taken == takenShaderBuffers_.end()) continue;
        takenShaderBuffers_.erase(taken);
        __shaderBufferPool->release(buffer);
    }
    takenShaderBuffers_.clear();
    __usedShaderBuffers.clear();
    __commands->clear();
    __strokePadding = 0;
    if (__bounds) {
        set___dirty(true);
        __transformDirty = true;
        spareBounds_ = std::move(__bounds);
    }
    __visible = false;
    __positionX = 0;
    __positionY = 0;
}

void Graphics::__update(const Matrix* displayMatrix, double pixelRatio, uint64_t rasterPixels) {
    if (!__bounds || __bounds->width <= 0 || __bounds->height <= 0) return;
    if (!__owner || !__owner->__renderTransform) return;
    const Matrix& parent = *__owner->__renderTransform;
    const Rectangle& bounds = *__bounds;
    const bool scale9 = static_cast<bool>(__owner->__worldScale9Grid);

    double scaleX = pixelRatio;
    double scaleY = pixelRatio;
    if (!scale9) {
        scaleX = parent.b == 0 ? std::fabs(parent.a) : std::sqrt(parent.a * parent.a + parent.b * parent.b);
        scaleY = parent.c == 0 ? std::fabs(parent.d) : std::sqrt(parent.c * parent.c + parent.d * parent.d);
        if (displayMatrix) {
            const Matrix& m = *displayMatrix;
            scaleX *= m.b == 0 ? m.a : std::sqrt(m.a * m.a + m.b * m.b);
            scaleY *= m.c == 0 ? m.d : std::sqrt(m.c * m.c + m.d * m.d);
        }
    }
    double width = bounds.width * scaleX;
    double height = bounds.height * scaleY;
    if (width < 1 || height < 1) {
        if (__width >= 1 || __height >= 1) set___dirty(true);
        __width = 0;
        __height = 0;
        return;
    }
    if (maxTextureWidth && width > *maxTextureWidth) width = *maxTextureWidth;
    if (maxTextureHeight && height > *maxTextureHeight) height = *maxTextureHeight;
    if (!scale9) {
        // Past the bitmap limit, or what its target can show of it, the raster is drawn smaller
        // and stretched back when shown, each side to its own place. It is ceil(size + 1) pixels
        // a side (below).
        using runtime::native::image_limit::Fit;
        const auto fitted = runtime::native::image_limit::fit(width, height, Fit::Sides, 1, rasterPixels);
        width = fitted.width;
        height = fitted.height;
    }

    double ix = 0;
    double iy = 0;
    if (scale9) {
        __renderTransform->a = pixelRatio;
        __renderTransform->d = pixelRatio;
        ix = 1 / pixelRatio;
        iy = 1 / pixelRatio;
    } else {
        __renderTransform->a = width / bounds.width;
        __renderTransform->d = height / bounds.height;
        ix = 1 / __renderTransform->a;
        iy = 1 / __renderTransform->d;
    }
    Matrix& world = *__worldTransform;
    world.a = ix * parent.a;
    world.b = ix * parent.b;
    world.c = iy * parent.c;
    world.d = iy * parent.d;

    const double ox = bounds.x * parent.a + bounds.y * parent.c + parent.tx;
    const double oy = bounds.x * parent.b + bounds.y * parent.d + parent.ty;
    if (pixelRatio > 1) {
        const double q = 1 / pixelRatio;
        world.tx = std::floor(ox / q + 0.5) * q;
        world.ty = std::floor(oy / q + 0.5) * q;
    } else {
        world.tx = std::floor(ox + 0.5);
        world.ty = std::floor(oy + 0.5);
    }
    // The sub-pixel remainder of the origin moves into the render transform.
    const double det = world.a * world.d - world.b * world.c;
    if (det == 0) {
        __renderTransform->tx = -world.tx;
        __renderTransform->ty = -world.ty;
    } else {
        __renderTransform->tx = (world.c * (world.ty - oy) + world.d * (ox - world.tx)) / det;
        __renderTransform->ty = (world.a * (oy - world.ty) + world.b * (world.tx - ox)) / det;
    }

    // A recording's bounds and the transforms above it may hold anything written by name.
    const int32_t newWidth = runtime::native::image_limit::coordinate(std::ceil(width + 1));
    const int32_t newHeight = runtime::native::image_limit::coordinate(std::ceil(height + 1));
    if (newWidth != __width || newHeight != __height) set___dirty(true);
    __width = newWidth;
    __height = newHeight;
}

void Graphics::__getBounds(Rectangle& rect, const Matrix& matrix) const {
    if (!__bounds) return;
    runtime::Ref<Rectangle> temp = Rectangle::__pool->get();
    __bounds->__transform(*temp, matrix);
    rect.__expand(temp->x, temp->y, temp->width, temp->height);
    Rectangle::__pool->release(temp);
}

bool Graphics::__hitTest(double x, double y, bool shapeFlag, const Matrix& m) {
    if (!__bounds) return false;
    const double det = m.a * m.d - m.b * m.c;
    double lx = -m.tx;
    double ly = -m.ty;
    if (det != 0) {
        lx = (m.c * (m.ty - y) + m.d * (x - m.tx)) / det;
        ly = (m.a * (y - m.ty) + m.b * (m.tx - x)) / det;
    }
    const Rectangle& b = *__bounds;
    if (!(lx > b.x && ly > b.y && lx < b.x + b.width && ly < b.y + b.height)) return false;
    if (shapeFlag && hitTestShape_) return hitTestShape_(*this, lx, ly);
    return true;
}

void Graphics::__inflateBounds(double x, double y) {
    if (!__bounds) {
        // The rectangle a clear let go of serves again when nobody else kept it, so a recording
        // redrawn every frame does not allocate its bounds anew.
        if (spareBounds_ && spareBounds_->refCount() == 1) {
            __bounds = std::move(spareBounds_);
            __bounds->setTo(x, y, 0, 0);
        } else {
            __bounds = runtime::make<Rectangle>(x, y, 0, 0);
        }
        __transformDirty = true;
        return;
    }
    Rectangle& b = *__bounds;
    if (x < b.x) {
        b.width += b.x - x;
        b.x = x;
        __transformDirty = true;
    }
    if (y < b.y) {
        b.height += b.y - y;
        b.y = y;
        __transformDirty = true;
    }
    if (x > b.x + b.width) b.width = x - b.x;
    if (y > b.y + b.height) b.height = y - b.y;
}

void Graphics::__cleanup() {
    if (__bounds) {
        set___dirty(true);
        __transformDirty = true;
    }
    __bitmap = nullptr;
    __cairo = nullptr;
}

void Graphics::noticeDisposedSources_() {
    if (disposalsSeen_ == BitmapData::disposals_) return;
    disposalsSeen_ = BitmapData::disposals_;
    for (const runtime::Value& value : __commands->o()) {
        bool disposed = false;
        if (auto bitmap = value.as<BitmapData>()) {
            disposed = !bitmap->drawable_();
        } else if (auto shaderBuffer = value.as<_internal::ShaderBuffer>()) {
            for (const auto& input : shaderBuffer->inputs) disposed = disposed || (input && !input->drawable_());
        }
        if (disposed) {
            set___dirty(true);
            return;
        }
    }
}

bool Graphics::set___dirty(bool value) {
    if (value) {
        if (__owner && !__owner->__renderDirty) {
            __owner->__renderDirty = true;
            __owner->__setParentRenderDirty();
        }
        __softwareDirty = true;
        __hardwareDirty = true;
    }
    __dirty = value;
    return value;
}

}  // namespace heron::display

template class wren::utils::ObjectPool<heron::display::_internal::ShaderBuffer>;

RUNTIME_REGISTER_CLASS(heron::display::Graphics, "heron.display.Graphics", runtime::Object) {
    using heron::display::DisplayObject;
    using heron::display::Graphics;
    using runtime::Value;
    c.field("__bounds", &Graphics::__bounds);
    c.field("__dirty", &Graphics::__dirty);
    c.property("__dirty", nullptr, &Graphics::set___dirty);
    c.field("__hardwareDirty", &Graphics::__hardwareDirty)
        .field("__height", &Graphics::__height)
        .field("__managed", &Graphics::__managed)
        .field("__positionX", &Graphics::__positionX)
        .field("__positionY", &Graphics::__positionY)
        .field("__renderTransform", &Graphics::__renderTransform)
        .field("__softwareDirty", &Graphics::__softwareDirty)
        .field("__strokePadding", &Graphics::__strokePadding)
        .field("__transformDirty", &Graphics::__transformDirty)
        .field("__visible", &Graphics::__visible)
        .field("__quadBuffer", [](Graphics& g) { return Value(g.__quadBuffer); });
    // The hardware renderer's storage is its own: it trusts the class and the size of each piece
    // and its count, which a write by name could put out of step.
    c.field("__triangleIndexBuffer", [](Graphics& g) { return Value(g.__triangleIndexBuffer); })
        .field("__triangleIndexBufferCount", [](Graphics& g) { return Value(g.__triangleIndexBufferCount); })
        .field("__triangleIndexBufferData", [](Graphics& g) { return Value(g.__triangleIndexBufferData); })
        .field("__vertexBuffer", [](Graphics& g) { return Value(g.__vertexBuffer); })
        .field("__vertexBufferCount", [](Graphics& g) { return Value(g.__vertexBufferCount); })
        .field("__vertexBufferCountUVT", [](Graphics& g) { return Value(g.__vertexBufferCountUVT); })
        .field("__vertexBufferData", [](Graphics& g) { return Value(g.__vertexBufferData); })
        .field("__vertexBufferDataUVT", [](Graphics& g) { return Value(g.__vertexBufferDataUVT); })
        .field("__vertexBufferUVT", [](Graphics& g) { return Value(g.__vertexBufferUVT); });
    c.field(
        "__owner", [](Graphics& g) { return Value(static_cast<runtime::Object*>(g.__owner)); },
        [](Graphics& g, const Value& v) { g.__owner = v.as<DisplayObject>().get(); });
    c.field("__commands", &Graphics::__commands)
        .field("__shaderBufferPool", &Graphics::__shaderBufferPool)
        .field("__usedShaderBuffers", &Graphics::__usedShaderBuffers);
    c.field("__width", &Graphics::__width)
        .field("__worldTransform", &Graphics::__worldTransform)
        .field("__cairo", &Graphics::__cairo)
        .field("__bitmap", &Graphics::__bitmap)
        .field("__bitmapScale", &Graphics::__bitmapScale);
    c.method("__inflateBounds", &Graphics::__inflateBounds).method("__cleanup", &Graphics::__cleanup);
    c.method("set___dirty", &Graphics::set___dirty);
    c.method("clear", &Graphics::clear).method("endFill", &Graphics::endFill);
    c.method("moveTo", &Graphics::moveTo).method("lineTo", &Graphics::lineTo);
    c.method("drawRect", &Graphics::drawRect).method("drawCircle", &Graphics::drawCircle);
    c.method("beginFill", 2, [](Graphics& g, runtime::Args a) -> Value {
        g.beginFill(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr<double>(a, 1, 1.0));
        return {};
    });
    c.method("lineStyle", 8, [](Graphics& g, runtime::Args a) -> Value {
        std::optional<double> thickness;
        if (a.size() > 0 && !a[0].isNull()) thickness = a[0].toFloat();
        g.lineStyle(thickness, runtime::argOr<int32_t>(a, 1, 0), runtime::argOr<double>(a, 2, 1.0),
                    runtime::argOr<bool>(a, 3, false), runtime::argOr<int32_t>(a, 4, 2), runtime::argOr<int32_t>(a, 5, 1),
                    runtime::argOr<int32_t>(a, 6, 2), runtime::argOr<double>(a, 7, 3.0));
        return {};
    });
    c.staticField("maxTextureWidth", &Graphics::maxTextureWidth)
        .staticField("maxTextureHeight", &Graphics::maxTextureHeight);
    // The owner clears the back-link only of the recording it holds: made by name, a recording
    // becomes its owner's when the owner has none yet, and has no owner otherwise.
    c.constructor([](runtime::Args a) {
        DisplayObject* owner = runtime::argOr<DisplayObject*>(a, 0, nullptr);
        if (owner && owner->__graphics) owner = nullptr;
        auto made = runtime::make<Graphics>(owner);
        if (owner) owner->__graphics = made;
        return made;
    });
}
