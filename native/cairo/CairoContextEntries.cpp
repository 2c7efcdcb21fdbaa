// The cairo context entries: paths, painting, clipping, state, transformation, sources, drawing
// style and glyph runs, each the cairo operation of the same name on the context handle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "native/cairo/CairoHandles.h"
#include "runtime/NativeEntry.h"

namespace native::cairo {

namespace {
namespace cairo_context_detail {

using runtime::Value;

cairo_t* cr(const Value& v) {
    auto* c = handleOf<Context>(v);
    return c ? c->cr : nullptr;
}

Value create(const Value& surface) {
    auto* s = handleOf<Surface>(surface);
    if (!s) return runtime::native::failed("cairo cannot draw without a surface");
    cairo_t* context = cairo_create(s->surface);
    if (const cairo_status_t status = cairo_status(context); status != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        return runtime::native::failed(std::string("cairo could not start drawing: ") + cairo_status_to_string(status));
    }
    return Value(runtime::make<Context>(context, runtime::Ref<Surface>(s)));
}

// cairo cuts an arc into as many pieces as its size on the surface needs to stay within the
// tolerance, with no bound: a radius of 1e300 would take for ever. Past what cairo's fixed point
// can place at all (2^23 units on the surface), where its own pieces would land nowhere
// meaningful either, the arc is drawn as this many straight pieces.
constexpr double kPlaceable = 8388608.0;
constexpr int kLargeArcPieces = 4096;

void arc(const Value& c, double xc, double yc, double radius, double a1, double a2) {
    auto* p = cr(c);
    if (!p) return;
    double ux = radius, uy = 0, vx = 0, vy = radius;
    cairo_user_to_device_distance(p, &ux, &uy);
    cairo_user_to_device_distance(p, &vx, &vy);
    const double reach = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
    if (!(radius > 0) || !(reach > kPlaceable) || !std::isfinite(a1) || !std::isfinite(a2)) {
        cairo_arc(p, xc, yc, radius, a1, a2);
        return;
    }
    // As cairo does: the end is brought to at most a turn past the start, and the path joins the
    // arc with a line from its current point.
    constexpr double kTurn = 2 * 3.14159265358979323846;
    double span = a2 - a1;
    if (span < 0) span = std::fmod(span, kTurn) + kTurn;
    else if (span > kTurn) span = std::fmod(span, kTurn) + kTurn;
    for (int i = 0; i <= kLargeArcPieces; ++i) {
        const double angle = a1 + span * i / kLargeArcPieces;
        const double x = xc + radius * std::cos(angle), y = yc + radius * std::sin(angle);
        if (i == 0 && !cairo_has_current_point(p)) cairo_move_to(p, x, y);
        else cairo_line_to(p, x, y);
    }
}
void clip(const Value& c) {
    if (auto* p = cr(c)) cairo_clip(p);
}
void closePath(const Value& c) {
    if (auto* p = cr(c)) cairo_close_path(p);
}
void curveTo(const Value& c, double x1, double y1, double x2, double y2, double x3, double y3) {
    if (auto* p = cr(c)) cairo_curve_to(p, x1, y1, x2, y2, x3, y3);
}
void fill(const Value& c) {
    if (auto* p = cr(c)) cairo_fill(p);
}
void fillPreserve(const Value& c) {
    if (auto* p = cr(c)) cairo_fill_preserve(p);
}
int32_t getAntialias(const Value& c) {
    auto* p = cr(c);
    return p ? static_cast<int32_t>(cairo_get_antialias(p)) : 0;
}
Value getCurrentPoint(const Value& c) {
    double x = 0, y = 0;
    if (auto* p = cr(c)) cairo_get_current_point(p, &x, &y);
    Value point = Value::object();
    point.setField("x", x);
    point.setField("y", y);
    return point;
}
Value getTarget(const Value& c) {
    auto* ctx = handleOf<Context>(c);
    return ctx ? Value(ctx->target) : Value();
}
bool hasCurrentPoint(const Value& c) {
    auto* p = cr(c);
    return p && cairo_has_current_point(p);
}
void identityMatrix(const Value& c) {
    if (auto* p = cr(c)) cairo_identity_matrix(p);
}
bool inFill(const Value& c, double x, double y) {
    auto* p = cr(c);
    return p && cairo_in_fill(p, x, y);
}
bool inStroke(const Value& c, double x, double y) {
    auto* p = cr(c);
    return p && cairo_in_stroke(p, x, y);
}
void lineTo(const Value& c, double x, double y) {
    if (auto* p = cr(c)) cairo_line_to(p, x, y);
}
void moveTo(const Value& c, double x, double y) {
    if (auto* p = cr(c)) cairo_move_to(p, x, y);
}
void newPath(const Value& c) {
    if (auto* p = cr(c)) cairo_new_path(p);
}
void paint(const Value& c) {
    if (auto* p = cr(c)) cairo_paint(p);
}
void paintWithAlpha(const Value& c, double alpha) {
    if (auto* p = cr(c)) cairo_paint_with_alpha(p, alpha);
}
void rectangle(const Value& c, double x, double y, double w, double h) {
    if (auto* p = cr(c)) cairo_rectangle(p, x, y, w, h);
}
void resetClip(const Value& c) {
    if (auto* p = cr(c)) cairo_reset_clip(p);
}
void restore(const Value& c) {
    if (auto* p = cr(c)) cairo_restore(p);
}
void save(const Value& c) {
    if (auto* p = cr(c)) cairo_save(p);
}
void setAntialias(const Value& c, int32_t v) {
    if (auto* p = cr(c)) cairo_set_antialias(p, static_cast<cairo_antialias_t>(v));
}
void setFillRule(const Value& c, int32_t v) {
    if (auto* p = cr(c)) cairo_set_fill_rule(p, static_cast<cairo_fill_rule_t>(v));
}
void setFontFace(const Value& c, const Value& face) {
    auto* p = cr(c);
    if (!p) return;
    auto* f = handleOf<FontFace>(face);
    // A null face restores cairo's default face, as cairo itself does.
    cairo_set_font_face(p, f ? f->face : nullptr);
}
void setFontOptions(const Value& c, const Value& options) {
    auto* p = cr(c);
    auto* o = handleOf<FontOptions>(options);
    if (p && o) cairo_set_font_options(p, o->options);
}
void setFontSize(const Value& c, double size) {
    if (auto* p = cr(c)) cairo_set_font_size(p, size);
}
void setLineCap(const Value& c, int32_t v) {
    if (auto* p = cr(c)) cairo_set_line_cap(p, static_cast<cairo_line_cap_t>(v));
}
void setLineJoin(const Value& c, int32_t v) {
    if (auto* p = cr(c)) cairo_set_line_join(p, static_cast<cairo_line_join_t>(v));
}
void setLineWidth(const Value& c, double w) {
    if (auto* p = cr(c)) cairo_set_line_width(p, w);
}
void setMatrix(const Value& c, double a, double b, double cc, double d, double tx, double ty) {
    auto* p = cr(c);
    if (!p) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, a, b, cc, d, tx, ty);
    if (invertible(m)) cairo_set_matrix(p, &m);
}
void setMiterLimit(const Value& c, double v) {
    if (auto* p = cr(c)) cairo_set_miter_limit(p, v);
}
// cairo stores any operator but aborts the process when it draws with one it does not know.
void setOperator(const Value& c, int32_t v) {
    if (v < CAIRO_OPERATOR_CLEAR || v > CAIRO_OPERATOR_HSL_LUMINOSITY) return;
    if (auto* p = cr(c)) cairo_set_operator(p, static_cast<cairo_operator_t>(v));
}
void setSource(const Value& c, const Value& pattern) {
    auto* p = cr(c);
    auto* pat = handleOf<Pattern>(pattern);
    if (p && pat) cairo_set_source(p, pat->pattern);
}
void setSourceRGB(const Value& c, double r, double g, double b) {
    if (auto* p = cr(c)) cairo_set_source_rgb(p, r, g, b);
}
void setSourceSurface(const Value& c, const Value& surface, double x, double y) {
    auto* p = cr(c);
    auto* s = handleOf<Surface>(surface);
    if (p && s) cairo_set_source_surface(p, s->surface, x, y);
}
void showGlyphs(const Value& c, const Value& glyphs) {
    auto* p = cr(c);
    auto* list = glyphs.asArray();
    if (!p || !list) return;
    // Text fields draw a run per line every time they change; the scratch array is reused.
    static thread_local std::vector<cairo_glyph_t> run;
    run.clear();
    // Only the glyphs whose ink reaches the clip go to the library: it fills the glyphs of a run
    // that are too large for its glyph cache as one path, row by row through every glyph, so a
    // long line scaled tall (a stage's scale written by name) took seconds for the few glyphs
    // that show. Both boxes are in user space, the clip's bounding the clip: a glyph outside it
    // shows nothing.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(p, &left, &top, &right, &bottom);
    for (const Value& g : list->items) {
        if (!g.isObject()) continue;
        auto index = static_cast<uint32_t>(runtime::toInt32(recordNumber(g, "index", 0.0)));
        const cairo_glyph_t glyph{static_cast<unsigned long>(index), recordNumber(g, "x", 0.0), recordNumber(g, "y", 0.0)};
        cairo_text_extents_t ink;
        cairo_glyph_extents(p, &glyph, 1, &ink);
        // The bearings are from the glyph's own origin.
        const double inkLeft = glyph.x + ink.x_bearing, inkTop = glyph.y + ink.y_bearing;
        const bool outside =
            inkLeft + ink.width < left || inkLeft > right || inkTop + ink.height < top || inkTop > bottom;
        if (!outside) run.push_back(glyph);
    }
    if (!run.empty()) cairo_show_glyphs(p, run.data(), static_cast<int>(run.size()));
}
void stroke(const Value& c) {
    if (auto* p = cr(c)) cairo_stroke(p);
}
void strokePreserve(const Value& c) {
    if (auto* p = cr(c)) cairo_stroke_preserve(p);
}
void transform(const Value& c, const Value& matrix) {
    auto* p = cr(c);
    if (!p) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, recordNumber(matrix, "a", 1.0), recordNumber(matrix, "b", 0.0), recordNumber(matrix, "c", 0.0),
                      recordNumber(matrix, "d", 1.0), recordNumber(matrix, "tx", 0.0), recordNumber(matrix, "ty", 0.0));
    if (invertible(m)) cairo_transform(p, &m);
}
// A translation that is not finite would, like a matrix that cannot be inverted, stop the
// context drawing for good; it is ignored.
void translate(const Value& c, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (auto* p = cr(c)) cairo_translate(p, x, y);
}

NATIVE_ENTRY(wren_cairo_arc, arc);
NATIVE_ENTRY(wren_cairo_clip, clip);
NATIVE_ENTRY(wren_cairo_close_path, closePath);
NATIVE_ENTRY(wren_cairo_create, create);
NATIVE_ENTRY(wren_cairo_curve_to, curveTo);
NATIVE_ENTRY(wren_cairo_fill, fill);
NATIVE_ENTRY(wren_cairo_fill_preserve, fillPreserve);
NATIVE_ENTRY(wren_cairo_get_antialias, getAntialias);
NATIVE_ENTRY(wren_cairo_get_current_point, getCurrentPoint);
NATIVE_ENTRY(wren_cairo_get_target, getTarget);
NATIVE_ENTRY(wren_cairo_has_current_point, hasCurrentPoint);
NATIVE_ENTRY(wren_cairo_identity_matrix, identityMatrix);
NATIVE_ENTRY(wren_cairo_in_fill, inFill);
NATIVE_ENTRY(wren_cairo_in_stroke, inStroke);
NATIVE_ENTRY(wren_cairo_line_to, lineTo);
NATIVE_ENTRY(wren_cairo_move_to, moveTo);
NATIVE_ENTRY(wren_cairo_new_path, newPath);
NATIVE_ENTRY(wren_cairo_paint, paint);
NATIVE_ENTRY(wren_cairo_paint_with_alpha, paintWithAlpha);
NATIVE_ENTRY(wren_cairo_rectangle, rectangle);
NATIVE_ENTRY(wren_cairo_reset_clip, resetClip);
NATIVE_ENTRY(wren_cairo_restore, restore);
NATIVE_ENTRY(wren_cairo_save, save);
NATIVE_ENTRY(wren_cairo_set_antialias, setAntialias);
NATIVE_ENTRY(wren_cairo_set_fill_rule, setFillRule);
NATIVE_ENTRY(wren_cairo_set_font_face, setFontFace);
NATIVE_ENTRY(wren_cairo_set_font_options, setFontOptions);
NATIVE_ENTRY(wren_cairo_set_font_size, setFontSize);
NATIVE_ENTRY(wren_cairo_set_line_cap, setLineCap);
NATIVE_ENTRY(wren_cairo_set_line_join, setLineJoin);
NATIVE_ENTRY(wren_cairo_set_line_width, setLineWidth);
NATIVE_ENTRY(wren_cairo_set_matrix, setMatrix);
NATIVE_ENTRY(wren_cairo_set_miter_limit, setMiterLimit);
NATIVE_ENTRY(wren_cairo_set_operator, setOperator);
NATIVE_ENTRY(wren_cairo_set_source, setSource);
NATIVE_ENTRY(wren_cairo_set_source_rgb, setSourceRGB);
NATIVE_ENTRY(wren_cairo_set_source_surface, setSourceSurface);
NATIVE_ENTRY(wren_cairo_show_glyphs, showGlyphs);
NATIVE_ENTRY(wren_cairo_stroke, stroke);
NATIVE_ENTRY(wren_cairo_stroke_preserve, strokePreserve);
NATIVE_ENTRY(wren_cairo_transform, transform);
NATIVE_ENTRY(wren_cairo_translate, translate);

}  // namespace cairo_context_detail
}  // namespace

}  // namespace native::cairo
