// Bitmap data's drawing entry points and the GPU resources the hardware renderer draws it with:
// the texture (uploaded once per image version), the quad or nine-slice vertex buffer and its
// index buffer, each kept per render context.
#include <cmath>

#include "heron/Lib.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/MovieClip.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Stage.h"
#include "heron/display3D/Context3D.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display {

using display3D::Context3D;
using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;
using wren::utils::ArrayBufferView;

namespace {

double worldAlphaOf(IBitmapDrawable* source) {
    if (auto* object = dynamic_cast<DisplayObject*>(source)) return object->__worldAlpha;
    if (auto* bitmapData = dynamic_cast<BitmapData*>(source)) return bitmapData->__worldAlpha;
    return 0;
}
Matrix* renderTransformOf(IBitmapDrawable* source) {
    if (auto* object = dynamic_cast<DisplayObject*>(source)) return object->__renderTransform.get();
    if (auto* bitmapData = dynamic_cast<BitmapData*>(source)) return bitmapData->__renderTransform.get();
    return nullptr;
}
ColorTransform* worldColorTransformOf(IBitmapDrawable* source) {
    if (auto* object = dynamic_cast<DisplayObject*>(source)) return object->__worldColorTransform.get();
    if (auto* bitmapData = dynamic_cast<BitmapData*>(source)) return bitmapData->__worldColorTransform.get();
    return nullptr;
}
bool sameGrid(const Rectangle* kept, const Rectangle* asked) {
    if (!kept && !asked) return true;
    return kept && asked && kept->equals(asked);
}

}  // namespace

// ---- draw

void BitmapData::draw(IBitmapDrawable* source, const Matrix* matrix, const ColorTransform* colorTransform,
                      std::optional<int32_t> blendMode, const Rectangle* clipRect, bool smoothing) {
    if (!source) return;
    Stage* stage = Lib::get_current() ? Lib::get_current()->stage : nullptr;
    auto* context3D = stage ? dynamic_cast<Context3D*>(stage->context3D.get()) : nullptr;
    // Like the pixel operations, a draw into bitmap data that has nothing to draw into (disposed
    // or empty) does nothing, on the GPU path as on the software one.
    if (!readable && context3D && !drawable_()) return;
    auto* object = dynamic_cast<DisplayObject*>(source);
    // Held: the caller may hand over its last reference to a temporary source.
    runtime::Ref<runtime::Object> keep(object ? static_cast<runtime::Object*>(object) : dynamic_cast<BitmapData*>(source));
    const bool wasInvisible = object && !object->get_visible();
    if (wasInvisible) object->set_visible(true);
    source->__update(false, true);

    runtime::Ref<Matrix> transform = Matrix::__pool->get();
    if (const Matrix* own = renderTransformOf(source)) transform->copyFrom(*own);
    transform->invert();
    if (matrix) transform->concat(*matrix);

    runtime::Ref<Matrix> clipMatrix;
    if (clipRect) {
        clipMatrix = Matrix::__pool->get();
        clipMatrix->copyFrom(*transform);
        clipMatrix->invert();
    }

    // The shared software renderer keeps the last draw's, which this draw sets afresh.
    const CairoRenderer* kept = !drawing_ ? drawRenderer_.get() : nullptr;
    runtime::Ref<ColorTransform> inverseColor =
        kept && kept->__worldColorTransform ? kept->__worldColorTransform : runtime::make<ColorTransform>();
    inverseColor->__identity();
    if (const ColorTransform* own = worldColorTransformOf(source)) inverseColor->__copyFrom(*own);
    inverseColor->__invert();

    if (!readable && context3D) {
        if (!__textureContext && wren::app::Application::current) {
            const auto& windows = wren::app::Application::current->__windows;
            if (!windows.empty() && windows.front()) __textureContext = windows.front()->context;
        }
        if (colorTransform) inverseColor->__combine(*colorTransform);
        auto renderer = runtime::make<OpenGLRenderer>(runtime::Ref<Context3D>(context3D), runtime::Ref<BitmapData>(this));
        renderer->__allowSmoothing = smoothing;
        auto* stageRenderer = dynamic_cast<DisplayObjectRenderer*>(stage->__renderer.get());
        renderer->__pixelRatio = stageRenderer ? stageRenderer->__pixelRatio : 1;
        renderer->__overrideBlendMode = blendMode;
        renderer->__worldTransform = transform;
        // A source whose world alpha is 0 draws nothing; dividing by it would give infinity.
        const double alpha = worldAlphaOf(source);
        renderer->__worldAlpha = alpha == 0 ? 0 : 1 / alpha;
        renderer->__worldColorTransform = inverseColor;
        renderer->__resize(width, height);
        if (clipRect) renderer->__pushMaskRect(*clipRect, *clipMatrix);
        if (renderer->__worldAlpha != 0) __drawGL(source, *renderer);
        if (clipRect) {
            renderer->__popMaskRect();
            Matrix::__pool->release(clipMatrix);
        }
    } else {
        runtime::Ref<BitmapData> copy;
        if (colorTransform) {
            runtime::Ref<Rectangle> bounds = Rectangle::__pool->get();
            runtime::Ref<Matrix> boundsMatrix = Matrix::__pool->get();
            source->__getBounds(*bounds, *boundsMatrix);
            const int32_t copyWidth = runtime::native::image_limit::coordinate(std::ceil(bounds->width));
            const int32_t copyHeight = runtime::native::image_limit::coordinate(std::ceil(bounds->height));
            boundsMatrix->tx = -bounds->x;
            boundsMatrix->ty = -bounds->y;
            copy = runtime::make<BitmapData>(copyWidth, copyHeight, true, 0u);
            copy->draw(source, boundsMatrix.get());
            copy->colorTransform(*copy->rect, *colorTransform);
            copy->__renderTransform->identity();
            copy->__renderTransform->tx = bounds->x;
            copy->__renderTransform->ty = bounds->y;
            if (const Matrix* own = renderTransformOf(source)) copy->__renderTransform->concat(*own);
            copy->__worldAlpha = worldAlphaOf(source);
            if (const ColorTransform* own = worldColorTransformOf(source)) copy->__worldColorTransform->__copyFrom(*own);
            Rectangle::__pool->release(bounds);
            Matrix::__pool->release(boundsMatrix);
        }
        IBitmapDrawable* drawn = copy ? static_cast<IBitmapDrawable*>(copy.get()) : source;
        if (drawable_(DrawnFrom::Surface)) {
            auto& surface = surface_();
            // The renderer and its context onto this surface serve every draw: each draw runs
            // between a save and a restore of the context, so that it starts from the state of a
            // new one. A draw made while one is in progress gets a renderer of its own.
            const bool shared = !drawing_;
            if (shared && (!drawRenderer_ || !(drawSurface_ == surface.handle))) {
                drawRenderer_ = runtime::make<CairoRenderer>(runtime::make<wren::graphics::cairo::Cairo>(surface));
                drawSurface_ = surface.handle;
            }
            const runtime::Ref<CairoRenderer> renderer =
                shared ? drawRenderer_
                       : runtime::make<CairoRenderer>(runtime::make<wren::graphics::cairo::Cairo>(surface));
            renderer->__resize(width, height);
            // The draw ends through end(), whose native calls may fail like any other; the
            // destructor ends a draw that an error left, and keeps its own failure from
            // replacing that error (a destructor may not throw).
            struct Session {
                BitmapData& target;
                CairoRenderer& renderer;
                const runtime::Ref<wren::graphics::cairo::Cairo> cairo;
                bool shared;
                bool open = true;
                Session(BitmapData& t, CairoRenderer& r, bool s) : target(t), renderer(r), cairo(r.cairo), shared(s) {
                    cairo->save();
                    if (shared) target.drawing_ = true;
                }
                void end() {
                    open = false;
                    renderer.__worldTransform = nullptr;
                    if (shared) target.drawing_ = false;
                    cairo->restore();
                    cairo->newPath();
                }
                ~Session() {
                    if (!open) return;
                    try {
                        end();
                    } catch (const runtime::Exception&) {
                    }
                }
            } session(*this, *renderer, shared);
            renderer->__allowSmoothing = smoothing;
            renderer->__overrideBlendMode = blendMode;
            renderer->__worldTransform = transform;
            const double alpha = worldAlphaOf(drawn);
            renderer->__worldAlpha = alpha == 0 ? 0 : 1 / alpha;
            renderer->__worldColorTransform = inverseColor;
            if (clipRect) renderer->__pushMaskRect(*clipRect, *clipMatrix);
            if (renderer->__worldAlpha != 0) __drawCairo(drawn, *renderer);
            if (clipRect) renderer->__popMaskRect();
            session.end();
        }
        if (clipRect) Matrix::__pool->release(clipMatrix);
    }
    Matrix::__pool->release(transform);
    if (wasInvisible) object->set_visible(false);
}

void BitmapData::__drawCairo(IBitmapDrawable* source, CairoRenderer& renderer) {
    auto& cairo = *renderer.cairo;
    runtime::Ref<BitmapData> copy;
    if (source == static_cast<IBitmapDrawable*>(this)) {
        copy = clone();
        source = copy.get();
    }
    if (!renderer.__allowSmoothing) cairo.set_antialias(1);
    renderer.__render(source);
    if (!renderer.__allowSmoothing) cairo.set_antialias(5);
    wren::graphics::cairo::CairoSurface::flush(cairo.get_target());
    if (image) {
        image->dirty = true;
        ++image->version;
    }
}

void BitmapData::__drawGL(IBitmapDrawable* source, OpenGLRenderer& renderer) {
    auto& context = *renderer.__context3D;
    auto& state = *context.__state;
    const runtime::Ref<display3D::textures::TextureBase> target = state.renderToTexture;
    const bool depthStencil = state.renderToTextureDepthStencil;
    const int32_t antiAlias = state.renderToTextureAntiAlias;
    const int32_t surface = state.renderToTextureSurfaceSelector;
    context.setRenderToTexture(&texture_(context), true);
    renderer.__render(source);
    if (target) {
        context.setRenderToTexture(target.get(), depthStencil, antiAlias, surface);
    } else {
        context.setRenderToBackBuffer();
    }
}

// ---- GPU resources

display3D::textures::TextureBase* BitmapData::getTexture(Context3D* context) {
    if (!drawable_() || !context) return nullptr;
    if (!__texture || __textureContext.get() != context->__context.get()) {
        __textureContext = context->__context;
        __texture = context->createRectangleTexture(width, height, 1, false);
        __textureVersion = -1;
    }
    display3D::textures::TextureBase* texture = __texture.get();
    if (!texture) return nullptr;  // a context that makes no textures
    if (image && image->version > __textureVersion) {
        if (__surface) wren::graphics::cairo::CairoSurface::flush(*__surface);
        runtime::Ref<wren::graphics::Image> uploaded = image;
        if (!image->get_premultiplied() && image->get_transparent()) {
            uploaded = image->clone();
            uploaded->set_premultiplied(true);
        }
        texture->__uploadFromImage(uploaded);
        __textureVersion = image->version;
        __textureWidth = uploaded->buffer->width;
        __textureHeight = uploaded->buffer->height;
    }
    if (!readable && image) {
        __surface.reset();
        drawRenderer_ = nullptr;
        drawSurface_ = runtime::Value();
        image = nullptr;
    }
    return texture;
}

display3D::VertexBuffer3D* BitmapData::getVertexBuffer(Context3D* context, const Rectangle* scale9Grid,
                                                       DisplayObject* targetObject) {
    if (!context) return nullptr;
    const bool keep = __vertexBuffer &&
                      __vertexBufferContext.get() == context->__context.get() &&
                      sameGrid(__vertexBufferGrid.get(), scale9Grid) &&
                      (!targetObject || (targetObject->get_width() == __vertexBufferWidth &&
                                         targetObject->get_height() == __vertexBufferHeight &&
                                         targetObject->get_scaleX() == __vertexBufferScaleX &&
                                         targetObject->get_scaleY() == __vertexBufferScaleY));
    if (keep) return __vertexBuffer.get();

    __uvRect = runtime::make<Rectangle>(0, 0, width, height);
    __vertexBufferContext = context->__context;
    __vertexBuffer = nullptr;
    if (targetObject) {
        __vertexBufferWidth = targetObject->get_width();
        __vertexBufferHeight = targetObject->get_height();
        __vertexBufferScaleX = targetObject->get_scaleX();
        __vertexBufferScaleY = targetObject->get_scaleY();
    }
    constexpr int32_t kFloats = 14;
    const double W = width;
    const double H = height;
    auto writeVertices = [this](const std::vector<std::array<double, 4>>& vertices) {
        __vertexBufferData = ArrayBufferView::_new(static_cast<int32_t>(vertices.size()) * kFloats, ArrayBufferView::Float32);
        auto* out = reinterpret_cast<float*>(__vertexBufferData->bytes());
        for (size_t v = 0; v < vertices.size(); ++v) {
            float* at = out + v * kFloats;
            at[0] = static_cast<float>(vertices[v][0]);
            at[1] = static_cast<float>(vertices[v][1]);
            at[3] = static_cast<float>(vertices[v][2]);
            at[4] = static_cast<float>(vertices[v][3]);
        }
    };
    if (scale9Grid && targetObject) {
        if (!__vertexBufferGrid) __vertexBufferGrid = runtime::make<Rectangle>();
        __vertexBufferGrid->copyFrom(*scale9Grid);
        const Rectangle& g = *scale9Grid;
        const double sx = targetObject->get_scaleX();
        const double sy = targetObject->get_scaleY();
        const double xL = g.x / sx;
        const double xR = __vertexBufferWidth / sx - (W - g.width - g.x) / sx;
        const double yT = g.y / sy;
        const double yB = __vertexBufferHeight / sy - (H - g.height - g.y) / sy;
        const double uL = g.x / W, uR = (g.x + g.width) / W, vT = g.y / H, vB = (g.y + g.height) / H;
        if (g.width != 0 && g.height != 0) {
            writeVertices({{xL, yT, uL, vT}, {0, yT, 0, vT}, {xL, 0, uL, 0}, {0, 0, 0, 0},
                           {xR, yT, uR, vT}, {xR, 0, uR, 0}, {W, yT, 1, vT}, {W, 0, 1, 0},
                           {xL, yB, uL, vB}, {0, yB, 0, vB}, {xR, yB, uR, vB}, {W, yB, 1, vB},
                           {xL, H, uL, 1}, {0, H, 0, 1}, {xR, H, uR, 1}, {W, H, 1, 1}});
            __vertexBuffer = context->createVertexBuffer(16, kFloats);
        } else if (g.width == 0 && g.height != 0) {
            const double X = __vertexBufferWidth / sx;
            writeVertices({{X, yT, 1, vT}, {0, yT, 0, vT}, {X, 0, 1, 0}, {0, 0, 0, 0},
                           {X, yB, 1, vB}, {0, yB, 0, vB}, {X, H, 1, 1}, {0, H, 0, 1}});
            __vertexBuffer = context->createVertexBuffer(8, kFloats);
        } else if (g.height == 0 && g.width != 0) {
            const double Y = __vertexBufferHeight / sy;
            writeVertices({{xL, Y, uL, 1}, {0, Y, 0, 1}, {xL, 0, uL, 0}, {0, 0, 0, 0},
                           {xR, Y, uR, 1}, {xR, 0, uR, 0}, {W, Y, 1, 1}, {W, 0, 1, 0}});
            __vertexBuffer = context->createVertexBuffer(8, kFloats);
        }
    } else {
        __vertexBufferGrid = nullptr;
    }
    if (!__vertexBuffer) {
        writeVertices({{W, H, 1, 1}, {0, H, 0, 1}, {W, 0, 1, 0}, {0, 0, 0, 0}});
        __vertexBuffer = context->createVertexBuffer(4, kFloats);
    }
    display3D::VertexBuffer3D* buffer = __vertexBuffer.get();
    if (!buffer) return nullptr;  // a context that makes no buffers
    buffer->uploadFromTypedArray(__vertexBufferData);
    return buffer;
}

display3D::IndexBuffer3D* BitmapData::getIndexBuffer(Context3D* context, const Rectangle* scale9Grid) {
    if (!context) return nullptr;
    if (__indexBuffer && __indexBufferContext.get() == context->__context.get() &&
        sameGrid(__indexBufferGrid.get(), scale9Grid))
        return __indexBuffer.get();
    __indexBufferContext = context->__context;
    __indexBuffer = nullptr;
    auto writeIndices = [this, context](const std::vector<uint16_t>& indices) {
        __indexBufferData = ArrayBufferView::_new(static_cast<int32_t>(indices.size()), ArrayBufferView::UInt16);
        auto* out = reinterpret_cast<uint16_t*>(__indexBufferData->bytes());
        std::copy(indices.begin(), indices.end(), out);
        __indexBuffer = context->createIndexBuffer(static_cast<int32_t>(indices.size()));
    };
    if (scale9Grid) {
        if (!__indexBufferGrid) __indexBufferGrid = runtime::make<Rectangle>();
        __indexBufferGrid->copyFrom(*scale9Grid);
        const Rectangle& g = *scale9Grid;
        if (g.width != 0 && g.height != 0) {
            writeIndices({0, 1, 2, 2, 1, 3, 4, 0, 5, 5, 0, 2, 6, 4, 7, 7, 4, 5, 8, 9, 0, 0, 9, 1, 10, 8, 4,
                          4, 8, 0, 11, 10, 6, 6, 10, 4, 12, 13, 8, 8, 13, 9, 14, 12, 10, 10, 12, 8, 15, 14, 11, 11, 14, 10});
        } else if (g.width == 0 && g.height != 0) {
            writeIndices({0, 1, 2, 2, 1, 3, 4, 5, 0, 0, 5, 1, 6, 7, 4, 4, 7, 5});
        } else if (g.height == 0 && g.width != 0) {
            writeIndices({0, 1, 2, 2, 1, 3, 4, 0, 5, 5, 0, 2, 6, 4, 7, 7, 4, 5});
        }
    } else {
        __indexBufferGrid = nullptr;
    }
    if (!__indexBuffer) writeIndices({0, 1, 2, 2, 1, 3});
    display3D::IndexBuffer3D* buffer = __indexBuffer.get();
    if (!buffer) return nullptr;  // a context that makes no buffers
    buffer->uploadFromTypedArray(__indexBufferData);
    return buffer;
}

void BitmapData::__setUVRect(Context3D* context, double x, double y, double rectWidth, double rectHeight) {
    auto* buffer = getVertexBuffer(context);
    if (!buffer) return;
    if (__uvRect && __uvRect->x == x && __uvRect->y == y && __uvRect->width == rectWidth &&
        __uvRect->height == rectHeight)
        return;
    if (!__uvRect) __uvRect = runtime::make<Rectangle>();
    __uvRect->setTo(x, y, rectWidth, rectHeight);
    const double uX = __textureWidth > 0 ? x / __textureWidth : 0;
    const double uW = __textureWidth > 0 ? rectWidth / __textureWidth : 0;
    const double vY = __textureHeight > 0 ? y / __textureHeight : 0;
    const double vH = __textureHeight > 0 ? rectHeight / __textureHeight : 0;
    auto* out = reinterpret_cast<float*>(__vertexBufferData->bytes());
    auto f = [](double v) { return static_cast<float>(v); };
    out[0] = f(rectWidth);
    out[1] = f(rectHeight);
    out[3] = f(uX + uW);
    out[4] = f(vY + vH);
    out[14 + 1] = f(rectHeight);
    out[14 + 3] = f(uX);
    out[14 + 4] = f(vY + vH);
    out[28 + 0] = f(rectWidth);
    out[28 + 3] = f(uX + uW);
    out[28 + 4] = f(vY);
    out[42 + 3] = f(uX);
    out[42 + 4] = f(vY);
    buffer->uploadFromTypedArray(__vertexBufferData);
}

}  // namespace heron::display
