// The canvas renderer's graphics mask routine: the canvas path is built elsewhere on that
// target, so nothing is left here.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Graphics;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasGraphics : public runtime::Object {
    RUNTIME_CLASS(CanvasGraphics);

public:
    CanvasGraphics() = delete;
    static void renderMask(Graphics& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
