// The document-object renderer's bitmap routines: cache and render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Bitmap;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMBitmap : public runtime::Object {
    RUNTIME_CLASS(DOMBitmap);

public:
    DOMBitmap() = delete;
    static void clear(Bitmap& object, DOMRenderer& renderer);
    static void renderDrawable(Bitmap& object, DOMRenderer& renderer);
    static void renderDrawableClear(Bitmap& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
