// The canvas renderer's routines for a plain display object or shape: cache and render event, or
// its graphics as a mask.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObject;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasDisplayObject : public runtime::Object {
    RUNTIME_CLASS(CanvasDisplayObject);

public:
    CanvasDisplayObject() = delete;
    static void renderDrawable(DisplayObject& object, CanvasRenderer& renderer);
    static void renderDrawableMask(DisplayObject& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
