// The document-object renderer's display object routines: cache and render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObject;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMDisplayObject : public runtime::Object {
    RUNTIME_CLASS(DOMDisplayObject);

public:
    DOMDisplayObject() = delete;
    static void clear(DisplayObject& object, DOMRenderer& renderer);
    static void renderDrawable(DisplayObject& object, DOMRenderer& renderer);
    static void renderDrawableClear(DisplayObject& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
