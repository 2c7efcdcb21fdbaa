// The application layer's drawing context over a surface of the native 2D graphics library. It
// adds no drawing logic: every call goes to the native library's operation of the same name with
// the context handle first. The software renderer, bitmap-data drawing, the text-field rasteriser
// and exact shape hit tests draw through it.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/graphics/cairo/CairoFTFontFace.h"
#include "wren/graphics/cairo/CairoFontOptions.h"
#include "wren/graphics/cairo/CairoGlyph.h"
#include "wren/graphics/cairo/CairoPattern.h"
#include "wren/graphics/cairo/CairoSurface.h"
#include "wren/math/Matrix3.h"
#include "wren/math/Vector2.h"

namespace wren::graphics::cairo {

class Cairo : public runtime::Object {
    RUNTIME_CLASS(Cairo);

public:
    // Without a surface the handle stays null until recreate.
    explicit Cairo(const CairoSurface& surface = CairoSurface());
    // A new context on `surface`, replacing the previous one.
    void recreate(const CairoSurface& surface);

    void arc(double xc, double yc, double radius, double angle1, double angle2);
    void clip();
    void closePath();
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void fill();
    void fillPreserve();
    void identityMatrix();
    [[nodiscard]] bool inFill(double x, double y);
    [[nodiscard]] bool inStroke(double x, double y);
    void lineTo(double x, double y);
    void moveTo(double x, double y);
    void newPath();
    void paint();
    void paintWithAlpha(double alpha);
    void rectangle(double x, double y, double width, double height);
    void resetClip();
    void restore();
    void save();
    void setFontSize(double size);
    // Operator codes of the native library (2 over, 0 clear, 12 add, ...), passed unchanged.
    int32_t setOperator(int32_t value);
    void setSourceRGB(double r, double g, double b);
    void setSourceSurface(const CairoSurface& surface, double x, double y);
    void showGlyphs(const runtime::Ref<runtime::Array>& glyphs);
    void stroke();
    void strokePreserve();
    void transform(const math::Matrix3& matrix);
    void translate(double x, double y);

    [[nodiscard]] int32_t get_antialias();
    int32_t set_antialias(int32_t value);
    [[nodiscard]] runtime::Ref<math::Vector2> get_currentPoint();
    [[nodiscard]] bool get_hasCurrentPoint();
    [[nodiscard]] CairoSurface get_target();
    int32_t set_fillRule(int32_t value);
    CairoFTFontFace set_fontFace(const CairoFTFontFace& value);
    CairoFontOptions set_fontOptions(const CairoFontOptions& value);
    int32_t set_lineCap(int32_t value);
    int32_t set_lineJoin(int32_t value);
    double set_lineWidth(double value);
    const math::Matrix3& set_matrix(const math::Matrix3& value);
    double set_miterLimit(double value);
    const CairoPattern& set_source(const CairoPattern& value);

    runtime::Value handle;

private:
    // The handle-typed properties written by name, where a handle arrives as its bare value and
    // a matrix as its array.
    void fontFaceByName_(const runtime::Value& value) { set_fontFace(CairoFTFontFace(value)); }
    void fontOptionsByName_(const runtime::Value& value) { set_fontOptions(CairoFontOptions(value)); }
    void matrixByName_(const runtime::Value& value);
    void sourceByName_(const runtime::Value& value) { set_source(CairoPattern(value)); }

    // Pixels of the target and of the current source surface, kept alive while the native
    // context can draw into or read from them.
    runtime::Ref<runtime::Object> keptTargetPixels_;
    runtime::Ref<runtime::Object> keptSourcePixels_;
};

}  // namespace wren::graphics::cairo
