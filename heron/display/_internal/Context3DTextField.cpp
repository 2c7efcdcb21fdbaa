#include "heron/display/_internal/Context3DTextField.h"

#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/text/TextField.h"

namespace heron::display::_internal {

void Context3DTextField::render(text::TextField& textField, Context3DTextFieldRenderer& renderer) {
    if (!renderer.__softwareRenderer) return;
    renderer.__softwareRenderer->__pixelRatio = renderer.__pixelRatio;
    renderMask(textField, renderer);
}

void Context3DTextField::renderMask(text::TextField& textField, Context3DTextFieldRenderer& renderer) {
    if (!renderer.__softwareRenderer) return;
    CairoTextField::render(textField, *renderer.__softwareRenderer, textField.__worldTransform.get());
    // The text reaches the screen as the graphics' bitmap, not as rebuilt vertex data.
    textField.__graphics->__hardwareDirty = false;
}

}  // namespace heron::display::_internal
