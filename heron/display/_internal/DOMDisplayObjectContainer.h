// The document-object renderer's container routines: orphaned children are cleared and cleaned
// up, then the children are drawn, or only cleared while the container shows its cache bitmap.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObjectContainer;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMDisplayObjectContainer : public runtime::Object {
    RUNTIME_CLASS(DOMDisplayObjectContainer);

public:
    DOMDisplayObjectContainer() = delete;
    static void renderDrawable(DisplayObjectContainer& object, DOMRenderer& renderer);
    static void renderDrawableClear(DisplayObjectContainer& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
