// The document-object renderer's button routine: earlier states are drawn once more (so they
// can leave the page), then the current one, under the button's mask.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class SimpleButton;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMSimpleButton : public runtime::Object {
    RUNTIME_CLASS(DOMSimpleButton);

public:
    DOMSimpleButton() = delete;
    static void renderDrawable(SimpleButton& object, DOMRenderer& renderer);
    static void renderDrawableClear(SimpleButton& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
