#include "heron/display/_internal/Context3DSimpleButton.h"

#include "heron/display/OpenGLRenderer.h"
#include "heron/display/SimpleButton.h"

namespace heron::display::_internal {

void Context3DSimpleButton::renderDrawable(SimpleButton& button, OpenGLRenderer& renderer) {
    if (!button.__renderable || button.__worldAlpha <= 0 || !button.__currentState) return;
    renderer.__pushMaskObject(button);
    renderer.__renderDrawable(button.__currentState.get());
    renderer.__popMaskObject(button);
    renderer.__renderEvent(button);
}

void Context3DSimpleButton::renderDrawableMask(SimpleButton& button, OpenGLRenderer& renderer) {
    if (button.__currentState) renderer.__renderDrawableMask(button.__currentState.get());
}

}  // namespace heron::display::_internal
