#include "wren/graphics/cairo/CairoFontOptions.h"

#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::graphics::cairo {

using N = _internal::backend::native::NativeCFFI;

CairoFontOptions CairoFontOptions::_new() { return CairoFontOptions(N::wren_cairo_font_options_create()); }

int32_t CairoFontOptions::set_antialias(const CairoFontOptions& options, int32_t value) {
    N::wren_cairo_font_options_set_antialias(options.handle, value);
    return value;
}
int32_t CairoFontOptions::set_hintMetrics(const CairoFontOptions& options, int32_t value) {
    N::wren_cairo_font_options_set_hint_metrics(options.handle, value);
    return value;
}
int32_t CairoFontOptions::set_hintStyle(const CairoFontOptions& options, int32_t value) {
    N::wren_cairo_font_options_set_hint_style(options.handle, value);
    return value;
}

}  // namespace wren::graphics::cairo
