#include "heron/display/_internal/Context3DDisplayObject.h"

#include "heron/display/Bitmap.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/_internal/Context3DBitmap.h"
#include "heron/display/_internal/Context3DShape.h"
#include "heron/geom/Rectangle.h"

namespace heron::display::_internal {

using geom::Rectangle;

void Context3DDisplayObject::renderDrawableFrame(DisplayObject& object, OpenGLRenderer& renderer,
                                                 LiveDrawing liveDrawing) {
    (void)renderer.__updateCacheBitmap(object, false);
    const runtime::Ref<Bitmap> cacheBitmap = object.__cacheBitmap;
    if (cacheBitmap && !object.__isCacheBitmapRender) {
        // The scroll rectangle is inside the cache's pixels; the mask is not, so it can move on its own.
        renderer.__pushMaskObject(object, false);
        Context3DBitmap::render(*cacheBitmap, renderer);
        renderer.__popMaskObject(object, false);
    } else {
        liveDrawing(object, renderer);
    }
    renderer.__renderEvent(object);
}

void Context3DDisplayObject::renderBackgroundAndGraphics(DisplayObject& object, OpenGLRenderer& renderer) {
    if (!object.opaqueBackground && !object.__graphics) return;
    if (!object.__renderable || object.__worldAlpha <= 0) return;
    if (object.opaqueBackground && !object.__isCacheBitmapRender) {
        const double width = object.get_width();
        const double height = object.get_height();
        if (width > 0 && height > 0) {
            renderer.__setBlendMode(object.__worldBlendMode);
            renderer.__pushMaskObject(object);
            runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
            rect->setTo(0, 0, width, height);
            renderer.__pushMaskRect(*rect, *object.__renderTransform);
            const auto c = static_cast<uint32_t>(*object.opaqueBackground);
            // The frame's own clear must not come after this one and wipe it.
            renderer.__context3D->prepareDraw_();
            // Inside the scissor rectangle only; depth and stencil stay as they are.
            renderer.__context3D->clear(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1,
                                        0, 0, 1);
            renderer.__popMaskRect();
            renderer.__popMaskObject(object);
            Rectangle::__pool->release(rect);
        }
    }
    if (object.__graphics) Context3DShape::render(object, renderer);
}

void Context3DDisplayObject::renderDrawable(DisplayObject& displayObject, OpenGLRenderer& renderer) {
    renderDrawableFrame(displayObject, renderer, &renderBackgroundAndGraphics);
}

void Context3DDisplayObject::renderDrawableMask(DisplayObject& displayObject, OpenGLRenderer& renderer) {
    if (displayObject.__graphics) Context3DShape::renderMask(displayObject, renderer);
}

}  // namespace heron::display::_internal
