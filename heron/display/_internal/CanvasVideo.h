// The canvas renderer's video routines: only the render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObject;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasVideo : public runtime::Object {
    RUNTIME_CLASS(CanvasVideo);

public:
    CanvasVideo() = delete;
    static void render(DisplayObject& object, CanvasRenderer& renderer);
    static void renderDrawable(DisplayObject& object, CanvasRenderer& renderer);
    static void renderDrawableMask(DisplayObject& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
