// The canvas renderer's tile map routines: cache and render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Tilemap;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasTilemap : public runtime::Object {
    RUNTIME_CLASS(CanvasTilemap);

public:
    CanvasTilemap() = delete;
    static void renderDrawable(Tilemap& object, CanvasRenderer& renderer);
    static void renderDrawableMask(Tilemap& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
