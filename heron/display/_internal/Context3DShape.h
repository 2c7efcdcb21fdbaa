// The GPU entry for any display object with vector graphics: blend mode and mask around the
// graphics' own drawing, then the software rasteriser's bitmap when the graphics went that way.
#pragma once

namespace heron::display {
class DisplayObject;
class OpenGLRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DShape {
public:
    Context3DShape() = delete;

    static void render(DisplayObject& shape, OpenGLRenderer& renderer);
    static void renderMask(DisplayObject& shape, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
