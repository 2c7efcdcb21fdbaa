// The bitmap cache of objects drawn through a bitmap (cacheAsBitmap, or any filter). The cache
// holds the object's subtree rasterised in render space at the object's present scale and
// rotation, coloured by its world colour transform but without its alpha: moving the object by
// whole pixels or fading it reuses the pixels; any other change that shows in them redraws them.
// The software renderer keeps the cache in readable bitmap data; the hardware renderer keeps it in
// a texture only, drawn by a second renderer on the same 3D context.
#include <algorithm>
#include <cmath>
#include <utility>

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shader.h"
#include "heron/display3D/Context3D.h"
#include "heron/filters/BitmapFilter.h"
#include "heron/geom/Point.h"
#include "runtime/ImageLimit.h"
#include "wren/graphics/cairo/Cairo.h"

namespace heron::display {

using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;
using runtime::Ref;

namespace {

// Largest cache side when the GPU has not told us its texture limit.
constexpr int32_t kCacheFallbackMaxSide = 4096;

// Whether anything under the object changed what its cache shows since the cache was drawn. Each
// flag is read, not only the object's own: a descendant left dirty by a walk that did not draw it
// stops the upward marking of later changes below it. Bitmap pixels, and their disposal, mark
// nothing, so each bitmap compares its bitmap data with what was last drawn of it.
bool cacheSubtreeChanged(const DisplayObject& object) {
    if (object.__renderDirty) return true;
    if (object.__drawableType == DrawableType::BITMAP) {
        if (const auto* bitmap = drawableAs<Bitmap>(&object); bitmap && bitmap->pixelsChanged_()) return true;
    }
    if (object.__children)
        for (const auto& child : *object.__children)
            if (child && cacheSubtreeChanged(*child)) return true;
    return false;
}

// The cache now shows the subtree as it is: what changes next must mark it again. The walk that drew
// it clears these flags only when its renderer belongs to a stage.
void cacheSubtreeDrawn(DisplayObject& object) {
    object.__renderDirty = false;
    if (object.__children)
        for (const auto& child : *object.__children)
            if (child) cacheSubtreeDrawn(*child);
}

// A work bitmap of at least width × height, cleared: the kept one when it is still usable and
// large enough, else a new transparent one. Hardware work bitmaps live in their texture only.
Ref<BitmapData> cacheWorkBitmap(Ref<BitmapData>& slot, int32_t width, int32_t height, bool hardware) {
    Ref<BitmapData> kept = slot;
    const bool usable = kept && kept->drawable_() && (hardware || kept->drawable_(BitmapData::DrawnFrom::Surface));
    if (usable && kept->width >= width && kept->height >= height) {
        if (!hardware) kept->fillRect(kept->rect.get(), 0);
        return kept;
    }
    auto made = runtime::make<BitmapData>(width, height, true, 0u);
    if (hardware) made->readable = false;
    slot = made;
    return made;
}

uint32_t cacheFillColor(const std::optional<int32_t>& background) {
    return background ? (0xFF000000u | (static_cast<uint32_t>(*background) & 0xFFFFFFu)) : 0u;
}

// The part of the 3D context's state that drawing into a cache texture changes under the
// renderer drawing the frame: its render target, scissor, stencil, colour mask and blending.
class CacheContextStateKeeper {
public:
    explicit CacheContextStateKeeper(display3D::Context3D& context) : context_(context), saved_(*context.__state) {
        savedScissor_.copyFrom(*saved_.scissorRectangle);
        savedTarget_ = saved_.renderToTextureRef;
    }
    ~CacheContextStateKeeper() {
        auto& state = *context_.__state;
        if (savedTarget_) {
            context_.setRenderToTexture(savedTarget_.get(), saved_.renderToTextureDepthStencil,
                                        saved_.renderToTextureAntiAlias, saved_.renderToTextureSurfaceSelector);
        } else {
            context_.setRenderToBackBuffer();
        }
        context_.setScissorRectangle(saved_.scissorEnabled ? &savedScissor_ : nullptr);
        context_.setGLStencil_(saved_.stencilCompareMode, saved_.stencilReferenceValue, saved_.stencilReadMask,
                                saved_.stencilWriteMask, saved_.stencilFail, saved_.stencilDepthFail,
                                saved_.stencilPass);
        context_.setColorMask(saved_.colorMaskRed, saved_.colorMaskGreen, saved_.colorMaskBlue, saved_.colorMaskAlpha);
        context_.setGLBlend_(saved_.blendEquation, saved_.blendSourceRGBFactor, saved_.blendDestinationRGBFactor,
                              saved_.blendSourceAlphaFactor, saved_.blendDestinationAlphaFactor);
        (void)state;
    }
    CacheContextStateKeeper(const CacheContextStateKeeper&) = delete;
    CacheContextStateKeeper& operator=(const CacheContextStateKeeper&) = delete;

private:
    // Plain values copied from the state record; references are held apart.
    struct Saved {
        explicit Saved(const display3D::_internal::Context3DState& s)
            : blendEquation(s.blendEquation),
              blendSourceRGBFactor(s.blendSourceRGBFactor),
              blendDestinationRGBFactor(s.blendDestinationRGBFactor),
              blendSourceAlphaFactor(s.blendSourceAlphaFactor),
              blendDestinationAlphaFactor(s.blendDestinationAlphaFactor),
              colorMaskRed(s.colorMaskRed),
              colorMaskGreen(s.colorMaskGreen),
              colorMaskBlue(s.colorMaskBlue),
              colorMaskAlpha(s.colorMaskAlpha),
              renderToTextureAntiAlias(s.renderToTextureAntiAlias),
              renderToTextureDepthStencil(s.renderToTextureDepthStencil),
              renderToTextureSurfaceSelector(s.renderToTextureSurfaceSelector),
              renderToTextureRef(s.renderToTextureRef),
              scissorEnabled(s.scissorEnabled),
              scissorRectangle(s.scissorRectangle),
              stencilCompareMode(s.stencilCompareMode),
              stencilFail(s.stencilFail),
              stencilDepthFail(s.stencilDepthFail),
              stencilPass(s.stencilPass),
              stencilReadMask(s.stencilReadMask),
              stencilReferenceValue(s.stencilReferenceValue),
              stencilWriteMask(s.stencilWriteMask) {}
        int32_t blendEquation, blendSourceRGBFactor, blendDestinationRGBFactor, blendSourceAlphaFactor,
            blendDestinationAlphaFactor;
        bool colorMaskRed, colorMaskGreen, colorMaskBlue, colorMaskAlpha;
        int32_t renderToTextureAntiAlias;
        bool renderToTextureDepthStencil;
        int32_t renderToTextureSurfaceSelector;
        Ref<display3D::textures::TextureBase> renderToTextureRef;
        bool scissorEnabled;
        Ref<Rectangle> scissorRectangle;
        int32_t stencilCompareMode, stencilFail, stencilDepthFail, stencilPass, stencilReadMask, stencilReferenceValue,
            stencilWriteMask;
    };

    display3D::Context3D& context_;
    Saved saved_;
    Rectangle savedScissor_;
    Ref<display3D::textures::TextureBase> savedTarget_;
};

// Marks the object as being drawn into its own cache for as long as it lives, even if a render
// listener throws.
class CacheRenderScope {
public:
    explicit CacheRenderScope(DisplayObject& object) : object_(object) { object_.__isCacheBitmapRender = true; }
    ~CacheRenderScope() { object_.__isCacheBitmapRender = false; }
    CacheRenderScope(const CacheRenderScope&) = delete;
    CacheRenderScope& operator=(const CacheRenderScope&) = delete;

private:
    DisplayObject& object_;
};

// One textured quad of `source` over the whole of `target` through `shader`: a filter pass, or
// the preserving copy.
void drawCachePass(OpenGLRenderer& renderer, BitmapData& target, BitmapData& source, Shader* shader, bool smooth) {
    auto& context = *renderer.__context3D;
    context.setRenderToTexture(target.getTexture(&context), true);
    // The target holds an earlier step's pixels.
    context.clearWhole_(0, 0, 0, 0, 1, 0, 1);
    renderer.__resize(target.width, target.height);
    renderer.setShader(shader);
    Shader* current = renderer.__initDisplayShader(shader);
    renderer.applyBitmapData(&source, smooth);
    renderer.applyMatrix(renderer.__getMatrix(Matrix(), 2));
    renderer.applyAlpha(1);
    renderer.applyColorTransform(nullptr);
    if (!source.getTexture(&context)) return;
    source.__setUVRect(&context, 0, 0, source.width, source.height);
    renderer.updateShader();
    auto* vertexBuffer = source.getVertexBuffer(&context);
    if (current->__position) context.setVertexBufferAt(current->__position->index, vertexBuffer, 0, 3);
    if (current->__textureCoord) context.setVertexBufferAt(current->__textureCoord->index, vertexBuffer, 3, 2);
    context.drawTriangles(*source.getIndexBuffer(&context));
    renderer.__clearShader();
}

}  // namespace

void DisplayObjectRenderer::dropCacheBitmap_(DisplayObject& object) {
    if (object.__cacheBitmap) {
        object.__cacheBitmap->__cleanup();
        object.__cacheBitmap = nullptr;
    }
    for (auto* slot : {&object.__cacheBitmapData, &object.__cacheBitmapData2, &object.__cacheBitmapData3}) {
        if (*slot) (*slot)->dispose();
        *slot = nullptr;
    }
    object.__cacheBitmapMatrix = nullptr;
    object.__cacheBitmapColorTransform = nullptr;
    object.__cacheBitmapRenderer = nullptr;
    object.__cacheBitmapBackground.reset();
}

bool DisplayObjectRenderer::__updateCacheBitmap(DisplayObject& object, bool force) {
    if (object.__isCacheBitmapRender) return false;
    const bool cached = object.__cacheBitmap || object.__cacheBitmapData;
    if (!object.get_cacheAsBitmap()) {
        if (cached) dropCacheBitmap_(object);
        return cached;
    }
    // An object that is not drawn keeps its cache as it is.
    if (!object.__renderable || object.__worldAlpha <= 0) return false;

    const Matrix& transform = *object.__renderTransform;
    Rectangle bounds;
    object.__getFilterBounds(bounds, transform);
    const double left = std::floor(bounds.x);
    const double top = std::floor(bounds.y);
    const double right = std::ceil(bounds.x + bounds.width);
    const double bottom = std::ceil(bounds.y + bounds.height);
    const int32_t maxWidth = Graphics::maxTextureWidth.value_or(kCacheFallbackMaxSide);
    const int32_t maxHeight = Graphics::maxTextureHeight.value_or(kCacheFallbackMaxSide);
    // Nothing to show, more than one texture or bitmap holds, or far more than the target shows:
    // the object is drawn live.
    if (!(right - left >= 1 && bottom - top >= 1) || right - left > maxWidth || bottom - top > maxHeight ||
        !runtime::native::image_limit::fits(static_cast<uint64_t>(right - left), static_cast<uint64_t>(bottom - top)) ||
        static_cast<uint64_t>(right - left) * static_cast<uint64_t>(bottom - top) >
            rasterPixels_()) {
        if (cached) dropCacheBitmap_(object);
        return cached;
    }
    const auto width = static_cast<int32_t>(right - left);
    const auto height = static_cast<int32_t>(bottom - top);

    auto* gpu = dynamic_cast<OpenGLRenderer*>(this);
    auto* keptRenderer = object.__cacheBitmapRenderer.get();
    const auto* keptGpu = dynamic_cast<OpenGLRenderer*>(keptRenderer);
    const bool sameRenderer =
        gpu ? (keptGpu && keptGpu->__context3D == gpu->__context3D) : dynamic_cast<CairoRenderer*>(keptRenderer) != nullptr;
    auto* data = object.__cacheBitmapData.get();
    const Matrix* kept = object.__cacheBitmapMatrix.get();
    // A whole-pixel move keeps the pixels; a sub-pixel one shifts their sampling.
    auto fraction = [](double v) { return v - std::floor(v); };
    bool filtersDirty = false;
    if (object.__filters)
        for (const auto& f : *object.__filters) filtersDirty = filtersDirty || (f && f->__renderDirty);
    const bool redraw = force || !data || !data->drawable_() || !object.__cacheBitmap || !sameRenderer ||
                        data->width < width || data->height < height || !kept || kept->a != transform.a ||
                        kept->b != transform.b || kept->c != transform.c || kept->d != transform.d ||
                        fraction(kept->tx) != fraction(transform.tx) || fraction(kept->ty) != fraction(transform.ty) ||
                        !object.__cacheBitmapColorTransform ||
                        !object.__cacheBitmapColorTransform->__equals(object.__worldColorTransform.get(), true) ||
                        object.__cacheBitmapBackground != object.opaqueBackground || filtersDirty ||
                        cacheSubtreeChanged(object);
    // The cache keeps the offset of its origin from the object's translation, which a whole-pixel
    // move does not change.
    if (redraw) {
        if (!sameRenderer) dropCacheBitmap_(object);
        if (!object.__cacheBitmap) {
            auto bitmap = runtime::make<Bitmap>();
            // An object at the nesting limit has no room for a cache below it: it is drawn live.
            if (runtime::tryAdmitLink(&object, bitmap.get(), runtime::LinkKind::Unlisted) != runtime::LinkVerdict::Admitted) {
                if (cached) dropCacheBitmap_(object);
                return cached;
            }
            object.__cacheBitmap = std::move(bitmap);
        }
        object.__cacheBitmapBackground = object.opaqueBackground;
        if (!object.__cacheBitmapMatrix) object.__cacheBitmapMatrix = runtime::make<Matrix>();
        object.__cacheBitmapMatrix->copyFrom(transform);
        if (!object.__cacheBitmapColorTransform) object.__cacheBitmapColorTransform = runtime::make<ColorTransform>();
        object.__cacheBitmapColorTransform->__copyFrom(*object.__worldColorTransform);
        if (gpu) {
            renderCacheHardware_(object, left, top, width, height);
        } else {
            renderCacheSoftware_(object, left, top, width, height);
        }
        cacheSubtreeDrawn(object);
    }

    Bitmap& bitmap = *object.__cacheBitmap;
    bitmap.__bitmapData = object.__cacheBitmapData;
    // Where the pixels land now: the origin moves with the object's whole-pixel translation.
    const double dx = std::floor(transform.tx) - std::floor(object.__cacheBitmapMatrix->tx);
    const double dy = std::floor(transform.ty) - std::floor(object.__cacheBitmapMatrix->ty);
    const double originX = redraw ? left : bitmap.__renderTransform->tx + dx;
    const double originY = redraw ? top : bitmap.__renderTransform->ty + dy;
    object.__cacheBitmapMatrix->tx = transform.tx;
    object.__cacheBitmapMatrix->ty = transform.ty;
    bitmap.__renderTransform->setTo(1, 0, 0, 1, originX, originY);
    bitmap.__worldTransform->copyFrom(*bitmap.__renderTransform);
    bitmap.__worldAlpha = object.__worldAlpha;
    bitmap.__worldBlendMode = object.__worldBlendMode;
    bitmap.__worldColorTransform->__identity();
    bitmap.__renderable = true;
    bitmap.smoothing = true;
    bitmap.stage = object.stage;
    return redraw;
}

void DisplayObjectRenderer::renderCacheSoftware_(DisplayObject& object, double left, double top, int32_t width,
                                                 int32_t height) {
    auto* data = object.__cacheBitmapData.get();
    if (!data || !data->drawable_(BitmapData::DrawnFrom::Surface) || data->width != width || data->height != height) {
        if (data) data->dispose();
        object.__cacheBitmapData = runtime::make<BitmapData>(width, height, true, 0u);
        data = object.__cacheBitmapData.get();
    }
    data->fillRect(data->rect.get(), cacheFillColor(object.opaqueBackground));

    auto* renderer = dynamic_cast<CairoRenderer*>(object.__cacheBitmapRenderer.get());
    if (!renderer) {
        auto made = runtime::make<CairoRenderer>(nullptr);
        renderer = made.get();
        object.__cacheBitmapRenderer = std::move(made);
    }
    renderer->cairo = runtime::make<wren::graphics::cairo::Cairo>(data->surface_());
    renderer->__allowSmoothing = __allowSmoothing;
    renderer->__pixelRatio = __pixelRatio;
    renderer->__roundPixels = __roundPixels;
    renderer->__stage = __stage;
    renderer->__worldTransform = runtime::make<Matrix>(1, 0, 0, 1, -left, -top);
    renderer->__resize(width, height);
    // The children carry the object's world alpha; the cache is drawn opaque and faded when shown.
    renderer->__worldAlpha = 1 / object.__worldAlpha;
    renderer->__worldColorTransform = runtime::make<ColorTransform>();
    renderer->__blendMode = std::nullopt;
    renderer->__setBlendMode(BLEND_MODE_NORMAL);
    {
        CacheRenderScope scope(object);
        data->__drawCairo(&object, *renderer);
    }
    if (!object.__filters) return;

    // Filters, in order, each from the current bitmap into the second one when it answers that.
    const auto& filters = *object.__filters;
    bool needSecond = false;
    bool needThird = false;
    for (const auto& f : filters) {
        if (!f) continue;
        needSecond = needSecond || f->__needSecondBitmapData;
        needThird = needThird || f->__preserveObject;
    }
    Ref<BitmapData> current(data);
    Ref<BitmapData> second = needSecond ? cacheWorkBitmap(object.__cacheBitmapData2, width, height, false) : nullptr;
    Ref<BitmapData> third = needThird ? cacheWorkBitmap(object.__cacheBitmapData3, width, height, false) : nullptr;
    auto origin = runtime::make<geom::Point>();
    for (const auto& f : filters) {
        if (!f) continue;
        if (f->__preserveObject) third->copyPixels(current.get(), *current->rect, *origin);
        Ref<BitmapData> answer = f->__applyFilter(second, current, current->rect, origin);
        if (f->__preserveObject && answer) answer->draw(third.get());
        f->__renderDirty = false;
        if (second && answer == second) std::swap(current, second);
    }
    object.__cacheBitmapData = current;
    object.__cacheBitmapData2 = second;
}

void DisplayObjectRenderer::renderCacheHardware_(DisplayObject& object, double left, double top, int32_t width,
                                                 int32_t height) {
    auto& self = static_cast<OpenGLRenderer&>(*this);
    auto& context = *self.__context3D;
    auto* data = object.__cacheBitmapData.get();
    if (!data || !data->drawable_() || data->width != width || data->height != height) {
        if (data) data->dispose();
        auto made = runtime::make<BitmapData>(width, height, true, 0u);
        // The texture is the only store: the pixels are drawn on the GPU.
        made->readable = false;
        object.__cacheBitmapData = made;
        data = made.get();
    }

    auto* renderer = dynamic_cast<OpenGLRenderer*>(object.__cacheBitmapRenderer.get());
    if (!renderer) {
        auto made = runtime::make<OpenGLRenderer>(self.__context3D, Ref<BitmapData>(data));
        renderer = made.get();
        object.__cacheBitmapRenderer = std::move(made);
    }
    renderer->defaultRenderTarget_ = Ref<BitmapData>(data);
    renderer->__allowSmoothing = __allowSmoothing;
    renderer->__pixelRatio = __pixelRatio;
    renderer->__roundPixels = __roundPixels;
    renderer->__upscaled = self.__upscaled;
    renderer->__stage = __stage;
    renderer->__worldTransform = runtime::make<Matrix>(1, 0, 0, 1, -left, -top);
    renderer->__worldAlpha = 1 / object.__worldAlpha;
    renderer->__worldColorTransform = runtime::make<ColorTransform>();
    renderer->__resize(width, height);

    {
        CacheContextStateKeeper keeper(context);
        context.setRenderToTexture(data->getTexture(&context), true);
        const uint32_t fill = cacheFillColor(object.opaqueBackground);
        context.clearWhole_(((fill >> 16) & 0xFF) / 255.0, ((fill >> 8) & 0xFF) / 255.0, (fill & 0xFF) / 255.0,
                             (fill >> 24) / 255.0, 1, 0, 1 | 2 | 4);
        {
            CacheRenderScope scope(object);
            renderer->__render(&object);
        }

        if (object.__filters) {
            const auto& filters = *object.__filters;
            bool needSecond = false;
            bool needThird = false;
            for (const auto& f : filters) {
                if (!f) continue;
                needSecond = needSecond || f->__numShaderPasses > 0;
                needThird = needThird || f->__preserveObject;
            }
            Ref<BitmapData> current(data);
            Ref<BitmapData> second =
                needSecond ? cacheWorkBitmap(object.__cacheBitmapData2, width, height, true) : nullptr;
            Ref<BitmapData> third =
                needThird ? cacheWorkBitmap(object.__cacheBitmapData3, width, height, true) : nullptr;
            renderer->__worldTransform = runtime::make<Matrix>();
            renderer->__worldAlpha = 1;
            renderer->__setBlendMode(BLEND_MODE_NORMAL);
            const Ref<DisplayObjectRenderer> passRenderer(renderer);
            for (const auto& f : filters) {
                if (!f) continue;
                if (f->__preserveObject)
                    drawCachePass(*renderer, *third, *current, renderer->__defaultDisplayShader.get(), f->__smooth);
                for (int32_t pass = 0; pass < f->__numShaderPasses; ++pass) {
                    const Ref<Shader> shader = f->__initShader(passRenderer, pass, f->__preserveObject ? third : nullptr);
                    Shader* passShader = shader.get();
                    renderer->__setBlendMode(f->__shaderBlendMode);
                    drawCachePass(*renderer, *second, *current,
                                  passShader ? passShader : renderer->__defaultDisplayShader.get(), f->__smooth);
                    std::swap(current, second);
                }
                f->__renderDirty = false;
            }
            object.__cacheBitmapData = current;
            object.__cacheBitmapData2 = second;
        }
    }
    // The nested renderer moved the GL blend state under this one.
    __blendMode = std::nullopt;
}

bool DisplayObjectRenderer::drawFromCache_(DisplayObject& object) {
    __updateCacheBitmap(object, false);
    if (!object.__cacheBitmap || object.__isCacheBitmapRender) return false;
    const Ref<Bitmap> held = object.__cacheBitmap;
    Bitmap& bitmap = *held;
    if (!bitmap.__bitmapData) return false;
    // The scroll rectangle is inside the pixels; the mask is not, so it can move on its own.
    __pushMaskObject(object, false);
    drawBitmapData_(*bitmap.__bitmapData, *bitmap.__renderTransform, bitmap.__worldAlpha,
                     *bitmap.__worldColorTransform, bitmap.__worldBlendMode, bitmap.smoothing, bitmap.pixelSnapping);
    __popMaskObject(object, false);
    return true;
}

}  // namespace heron::display
