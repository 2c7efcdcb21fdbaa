#include "heron/display/_internal/Context3DBitmapData.h"

#include "heron/display/BitmapData.h"
#include "heron/display/OpenGLRenderer.h"

namespace heron::display::_internal {

void Context3DBitmapData::drawQuad(BitmapData& bitmapData, Shader& shader, OpenGLRenderer& renderer) {
    auto& context = *renderer.__context3D;
    auto* vertexBuffer = bitmapData.getVertexBuffer(&context);
    if (shader.__position) context.setVertexBufferAt(shader.__position->index, vertexBuffer, 0, 3);
    if (shader.__textureCoord) context.setVertexBufferAt(shader.__textureCoord->index, vertexBuffer, 3, 2);
    context.drawTriangles(*bitmapData.getIndexBuffer(&context));
}

void Context3DBitmapData::renderDrawable(BitmapData& bitmapData, OpenGLRenderer& renderer) {
    renderer.__setBlendMode(BLEND_MODE_NORMAL);
    Shader* shader = renderer.__initDisplayShader(nullptr);
    renderer.setShader(shader);
    renderer.applyBitmapData(&bitmapData, renderer.__upscaled);
    renderer.applyMatrix(renderer.__getMatrix(bitmapData.__worldTransform ? *bitmapData.__worldTransform
                                                                         : *geom::Matrix::__identity,
                                              1));
    renderer.applyAlpha(bitmapData.__worldAlpha);
    renderer.applyColorTransform(bitmapData.__worldColorTransform.get());
    renderer.updateShader();
    drawQuad(bitmapData, *shader, renderer);
    renderer.__clearShader();
}

void Context3DBitmapData::renderDrawableMask(BitmapData& bitmapData, OpenGLRenderer& renderer) {
    Shader* shader = renderer.__maskShader.get();
    renderer.setShader(shader);
    renderer.applyBitmapData(&bitmapData, renderer.__upscaled);
    renderer.applyMatrix(renderer.__getMatrix(bitmapData.__worldTransform ? *bitmapData.__worldTransform
                                                                         : *geom::Matrix::__identity,
                                              1));
    renderer.updateShader();
    drawQuad(bitmapData, *shader, renderer);
    renderer.__clearShader();
}

}  // namespace heron::display::_internal
