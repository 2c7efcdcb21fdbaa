#include "heron/display/_internal/Context3DShape.h"

#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/_internal/Context3DGraphics.h"

namespace heron::display::_internal {

using geom::Matrix;

namespace {

// The software-rasterised bitmap's quad with the shader already set up.
void shapeDrawBitmapQuad(BitmapData& bitmap, Shader& shader, OpenGLRenderer& renderer) {
    auto& context = *renderer.__context3D;
    auto* vb = bitmap.getVertexBuffer(&context);
    if (shader.__position) context.setVertexBufferAt(shader.__position->index, vb, 0, 3);
    if (shader.__textureCoord) context.setVertexBufferAt(shader.__textureCoord->index, vb, 3, 2);
    context.drawTriangles(*bitmap.getIndexBuffer(&context));
}

}  // namespace

void Context3DShape::render(DisplayObject& shape, OpenGLRenderer& renderer) {
    if (!shape.__renderable || shape.__worldAlpha <= 0) return;
    Graphics* graphics = shape.__graphics.get();
    if (!graphics) return;
    renderer.__setBlendMode(shape.__worldBlendMode);
    renderer.__pushMaskObject(shape);
    Context3DGraphics::render(*graphics, renderer);
    auto* bitmap = graphics->__bitmap.get();
    if (bitmap && graphics->__visible) {
        Shader* shader = renderer.__initDisplayShader(shape.__worldShader.get());
        renderer.setShader(shader);
        renderer.applyBitmapData(bitmap, true);
        runtime::Ref<Matrix> m = Matrix::__pool->get();
        m->scale(1 / graphics->__bitmapScale, 1 / graphics->__bitmapScale);
        m->concat(*graphics->__worldTransform);
        renderer.applyMatrix(renderer.__getMatrix(*m, 1));
        Matrix::__pool->release(m);
        renderer.applyAlpha(shape.__worldAlpha);
        renderer.applyColorTransform(shape.__worldColorTransform.get());
        renderer.updateShader();
        shapeDrawBitmapQuad(*bitmap, *shader, renderer);
        renderer.__clearShader();
    }
    renderer.__popMaskObject(shape);
}

void Context3DShape::renderMask(DisplayObject& shape, OpenGLRenderer& renderer) {
    Graphics* graphics = shape.__graphics.get();
    if (!graphics) return;
    Context3DGraphics::renderMask(*graphics, renderer);
    auto* bitmap = graphics->__bitmap.get();
    if (!bitmap) return;
    Shader* shader = renderer.__maskShader.get();
    renderer.setShader(shader);
    renderer.applyBitmapData(bitmap, true);
    renderer.applyMatrix(renderer.__getMatrix(*graphics->__worldTransform, 1));
    renderer.updateShader();
    shapeDrawBitmapQuad(*bitmap, *shader, renderer);
    renderer.__clearShader();
}

}  // namespace heron::display::_internal
