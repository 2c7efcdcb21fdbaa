#include "heron/display/DOMRenderer.h"

#include "heron/display/Bitmap.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Tilemap.h"
#include "heron/display/_internal/DOMBitmap.h"
#include "heron/display/_internal/DOMDisplayObject.h"
#include "heron/display/_internal/DOMDisplayObjectContainer.h"
#include "heron/display/_internal/DOMSimpleButton.h"
#include "heron/display/_internal/DOMTilemap.h"
#include "heron/display/_internal/DOMVideo.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

DOMRenderer::DOMRenderer() { __type = "dom"; }

void DOMRenderer::__renderDrawable(IBitmapDrawable* object) {
    if (!object) return;
    using namespace _internal;
    switch (object->__drawableType) {
        case DrawableType::BITMAP: if (auto* drawn = drawableAs<Bitmap>(object)) DOMBitmap::renderDrawable(*drawn, *this); break;
        case DrawableType::SHAPE: if (auto* drawn = drawableAs<DisplayObject>(object)) DOMDisplayObject::renderDrawable(*drawn, *this); break;
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObjectContainer>(object)) DOMDisplayObjectContainer::renderDrawable(*drawn, *this);
            break;
        case DrawableType::SIMPLE_BUTTON:
            if (auto* drawn = drawableAs<SimpleButton>(object)) DOMSimpleButton::renderDrawable(*drawn, *this);
            break;
        case DrawableType::VIDEO: if (auto* drawn = drawableAs<DisplayObject>(object)) DOMVideo::renderDrawable(*drawn, *this); break;
        case DrawableType::TILEMAP: if (auto* drawn = drawableAs<Tilemap>(object)) DOMTilemap::renderDrawable(*drawn, *this); break;
        default: break;  // text fields have no page element here
    }
}

void DOMRenderer::__renderDrawableClear(IBitmapDrawable* object) {
    if (!object) return;
    switch (object->__drawableType) {
        case DrawableType::SPRITE:
        case DrawableType::STAGE:
            if (auto* drawn = drawableAs<DisplayObjectContainer>(object)) {
                _internal::DOMDisplayObjectContainer::renderDrawableClear(*drawn, *this);
            }
            break;
        default: break;  // the other kinds have nothing to clear here
    }
}

void DOMRenderer::cacheAndEvent_(DisplayObject& object) {
    __updateCacheBitmap(object, false);
    if (object.__cacheBitmap && !object.__isCacheBitmapRender) {
        __renderDrawableClear(&object);
        object.__cacheBitmap->stage = object.stage;
    }
    __renderEvent(object);
}

void DOMRenderer::__pushMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (handleScrollRect && object.__scrollRect) __pushMaskRect(*object.__scrollRect, *object.__renderTransform);
    if (!object.__isCacheBitmapRender && object.__mask) {
        // The mask clips by its bounds, already in render space.
        auto bounds = runtime::make<Rectangle>();
        object.__mask->__getBounds(*bounds, *object.__mask->__renderTransform);
        __pushMaskRect(*bounds, Matrix());
    }
}

void DOMRenderer::__popMaskObject(DisplayObject& object, bool handleScrollRect) {
    if (!object.__isCacheBitmapRender && object.__mask) __popMaskRect();
    if (handleScrollRect && object.__scrollRect) __popMaskRect();
}

void DOMRenderer::__pushMaskRect(const Rectangle& rect, const Matrix& transform) {
    clipRects_.push(rect, transform, __worldTransform.get());
}

void DOMRenderer::__popMaskRect() { clipRects_.pop(); }

void DOMRenderer::__setBlendMode(std::optional<int32_t> blendMode) {
    if (__overrideBlendMode) blendMode = __overrideBlendMode;
    __blendMode = blendMode;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::DOMRenderer, "heron.display.DOMRenderer", runtime::Object) {
    using heron::display::DOMRenderer;
    c.constructor([](runtime::Args) { return runtime::make<DOMRenderer>(); });
    c.method("__renderDrawable", 1, [](DOMRenderer& r, runtime::Args a) {
        r.__renderDrawable(runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr).get());
        return runtime::Value();
    });
    c.method("__renderDrawableClear", 1, [](DOMRenderer& r, runtime::Args a) {
        r.__renderDrawableClear(runtime::argOr<runtime::Ref<heron::display::DisplayObject>>(a, 0, nullptr).get());
        return runtime::Value();
    });
}
