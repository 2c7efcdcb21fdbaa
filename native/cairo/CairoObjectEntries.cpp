// The cairo entries for surfaces, patterns, font options and FreeType font faces.
#include <cairo-ft.h>

#include <string>

#include "native/cairo/CairoHandles.h"
#include "native/common/FontHandle.h"
#include "native/common/MemoryAccess.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native::cairo {

namespace {
namespace cairo_object_detail {

using runtime::Value;

cairo_user_data_key_t fontKey;

void releaseFont(void* font) { static_cast<const native::FontFace*>(font)->release(); }

Value createForData(double data, int32_t format, int32_t width, int32_t height, int32_t stride) {
    constexpr const char* entry = "wren_cairo_image_surface_create_for_data";
    if (width < 0 || height < 0 || stride < 0) {
        throw runtime::Exception(std::string(entry) + ": negative size " + std::to_string(width) + "x" +
                                 std::to_string(height) + " stride " + std::to_string(stride));
    }
    // cairo reads and writes whole rows of `stride` bytes.
    uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    std::byte* pixels = memoryAt(entry, data, width == 0 ? 0 : bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   static_cast<cairo_format_t>(format), width, height, stride);
    // cairo answers a failure with a surface in an error state, on which every call does nothing.
    if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return runtime::native::failed("cairo could not make a surface of " + std::to_string(width) + "x" +
                                       std::to_string(height) + ": " + cairo_status_to_string(status));
    }
    return Value(runtime::make<Surface>(surface));
}

int32_t imageWidth(const Value& s) {
    auto* h = handleOf<Surface>(s);
    return h ? cairo_image_surface_get_width(h->surface) : 0;
}
int32_t imageHeight(const Value& s) {
    auto* h = handleOf<Surface>(s);
    return h ? cairo_image_surface_get_height(h->surface) : 0;
}
void surfaceFlush(const Value& s) {
    if (auto* h = handleOf<Surface>(s)) cairo_surface_flush(h->surface);
}

Value fontOptionsCreate() { return Value(runtime::make<FontOptions>(cairo_font_options_create())); }
void fontOptionsSetAntialias(const Value& o, int32_t v) {
    if (auto* h = handleOf<FontOptions>(o)) cairo_font_options_set_antialias(h->options, static_cast<cairo_antialias_t>(v));
}
void fontOptionsSetHintMetrics(const Value& o, int32_t v) {
    if (auto* h = handleOf<FontOptions>(o)) cairo_font_options_set_hint_metrics(h->options, static_cast<cairo_hint_metrics_t>(v));
}
void fontOptionsSetHintStyle(const Value& o, int32_t v) {
    if (auto* h = handleOf<FontOptions>(o)) cairo_font_options_set_hint_style(h->options, static_cast<cairo_hint_style_t>(v));
}

Value ftFontFaceCreate(const Value& font, int32_t loadFlags) {
    auto* src = dynamic_cast<native::FontFace*>(font.asObject().get());
    if (!src || !src->face()) return runtime::native::failed("cairo could not use the font: it is not a loaded font");
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(src->face(), loadFlags);
    if (const cairo_status_t status = cairo_font_face_status(face); status != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return runtime::native::failed(std::string("cairo could not use the font: ") + cairo_status_to_string(status));
    }
    // cairo may keep the face in its caches after the handle goes, so the FreeType face stays
    // alive until cairo destroys it. cairo can hand back a face it already made for this FT_Face;
    // setting the key again releases the earlier hold, so there is always exactly one.
    src->retain();
    if (const cairo_status_t status = cairo_font_face_set_user_data(face, &fontKey, src, releaseFont);
        status != CAIRO_STATUS_SUCCESS) {
        src->release();
        cairo_font_face_destroy(face);
        return runtime::native::failed(std::string("cairo could not use the font: ") + cairo_status_to_string(status));
    }
    return Value(runtime::make<FontFace>(face));
}

void addColorStopRGBA(const Value& p, double offset, double r, double g, double b, double a) {
    if (auto* h = handleOf<Pattern>(p)) cairo_pattern_add_color_stop_rgba(h->pattern, offset, r, g, b, a);
}
Value patternForSurface(const Value& s) {
    auto* h = handleOf<Surface>(s);
    if (!h) return nullptr;
    return Value(runtime::make<Pattern>(cairo_pattern_create_for_surface(h->surface)));
}
Value patternLinear(double x0, double y0, double x1, double y1) {
    return Value(runtime::make<Pattern>(cairo_pattern_create_linear(x0, y0, x1, y1)));
}
Value patternRadial(double cx0, double cy0, double r0, double cx1, double cy1, double r1) {
    return Value(runtime::make<Pattern>(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1)));
}
Value patternRGB(double r, double g, double b) { return Value(runtime::make<Pattern>(cairo_pattern_create_rgb(r, g, b))); }
Value patternRGBA(double r, double g, double b, double a) {
    return Value(runtime::make<Pattern>(cairo_pattern_create_rgba(r, g, b, a)));
}
int32_t patternGetExtend(const Value& p) {
    auto* h = handleOf<Pattern>(p);
    return h ? static_cast<int32_t>(cairo_pattern_get_extend(h->pattern)) : 0;
}
void patternSetExtend(const Value& p, int32_t v) {
    if (auto* h = handleOf<Pattern>(p)) cairo_pattern_set_extend(h->pattern, static_cast<cairo_extend_t>(v));
}
void patternSetFilter(const Value& p, int32_t v) {
    if (auto* h = handleOf<Pattern>(p)) cairo_pattern_set_filter(h->pattern, static_cast<cairo_filter_t>(v));
}
Value patternGetMatrix(const Value& p) {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    if (auto* h = handleOf<Pattern>(p)) cairo_pattern_get_matrix(h->pattern, &m);
    Value record = Value::object();
    record.setField("a", m.xx);
    record.setField("b", m.yx);
    record.setField("c", m.xy);
    record.setField("d", m.yy);
    record.setField("tx", m.x0);
    record.setField("ty", m.y0);
    return record;
}
void patternSetMatrix(const Value& p, const Value& matrix) {
    auto* h = handleOf<Pattern>(p);
    if (!h) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, recordNumber(matrix, "a", 1.0), recordNumber(matrix, "b", 0.0), recordNumber(matrix, "c", 0.0),
                      recordNumber(matrix, "d", 1.0), recordNumber(matrix, "tx", 0.0), recordNumber(matrix, "ty", 0.0));
    if (invertible(m)) cairo_pattern_set_matrix(h->pattern, &m);
}

NATIVE_ENTRY(wren_cairo_font_options_create, fontOptionsCreate);
NATIVE_ENTRY(wren_cairo_font_options_set_antialias, fontOptionsSetAntialias);
NATIVE_ENTRY(wren_cairo_font_options_set_hint_metrics, fontOptionsSetHintMetrics);
NATIVE_ENTRY(wren_cairo_font_options_set_hint_style, fontOptionsSetHintStyle);
NATIVE_ENTRY(wren_cairo_ft_font_face_create, ftFontFaceCreate);
NATIVE_ENTRY(wren_cairo_image_surface_create_for_data, createForData);
NATIVE_ENTRY(wren_cairo_image_surface_get_height, imageHeight);
NATIVE_ENTRY(wren_cairo_image_surface_get_width, imageWidth);
NATIVE_ENTRY(wren_cairo_pattern_add_color_stop_rgba, addColorStopRGBA);
NATIVE_ENTRY(wren_cairo_pattern_create_for_surface, patternForSurface);
NATIVE_ENTRY(wren_cairo_pattern_create_linear, patternLinear);
NATIVE_ENTRY(wren_cairo_pattern_create_radial, patternRadial);
NATIVE_ENTRY(wren_cairo_pattern_create_rgb, patternRGB);
NATIVE_ENTRY(wren_cairo_pattern_create_rgba, patternRGBA);
NATIVE_ENTRY(wren_cairo_pattern_get_extend, patternGetExtend);
NATIVE_ENTRY(wren_cairo_pattern_get_matrix, patternGetMatrix);
NATIVE_ENTRY(wren_cairo_pattern_set_extend, patternSetExtend);
NATIVE_ENTRY(wren_cairo_pattern_set_filter, patternSetFilter);
NATIVE_ENTRY(wren_cairo_pattern_set_matrix, patternSetMatrix);
NATIVE_ENTRY(wren_cairo_surface_flush, surfaceFlush);

}  // namespace cairo_object_detail
}  // namespace

}  // namespace native::cairo
