// The software rasteriser of vector recordings. It replays a recording's commands onto a cairo
// context: into the recording's own cache bitmap (`render`), as a clip path on the renderer's
// context (`renderMask`), or only as paths that cairo's geometry queries answer (`hitTest`).
// Fills and strokes are split into two command buffers and flushed in order, so each fill section
// is painted under its own strokes. The state is class-level and shared by all three passes, so
// one pass must finish before another starts.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "heron/_Vector/FloatVector.h"
#include "heron/display/_internal/DrawCommandBuffer.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/graphics/cairo/CairoPattern.h"
#include "wren/math/Matrix3.h"

namespace heron::display {
class BitmapData;
class CairoRenderer;
class Graphics;
}  // namespace heron::display

namespace heron::display::_internal {

class CairoGraphics : public runtime::Object {
    RUNTIME_CLASS(CairoGraphics);

public:
    using Pattern = wren::graphics::cairo::CairoPattern;

    struct NormalizedUVT {
        double max = -std::numeric_limits<double>::infinity();
        runtime::Ref<_Vector::FloatVector> uvt;
    };

    CairoGraphics() = delete;

    static void closePath(bool closeAfterStroke = false);
    static Pattern createGradientPattern(const runtime::Value& type, const DrawCommandBuffer::IntList& colors,
                                         const DrawCommandBuffer::FloatList& alphas,
                                         const DrawCommandBuffer::IntList& ratios, const runtime::Value& matrix,
                                         const runtime::Value& spreadMethod, const runtime::Value& interpolationMethod,
                                         double focalPointRatio);
    static Pattern createImagePattern(BitmapData& bitmap, const runtime::Ref<geom::Matrix>& matrix, bool repeat,
                                      bool smooth);
    static void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                              std::optional<double> ellipseHeight);
    static void endFill();
    static void endStroke();
    [[nodiscard]] static bool hitTest(Graphics& graphics, double x, double y);
    [[nodiscard]] static NormalizedUVT normalizeUVT(const _Vector::FloatVector& uvt, bool skipT = false);
    static void playCommands(DrawCommandBuffer& commands, bool stroke = false);
    static void quadraticCurveTo(double cx, double cy, double x, double y);
    static void render(Graphics& graphics, CairoRenderer& renderer);
    static void renderMask(Graphics& graphics, CairoRenderer& renderer);

    // Constants of the rounded rectangle; a write by name changes the next one drawn.
    static inline double SIN45 = 0.7071067811865476;
    static inline double TAN22 = 0.41421356237309503;

    static inline bool allowSmoothing = false;
    static inline runtime::Ref<BitmapData> bitmapFill;
    static inline bool bitmapRepeat = false;
    static inline runtime::Ref<geom::Rectangle> bounds;
    static inline runtime::Ref<wren::graphics::cairo::Cairo> cairo;
    static inline runtime::Ref<DrawCommandBuffer> fillCommands = runtime::make<DrawCommandBuffer>();
    static inline Pattern fillPattern;
    static inline runtime::Ref<geom::Matrix> fillPatternMatrix;
    // The recording of the pass in progress; null between passes. Weak: a write by name may name
    // any recording, which must not be kept alive or outlived by it.
    static inline runtime::Weak<Graphics> graphics;
    static inline bool hasFill = false;
    static inline bool hasStroke = false;
    static inline bool hitTesting = false;
    static inline runtime::Ref<geom::Matrix> inversePendingMatrix;
    static inline runtime::Ref<geom::Matrix> pendingMatrix;
    static inline runtime::Ref<DrawCommandBuffer> strokeCommands = runtime::make<DrawCommandBuffer>();
    static inline Pattern strokePattern;
    static inline wren::math::Matrix3 tempMatrix3{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    static inline double worldAlpha = 0;

private:
    static void releasePixels_();
    // The point of the hit test in progress: a closed outline is tested before its path is
    // dropped, or an outline ended by a style change could never be hit.
    static inline runtime::Nullable<std::pair<double, double>> hitPoint_;
    static inline bool strokeHit_ = false;
};

}  // namespace heron::display::_internal
