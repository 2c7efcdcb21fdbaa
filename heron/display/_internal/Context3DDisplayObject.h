// The GPU entries for plain display objects and shapes, and the two steps every drawable entry
// shares: the drawable frame (the cache bitmap when the object is cached, else its live drawing,
// then its render event) and the background-and-graphics step (opaque background as a scissored
// colour clear, then the vector graphics).
#pragma once

namespace heron::display {
class DisplayObject;
class OpenGLRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DDisplayObject {
public:
    Context3DDisplayObject() = delete;

    static void renderDrawable(DisplayObject& displayObject, OpenGLRenderer& renderer);
    static void renderDrawableMask(DisplayObject& displayObject, OpenGLRenderer& renderer);

    using LiveDrawing = void (*)(DisplayObject& object, OpenGLRenderer& renderer);
    static void renderDrawableFrame(DisplayObject& object, OpenGLRenderer& renderer, LiveDrawing liveDrawing);
    static void renderBackgroundAndGraphics(DisplayObject& object, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
