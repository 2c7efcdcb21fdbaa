// Rasterises a text field in software: box, visible lines of glyphs, selection highlight, caret
// and underlines, into a bitmap that the field's graphics keeps across frames and redraws only
// when the field changed. The software renderer composites that bitmap like any vector surface;
// the hardware path uploads it as one textured quad.
#pragma once

#include <cstdint>

#include <functional>

#include "heron/display/_internal/RasterBound.h"
#include "heron/geom/Matrix.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "wren/graphics/cairo/Cairo.h"

namespace heron::text {
class TextField;
}

namespace heron::display::_internal {

// What the rasteriser needs of the software renderer that calls it.
struct CairoTextFieldRenderer {
    double __pixelRatio = 1;
    // The renderer's own transform, which sizes the field's surface; null for none.
    const geom::Matrix* __worldTransform = nullptr;
    // The most pixels the field's raster holds: the bound of the renderer drawing it
    // (`rasterPixels_`), that of a target not known yet until it is given.
    uint64_t rasterPixels = heron::display::_internal::rasterPixels(0);
    // Puts a matrix on the field's context; by default the matrix as it is.
    std::function<void(const geom::Matrix& matrix, wren::graphics::cairo::Cairo& context)> applyMatrix;
};

class CairoTextField : public runtime::Object {
    RUNTIME_CLASS(CairoTextField);

public:
    CairoTextField() = delete;

    // `transform` is accepted for the renderers' common signature and not used.
    static void render(text::TextField& textField, CairoTextFieldRenderer& renderer, const geom::Matrix* transform);
};

}  // namespace heron::display::_internal
