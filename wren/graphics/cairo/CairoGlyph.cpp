#include "wren/graphics/cairo/CairoGlyph.h"

#include "runtime/ClassInfo.h"

namespace wren::graphics::cairo {

RUNTIME_REGISTER_CLASS(CairoGlyph, "wren.graphics.cairo.CairoGlyph", runtime::Object) {
    c.field("index", &CairoGlyph::index).field("x", &CairoGlyph::x).field("y", &CairoGlyph::y);
    c.constructor([](runtime::Args a) {
        return runtime::make<CairoGlyph>(runtime::arg<int32_t>(a, 0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0));
    });
}

}  // namespace wren::graphics::cairo
