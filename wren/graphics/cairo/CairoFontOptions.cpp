#include "wren/graphics/cairo/CairoFontOptions.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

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

namespace {
namespace cairo_font_options_reflection {

// The font-options operations by name; options travel as their native handle.
class CairoFontOptions_Impl_ : public runtime::Object {
    RUNTIME_CLASS(CairoFontOptions_Impl_);
};

}  // namespace cairo_font_options_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(cairo_font_options_reflection::CairoFontOptions_Impl_,
                       "wren.graphics.cairo._CairoFontOptions.CairoFontOptions_Impl_", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    using runtime::Value;
    const auto options = [](Args a) { return CairoFontOptions(arg<Value>(a, 0)); };
    c.staticMethod("_new", 0, [](Args) { return CairoFontOptions::_new().handle; });
    c.staticMethod("set_antialias", 2,
                   [options](Args a) { return Value(CairoFontOptions::set_antialias(options(a), arg<int32_t>(a, 1))); });
    c.staticMethod("set_hintMetrics", 2,
                   [options](Args a) { return Value(CairoFontOptions::set_hintMetrics(options(a), arg<int32_t>(a, 1))); });
    c.staticMethod("set_hintStyle", 2,
                   [options](Args a) { return Value(CairoFontOptions::set_hintStyle(options(a), arg<int32_t>(a, 1))); });
}

}  // namespace wren::graphics::cairo
