#include "wren/graphics/cairo/CairoPattern.h"

#include "wren/_internal/backend/native/NativeCFFI.h"

namespace wren::graphics::cairo {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

CairoPattern CairoPattern::createForSurface(const CairoSurface& surface) {
    CairoPattern pattern(N::wren_cairo_pattern_create_for_surface(surface.handle));
    pattern.pixels_ = surface.pixels_;
    return pattern;
}
CairoPattern CairoPattern::createLinear(double x0, double y0, double x1, double y1) {
    return CairoPattern(N::wren_cairo_pattern_create_linear(x0, y0, x1, y1));
}
CairoPattern CairoPattern::createRadial(double cx0, double cy0, double radius0, double cx1, double cy1, double radius1) {
    return CairoPattern(N::wren_cairo_pattern_create_radial(cx0, cy0, radius0, cx1, cy1, radius1));
}
CairoPattern CairoPattern::createRGB(double r, double g, double b) {
    return CairoPattern(N::wren_cairo_pattern_create_rgb(r, g, b));
}
CairoPattern CairoPattern::createRGBA(double r, double g, double b, double a) {
    return CairoPattern(N::wren_cairo_pattern_create_rgba(r, g, b, a));
}
void CairoPattern::addColorStopRGBA(const CairoPattern& pattern, double offset, double r, double g, double b, double a) {
    N::wren_cairo_pattern_add_color_stop_rgba(pattern.handle, offset, r, g, b, a);
}
int32_t CairoPattern::get_extend(const CairoPattern& pattern) { return N::wren_cairo_pattern_get_extend(pattern.handle); }
int32_t CairoPattern::set_extend(const CairoPattern& pattern, int32_t value) {
    N::wren_cairo_pattern_set_extend(pattern.handle, value);
    return value;
}
int32_t CairoPattern::set_filter(const CairoPattern& pattern, int32_t value) {
    N::wren_cairo_pattern_set_filter(pattern.handle, value);
    return value;
}
math::Matrix3 CairoPattern::get_matrix(const CairoPattern& pattern) {
    return math::Matrix3::fromObject(N::wren_cairo_pattern_get_matrix(pattern.handle));
}
math::Matrix3 CairoPattern::set_matrix(const CairoPattern& pattern, const math::Matrix3& value) {
    N::wren_cairo_pattern_set_matrix(pattern.handle, Value(value.toCairoMatrix3()));
    return value;
}

}  // namespace wren::graphics::cairo
