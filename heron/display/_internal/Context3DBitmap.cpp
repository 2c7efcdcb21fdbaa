#include "heron/display/_internal/Context3DBitmap.h"

#include "heron/display/Bitmap.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/_internal/Context3DBitmapData.h"
#include "heron/display/_internal/Context3DDisplayObject.h"
#include "heron/display/_internal/Context3DMaskShader.h"

namespace heron::display::_internal {

void Context3DBitmap::render(Bitmap& bitmap, OpenGLRenderer& renderer) {
    if (!bitmap.__renderable || bitmap.__worldAlpha <= 0) return;
    BitmapData* bitmapData = bitmap.__bitmapData.get();
    if (!bitmapData || !bitmapData->drawable_()) return;
    renderer.__setBlendMode(bitmap.__worldBlendMode);
    renderer.__pushMaskObject(bitmap);
    Shader* shader = renderer.__initDisplayShader(bitmap.__worldShader.get());
    renderer.setShader(shader);
    renderer.applyBitmapData(bitmapData, renderer.__allowSmoothing && (bitmap.smoothing || renderer.__upscaled));
    renderer.applyMatrix(renderer.__getMatrix(*bitmap.__renderTransform, bitmap.pixelSnapping));
    renderer.applyAlpha(bitmap.__worldAlpha);
    renderer.applyColorTransform(bitmap.__worldColorTransform.get());
    renderer.updateShader();
    Context3DBitmapData::drawQuad(*bitmapData, *shader, renderer);
    renderer.__clearShader();
    renderer.__popMaskObject(bitmap);
}

void Context3DBitmap::renderDrawable(Bitmap& bitmap, OpenGLRenderer& renderer) {
    bitmap.pixelsDrawn_();
    Context3DDisplayObject::renderDrawableFrame(bitmap, renderer, [](DisplayObject& object, OpenGLRenderer& r) {
        auto& self = static_cast<Bitmap&>(object);
        Context3DDisplayObject::renderBackgroundAndGraphics(self, r);
        render(self, r);
    });
}

void Context3DBitmap::renderMask(Bitmap& bitmap, OpenGLRenderer& renderer) {
    BitmapData* bitmapData = bitmap.__bitmapData.get();
    if (!bitmapData || !bitmapData->drawable_()) return;
    Shader* shader = renderer.__maskShader.get();
    renderer.setShader(shader);
    renderer.applyBitmapData(Context3DMaskShader::opaqueBitmapData().get(), true);
    renderer.applyMatrix(renderer.__getMatrix(*bitmap.__renderTransform, bitmap.pixelSnapping));
    renderer.updateShader();
    Context3DBitmapData::drawQuad(*bitmapData, *shader, renderer);
    renderer.__clearShader();
}

void Context3DBitmap::renderDrawableMask(Bitmap& bitmap, OpenGLRenderer& renderer) { renderMask(bitmap, renderer); }

}  // namespace heron::display::_internal
