// The document-object renderer's video routines: only the render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class DisplayObject;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMVideo : public runtime::Object {
    RUNTIME_CLASS(DOMVideo);

public:
    DOMVideo() = delete;
    static void render(DisplayObject& object, DOMRenderer& renderer);
    static void renderDrawable(DisplayObject& object, DOMRenderer& renderer);
    static void renderDrawableClear(DisplayObject& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
