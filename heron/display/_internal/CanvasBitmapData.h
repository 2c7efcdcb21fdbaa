// The canvas renderer's routine for bitmap data: a canvas draws bitmap data itself, so nothing is left here.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class BitmapData;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasBitmapData : public runtime::Object {
    RUNTIME_CLASS(CanvasBitmapData);

public:
    CanvasBitmapData() = delete;
    static void renderDrawable(BitmapData& object, CanvasRenderer& renderer);
    static void renderDrawableMask(BitmapData& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
