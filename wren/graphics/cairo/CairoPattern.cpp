#include "wren/graphics/cairo/CairoPattern.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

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

namespace {
namespace cairo_pattern_reflection {

// The pattern operations by name; a pattern or surface travels as its native handle, a matrix as
// its array.
class CairoPattern_Impl_ : public runtime::Object {
    RUNTIME_CLASS(CairoPattern_Impl_);
};

}  // namespace cairo_pattern_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(cairo_pattern_reflection::CairoPattern_Impl_, "wren.graphics.cairo._CairoPattern.CairoPattern_Impl_",
                       runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    const auto pattern = [](Args a) { return CairoPattern(arg<Value>(a, 0)); };
    c.staticMethod("createForSurface", 1,
                   [](Args a) { return CairoPattern::createForSurface(CairoSurface(arg<Value>(a, 0))).handle; });
    c.staticMethod("createLinear", 4, [](Args a) {
        return CairoPattern::createLinear(arg<double>(a, 0), arg<double>(a, 1), arg<double>(a, 2), arg<double>(a, 3)).handle;
    });
    c.staticMethod("createRadial", 6, [](Args a) {
        return CairoPattern::createRadial(arg<double>(a, 0), arg<double>(a, 1), arg<double>(a, 2), arg<double>(a, 3),
                                          arg<double>(a, 4), arg<double>(a, 5))
            .handle;
    });
    c.staticMethod("createRGB", 3,
                   [](Args a) { return CairoPattern::createRGB(arg<double>(a, 0), arg<double>(a, 1), arg<double>(a, 2)).handle; });
    c.staticMethod("createRGBA", 4, [](Args a) {
        return CairoPattern::createRGBA(arg<double>(a, 0), arg<double>(a, 1), arg<double>(a, 2), arg<double>(a, 3)).handle;
    });
    c.staticMethod("addColorStopRGBA", 6, [pattern](Args a) {
        CairoPattern::addColorStopRGBA(pattern(a), arg<double>(a, 1), arg<double>(a, 2), arg<double>(a, 3), arg<double>(a, 4),
                                       arg<double>(a, 5));
        return Value();
    });
    c.staticMethod("get_extend", 1, [pattern](Args a) { return Value(CairoPattern::get_extend(pattern(a))); });
    c.staticMethod("set_extend", 2,
                   [pattern](Args a) { return Value(CairoPattern::set_extend(pattern(a), arg<int32_t>(a, 1))); });
    c.staticMethod("set_filter", 2,
                   [pattern](Args a) { return Value(CairoPattern::set_filter(pattern(a), arg<int32_t>(a, 1))); });
    c.staticMethod("get_matrix", 1, [pattern](Args a) { return Value(CairoPattern::get_matrix(pattern(a)).array()); });
    c.staticMethod("set_matrix", 2, [pattern](Args a) {
        const math::Matrix3 matrix = math::Matrix3::fromArray(arg<runtime::Ref<utils::Float32Array>>(a, 1));
        return Value(CairoPattern::set_matrix(pattern(a), matrix).array());
    });
}

}  // namespace wren::graphics::cairo
