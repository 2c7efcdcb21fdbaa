#include "heron/display/CanvasRenderer.h"

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/CanvasBitmap.h"
#include "heron/display/_internal/CanvasBitmapData.h"
#include "heron/display/_internal/CanvasDisplayObject.h"
#include "heron/display/_internal/CanvasDisplayObjectContainer.h"
#include "heron/display/_internal/CanvasSimpleButton.h"
#include "heron/display/_internal/CanvasTextField.h"
#include "heron/display/_internal/CanvasTilemap.h"
#include "heron/display/_internal/CanvasVideo.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

CanvasRenderer::CanvasRenderer(runtime::Value canvasContext) : context(std::move(canvasContext)) { __type = "canvas"; }

void CanvasRenderer::__renderDrawable(IBitmapDrawable* object) {
    if (!object) return;
    using namespace _internal;
    switch (object->__drawableType) {
        case DrawableType::BITMAP_DATA:
            if (auto* drawn = drawableAs<BitmapData>(object)) CanvasBitmapData::renderDrawable(*drawn, *this);
            break;
        case DrawableType::BITMAP: if (auto* drawn = drawableAs<Bitmap>(object)) CanvasBitmap::renderDrawable(*drawn, *this); break;
        case DrawableType::SHAPE:
            if (auto* drawn = drawableAs<DisplayObject>(object)) CanvasDisplayObject::renderDrawable(*drawn, *this);
            break;
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObjectContainer>(object)) CanvasDisplayObjectContainer::renderDrawable(*drawn, *this);
            break;
        case DrawableType::SIMPLE_BUTTON:
            if (auto* drawn = drawableAs<SimpleButton>(object)) CanvasSimpleButton::renderDrawable(*drawn, *this);
            break;
        case DrawableType::TEXT_FIELD:
            if (auto* drawn = drawableAs<text::TextField>(object)) CanvasTextField::renderDrawable(*drawn, *this);
            break;
        case DrawableType::VIDEO: if (auto* drawn = drawableAs<DisplayObject>(object)) CanvasVideo::renderDrawable(*drawn, *this); break;
        case DrawableType::TILEMAP: if (auto* drawn = drawableAs<Tilemap>(object)) CanvasTilemap::renderDrawable(*drawn, *this); break;
        default: break;
    }
}

void CanvasRenderer::__renderDrawableMask(IBitmapDrawable* object) {
    if (!object) return;
    using namespace _internal;
    switch (object->__drawableType) {
        case DrawableType::BITMAP_DATA:
            if (auto* drawn = drawableAs<BitmapData>(object)) CanvasBitmapData::renderDrawableMask(*drawn, *this);
            break;
        case DrawableType::BITMAP: if (auto* drawn = drawableAs<Bitmap>(object)) CanvasBitmap::renderDrawableMask(*drawn, *this); break;
        case DrawableType::SHAPE:
            if (auto* drawn = drawableAs<DisplayObject>(object)) CanvasDisplayObject::renderDrawableMask(*drawn, *this);
            break;
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObjectContainer>(object)) CanvasDisplayObjectContainer::renderDrawableMask(*drawn, *this);
            break;
        case DrawableType::SIMPLE_BUTTON:
            if (auto* drawn = drawableAs<SimpleButton>(object)) CanvasSimpleButton::renderDrawableMask(*drawn, *this);
            break;
        case DrawableType::TEXT_FIELD:
            if (auto* drawn = drawableAs<text::TextField>(object)) CanvasTextField::renderDrawableMask(*drawn, *this);
            break;
        case DrawableType::VIDEO: if (auto* drawn = drawableAs<DisplayObject>(object)) CanvasVideo::renderDrawableMask(*drawn, *this); break;
        case DrawableType::TILEMAP: if (auto* drawn = drawableAs<Tilemap>(object)) CanvasTilemap::renderDrawableMask(*drawn, *this); break;
        default: break;
    }
}

void CanvasRenderer::__pushMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (handleScrollRect && object.__scrollRect) __pushMaskRect(*object.__scrollRect, *object.__renderTransform);
    if (!object.__isCacheBitmapRender && object.__mask) __pushMask(*object.__mask);
}

void CanvasRenderer::__popMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (!object.__isCacheBitmapRender && object.__mask) __popMask();
    if (handleScrollRect && object.__scrollRect) __popMaskRect();
}

void CanvasRenderer::__pushMask(DisplayObject& mask) {
    maskObjects_.emplace_back(&mask);
    __renderDrawableMask(&mask);
}

void CanvasRenderer::__popMask() {
    if (!maskObjects_.empty()) maskObjects_.pop_back();
}

void CanvasRenderer::__pushMaskRect(const Rectangle& rect, const Matrix& transform) {
    clipRects_.push(rect, transform, __worldTransform.get());
}

void CanvasRenderer::__popMaskRect() { clipRects_.pop(); }

void CanvasRenderer::__setBlendMode(std::optional<int32_t> blendMode) {
    if (__overrideBlendMode) blendMode = __overrideBlendMode;
    __blendMode = blendMode;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::CanvasRenderer, "heron.display.CanvasRenderer", runtime::Object) {
    using heron::display::CanvasRenderer;
    c.constructor(
        [](runtime::Args a) { return runtime::make<CanvasRenderer>(a.size() > 0 ? a[0] : runtime::Value()); });
    c.field("context", &CanvasRenderer::context);
    c.method("__renderDrawable", 1, [](CanvasRenderer& r, runtime::Args a) {
        r.__renderDrawable(runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr).get());
        return runtime::Value();
    });
    c.method("__renderDrawableMask", 1, [](CanvasRenderer& r, runtime::Args a) {
        r.__renderDrawableMask(runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr).get());
        return runtime::Value();
    });
}
