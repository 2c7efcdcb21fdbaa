// The GPU entries for buttons: the current state, inside the button's mask.
#pragma once

namespace heron::display {
class OpenGLRenderer;
class SimpleButton;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DSimpleButton {
public:
    Context3DSimpleButton() = delete;

    static void renderDrawable(SimpleButton& button, OpenGLRenderer& renderer);
    static void renderDrawableMask(SimpleButton& button, OpenGLRenderer& renderer);
};

}  // namespace heron::display::_internal
