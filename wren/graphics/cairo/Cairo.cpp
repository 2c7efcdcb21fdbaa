#include "wren/graphics/cairo/Cairo.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::graphics::cairo {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

Cairo::Cairo(const CairoSurface& surface) {
    if (!surface.isNull()) {
        handle = N::wren_cairo_create(surface.handle);
        keptTargetPixels_ = surface.pixels_;
    }
}

void Cairo::recreate(const CairoSurface& surface) {
    handle = N::wren_cairo_create(surface.handle);
    keptTargetPixels_ = surface.pixels_;
    keptSourcePixels_ = nullptr;
}

void Cairo::arc(double xc, double yc, double radius, double angle1, double angle2) {
    N::wren_cairo_arc(handle, xc, yc, radius, angle1, angle2);
}
void Cairo::clip() { N::wren_cairo_clip(handle); }
void Cairo::closePath() { N::wren_cairo_close_path(handle); }
void Cairo::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    N::wren_cairo_curve_to(handle, x1, y1, x2, y2, x3, y3);
}
void Cairo::fill() { N::wren_cairo_fill(handle); }
void Cairo::fillPreserve() { N::wren_cairo_fill_preserve(handle); }
void Cairo::identityMatrix() { N::wren_cairo_identity_matrix(handle); }
bool Cairo::inFill(double x, double y) { return N::wren_cairo_in_fill(handle, x, y); }
bool Cairo::inStroke(double x, double y) { return N::wren_cairo_in_stroke(handle, x, y); }
void Cairo::lineTo(double x, double y) { N::wren_cairo_line_to(handle, x, y); }
void Cairo::moveTo(double x, double y) { N::wren_cairo_move_to(handle, x, y); }
void Cairo::newPath() { N::wren_cairo_new_path(handle); }
void Cairo::paint() { N::wren_cairo_paint(handle); }
void Cairo::paintWithAlpha(double alpha) { N::wren_cairo_paint_with_alpha(handle, alpha); }
void Cairo::rectangle(double x, double y, double width, double height) {
    N::wren_cairo_rectangle(handle, x, y, width, height);
}
void Cairo::resetClip() { N::wren_cairo_reset_clip(handle); }
void Cairo::restore() { N::wren_cairo_restore(handle); }
void Cairo::save() { N::wren_cairo_save(handle); }
void Cairo::setFontSize(double size) { N::wren_cairo_set_font_size(handle, size); }
int32_t Cairo::setOperator(int32_t value) {
    N::wren_cairo_set_operator(handle, value);
    return value;
}
void Cairo::setSourceRGB(double r, double g, double b) {
    N::wren_cairo_set_source_rgb(handle, r, g, b);
    keptSourcePixels_ = nullptr;
}
void Cairo::setSourceSurface(const CairoSurface& surface, double x, double y) {
    N::wren_cairo_set_source_surface(handle, surface.handle, x, y);
    keptSourcePixels_ = surface.pixels_;
}
void Cairo::showGlyphs(const runtime::Ref<runtime::Array>& glyphs) {
    N::wren_cairo_show_glyphs(handle, glyphs ? Value(runtime::Ref<runtime::Object>(glyphs)) : Value());
}
void Cairo::stroke() { N::wren_cairo_stroke(handle); }
void Cairo::strokePreserve() { N::wren_cairo_stroke_preserve(handle); }
void Cairo::transform(const math::Matrix3& matrix) { N::wren_cairo_transform(handle, Value(matrix.toCairoMatrix3())); }
void Cairo::translate(double x, double y) { N::wren_cairo_translate(handle, x, y); }

int32_t Cairo::get_antialias() { return N::wren_cairo_get_antialias(handle); }
int32_t Cairo::set_antialias(int32_t value) {
    N::wren_cairo_set_antialias(handle, value);
    return value;
}

runtime::Ref<math::Vector2> Cairo::get_currentPoint() {
    const Value point = N::wren_cairo_get_current_point(handle);
    auto read = [&point](const char* name) {
        const Value v = runtime::native::valField(point, name);
        return v.isNumber() ? v.toFloat() : 0.0;
    };
    return runtime::make<math::Vector2>(read("x"), read("y"));
}

bool Cairo::get_hasCurrentPoint() { return N::wren_cairo_has_current_point(handle); }
CairoSurface Cairo::get_target() { return CairoSurface(N::wren_cairo_get_target(handle)); }
int32_t Cairo::set_fillRule(int32_t value) {
    N::wren_cairo_set_fill_rule(handle, value);
    return value;
}
CairoFTFontFace Cairo::set_fontFace(const CairoFTFontFace& value) {
    N::wren_cairo_set_font_face(handle, value.handle);
    return value;
}
CairoFontOptions Cairo::set_fontOptions(const CairoFontOptions& value) {
    N::wren_cairo_set_font_options(handle, value.handle);
    return value;
}
int32_t Cairo::set_lineCap(int32_t value) {
    N::wren_cairo_set_line_cap(handle, value);
    return value;
}
int32_t Cairo::set_lineJoin(int32_t value) {
    N::wren_cairo_set_line_join(handle, value);
    return value;
}
double Cairo::set_lineWidth(double value) {
    N::wren_cairo_set_line_width(handle, value);
    return value;
}
const math::Matrix3& Cairo::set_matrix(const math::Matrix3& value) {
    N::wren_cairo_set_matrix(handle, value.get_a(), value.get_b(), value.get_c(), value.get_d(), value.get_tx(),
                             value.get_ty());
    return value;
}
double Cairo::set_miterLimit(double value) {
    N::wren_cairo_set_miter_limit(handle, value);
    return value;
}
const CairoPattern& Cairo::set_source(const CairoPattern& value) {
    N::wren_cairo_set_source(handle, value.handle);
    keptSourcePixels_ = value.pixels_;
    return value;
}

void Cairo::matrixByName_(const Value& value) {
    set_matrix(math::Matrix3::fromArray(value.as<utils::Float32Array>()));
}

RUNTIME_REGISTER_CLASS(Cairo, "wren.graphics.cairo.Cairo", runtime::Object) {
    c.field("antialias", [](Cairo& cr) { return Value(cr.get_antialias()); },
            [](Cairo& cr, const Value& v) { cr.set_antialias(v.toInt32()); })
        .property("antialias", &Cairo::get_antialias, &Cairo::set_antialias)
        .field("currentPoint", [](Cairo& cr) { return Value(cr.get_currentPoint()); })
        .field("hasCurrentPoint", [](Cairo& cr) { return Value(cr.get_hasCurrentPoint()); })
        .field("target", [](Cairo& cr) { return cr.get_target().handle; })
        .field("handle", &Cairo::handle);
    // Write-only properties: the native context keeps no reading of them.
    c.property("fillRule", nullptr, &Cairo::set_fillRule)
        .property("fontFace", nullptr, &Cairo::fontFaceByName_)
        .property("fontOptions", nullptr, &Cairo::fontOptionsByName_)
        .property("lineCap", nullptr, &Cairo::set_lineCap)
        .property("lineJoin", nullptr, &Cairo::set_lineJoin)
        .property("lineWidth", nullptr, &Cairo::set_lineWidth)
        .property("matrix", nullptr, &Cairo::matrixByName_)
        .property("miterLimit", nullptr, &Cairo::set_miterLimit)
        .property("source", nullptr, &Cairo::sourceByName_);
    c.constructor([](runtime::Args a) { return runtime::make<Cairo>(CairoSurface(a.empty() ? Value() : a[0])); });
}

}  // namespace wren::graphics::cairo
