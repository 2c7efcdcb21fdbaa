// The GPU path for vector graphics. A graphics made only of textured quads, textured triangles and
// solid rectangles is built into vertex stores it keeps (only when it changed) and replayed as
// draw calls: quads through the context's shared quad index buffer, up to 16,383 per call,
// triangles from pre-expanded vertices, rectangles as a tinted 1 × 1 bitmap. Anything else (lines,
// curves, gradients, scale-9 grids) goes to the software rasteriser, whose bitmap the shape
// routine then draws.
#pragma once

#include <cstdint>

#include "heron/display/BitmapData.h"
#include "heron/geom/ColorTransform.h"
#include "runtime/Ref.h"

namespace heron::display {
class Graphics;
class OpenGLRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class Context3DGraphics {
public:
    Context3DGraphics() = delete;

    [[nodiscard]] static bool isCompatible(Graphics& graphics);
    static void buildBuffer(Graphics& graphics, OpenGLRenderer& renderer);
    // Grows (never shrinks) the plain or perspective triangle floats to `size`.
    static void resizeVertexBuffer(Graphics& graphics, bool uvt, int32_t size);
    static void render(Graphics& graphics, OpenGLRenderer& renderer);
    static void renderMask(Graphics& graphics, OpenGLRenderer& renderer);

    // True only while a mask is drawn.
    static inline bool maskRender = false;
    // 1 × 1 opaque: the texture solid rectangles are drawn with, tinted by the fill colour.
    static const runtime::Ref<BitmapData>& blankBitmapData();
    static geom::ColorTransform& tempColorTransform();
};

}  // namespace heron::display::_internal
