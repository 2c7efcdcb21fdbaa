// The canvas renderer's container routines: clean-up of removed children, then the walk over
// the children under the container's mask.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObjectContainer;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasDisplayObjectContainer : public runtime::Object {
    RUNTIME_CLASS(CanvasDisplayObjectContainer);

public:
    CanvasDisplayObjectContainer() = delete;
    static void renderDrawable(DisplayObjectContainer& object, CanvasRenderer& renderer);
    static void renderDrawableMask(DisplayObjectContainer& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
