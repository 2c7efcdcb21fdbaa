// The GPU entries for containers and sprites: removed children still off-stage are cleaned up,
// the container's own frame is drawn, then its children inside its mask and scroll rectangle.
#pragma once

namespace heron::display {
class DisplayObject;
class OpenGLRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DDisplayObjectContainer {
public:
    Context3DDisplayObjectContainer() = delete;

    static void renderDrawable(DisplayObject& container, OpenGLRenderer& renderer);
    static void renderDrawableMask(DisplayObject& container, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
