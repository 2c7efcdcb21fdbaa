// A bitmap on the GPU path: one textured quad from its bitmap data's own vertex and index buffers,
// with the renderer's display shader, blend mode, transform, alpha and colour transform. Also what
// draws a cached bitmap standing in for any display object.
#pragma once

namespace heron::display {
class Bitmap;
class OpenGLRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DBitmap {
public:
    Context3DBitmap() = delete;

    static void render(Bitmap& bitmap, OpenGLRenderer& renderer);
    static void renderDrawable(Bitmap& bitmap, OpenGLRenderer& renderer);
    // A bitmap masks with its whole rectangle, whatever its pixels hold.
    static void renderMask(Bitmap& bitmap, OpenGLRenderer& renderer);
    static void renderDrawableMask(Bitmap& bitmap, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
