// The canvas renderer's button routines: the current state under the button's mask, then the
// button's render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class SimpleButton;
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasSimpleButton : public runtime::Object {
    RUNTIME_CLASS(CanvasSimpleButton);

public:
    CanvasSimpleButton() = delete;
    static void renderDrawable(SimpleButton& object, CanvasRenderer& renderer);
    static void renderDrawableMask(SimpleButton& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
