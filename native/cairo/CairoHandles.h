// The native objects behind the program's cairo handles (contexts, surfaces, patterns, font
// options, font faces). Each holds one cairo reference and drops it when the program lets go of
// the handle. A null or foreign handle makes the entries do nothing and answer a default.
#pragma once

#include <cairo.h>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace native::cairo {

class Surface : public runtime::Object {
public:
    explicit Surface(cairo_surface_t* surface) : surface(surface) {}
    ~Surface() override { cairo_surface_destroy(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* surface;
};

class Context : public runtime::Object {
public:
    Context(cairo_t* cr, runtime::Ref<Surface> target) : cr(cr), target(std::move(target)) {}
    ~Context() override { cairo_destroy(cr); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    cairo_t* cr;
    // The handle the context was made on, so the target reads back as the same object.
    runtime::Ref<Surface> target;
};

class Pattern : public runtime::Object {
public:
    explicit Pattern(cairo_pattern_t* pattern) : pattern(pattern) {}
    ~Pattern() override { cairo_pattern_destroy(pattern); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    cairo_pattern_t* pattern;
};

class FontOptions : public runtime::Object {
public:
    explicit FontOptions(cairo_font_options_t* options) : options(options) {}
    ~FontOptions() override { cairo_font_options_destroy(options); }
    FontOptions(const FontOptions&) = delete;
    FontOptions& operator=(const FontOptions&) = delete;
    cairo_font_options_t* options;
};

class FontFace : public runtime::Object {
public:
    explicit FontFace(cairo_font_face_t* face) : face(face) {}
    ~FontFace() override { cairo_font_face_destroy(face); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    cairo_font_face_t* face;
};

// The native object behind a handle value, or null for null and for values of another kind.
template <class T>
[[nodiscard]] T* handleOf(const runtime::Value& v) noexcept {
    return dynamic_cast<T*>(v.asObject().get());
}

// A number field of a record the program passes (matrices, glyphs); absent, null or unreadable
// fields take `fallback`.
[[nodiscard]] double recordNumber(const runtime::Value& record, const char* name, double fallback);

// Whether cairo can invert the matrix: cairo puts a context or pattern in a permanent error state
// when given one it cannot, after which it draws nothing at all.
[[nodiscard]] bool invertible(const cairo_matrix_t& m);

}  // namespace native::cairo
