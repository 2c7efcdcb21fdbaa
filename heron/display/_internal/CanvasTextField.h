// The canvas renderer's text field routines: the field draws nothing here; as a mask it gives
// its graphics.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::text {
class TextField;
}

namespace heron::display {
class CanvasRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class CanvasTextField : public runtime::Object {
    RUNTIME_CLASS(CanvasTextField);

public:
    CanvasTextField() = delete;
    static void renderDrawable(text::TextField& object, CanvasRenderer& renderer);
    static void renderDrawableMask(text::TextField& object, CanvasRenderer& renderer);
};

}  // namespace heron::display::_internal
