// Bitmap data the renderer is asked to draw directly, placed by its own world transform.
#pragma once

namespace heron::display {
class BitmapData;
class OpenGLRenderer;
class Shader;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DBitmapData {
public:
    Context3DBitmapData() = delete;

    static void renderDrawable(BitmapData& bitmapData, OpenGLRenderer& renderer);
    // Unlike a bitmap's mask, its fully transparent pixels do not mark.
    static void renderDrawableMask(BitmapData& bitmapData, OpenGLRenderer& renderer);

    // The bitmap data's quad with the shader's position and texture attributes bound.
    static void drawQuad(BitmapData& bitmapData, Shader& shader, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
