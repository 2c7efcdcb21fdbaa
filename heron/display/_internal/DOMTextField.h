// The document-object renderer's text field routines: no page element on this target.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::text {
class TextField;
}

namespace heron::display {
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMTextField : public runtime::Object {
    RUNTIME_CLASS(DOMTextField);

public:
    DOMTextField() = delete;
    static void clear(text::TextField& object, DOMRenderer& renderer);
    static void renderDrawable(text::TextField& object, DOMRenderer& renderer);
    static void renderDrawableClear(text::TextField& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
