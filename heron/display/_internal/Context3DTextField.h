// The hardware path's text field: text is never rasterised on the GPU. The software rasteriser
// refreshes the bitmap that the field's graphics holds (only when the text changed), and the
// graphics is then drawn as one textured quad, its pixels uploaded when the bitmap's version moved.
#pragma once

#include "heron/display/_internal/CairoTextField.h"

namespace heron::text {
class TextField;
}

namespace heron::display::_internal {

// What the text routine needs of the hardware renderer: its pixel ratio and the software renderer
// it keeps for software-drawn content.
struct Context3DTextFieldRenderer {
    double __pixelRatio = 1;
    CairoTextFieldRenderer* __softwareRenderer = nullptr;
};

class Context3DTextField {
public:
    Context3DTextField() = delete;

    // Brings the text bitmap up to date at the hardware renderer's pixel density.
    static void render(text::TextField& textField, Context3DTextFieldRenderer& renderer);
    // The same for mask drawing, at the software renderer's own pixel density.
    static void renderMask(text::TextField& textField, Context3DTextFieldRenderer& renderer);
};

}  // namespace heron::display::_internal
