// The canvas renderer's bitmap routines: cache, image version and render event; a mask is the
// bitmap's rectangle on the canvas context's path.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Bitmap;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasBitmap : public runtime::Object {
    RUNTIME_CLASS(CanvasBitmap);

public:
    CanvasBitmap() = delete;
    static void renderDrawable(Bitmap& object, CanvasRenderer& renderer);
    static void renderDrawableMask(Bitmap& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
