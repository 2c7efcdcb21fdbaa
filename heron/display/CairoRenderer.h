// The software renderer: draws a display list through a vector-graphics context, into a window's
// surface or into bitmap data. Masks and scroll rectangles become clip paths, blend modes become
// the context's operators, and colour transforms are applied to a copy of the pixels drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "heron/display/DisplayObjectRenderer.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/math/Matrix3.h"

namespace heron::display {

class CairoRenderer : public DisplayObjectRenderer {
public:
    explicit CairoRenderer(runtime::Ref<wren::graphics::cairo::Cairo> cairo);

    // Fills the whole target with the stage's colour, or clears it to transparent black for a
    // transparent stage or none.
    void __clear() override;
    void __render(IBitmapDrawable* object) override;

    // Sets the transform (followed by the world transform when drawing into the renderer's own
    // context) as the context's matrix, its translation rounded when the renderer rounds pixels.
    void applyMatrix(const geom::Matrix& transform, wren::graphics::cairo::Cairo* target = nullptr);
    void __setBlendMode(std::optional<int32_t> blendMode) override;
    static void __setBlendModeCairo(wren::graphics::cairo::Cairo& cairo, std::optional<int32_t> blendMode);
    // The stage hands over the window's context before each software frame.
    void setCairo_(const runtime::Ref<wren::graphics::cairo::Cairo>& value) override { cairo = value; }

    void __pushMask(DisplayObject& mask);
    void __popMask();
    void __pushMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __popMaskObject(DisplayObject& object, bool handleScrollRect = true) override;
    void __pushMaskRect(const geom::Rectangle& rect, const geom::Matrix& transform) override;
    void __popMaskRect() override;

    runtime::Ref<wren::graphics::cairo::Cairo> cairo;

protected:
    void drawBitmapData_(BitmapData& bitmapData, const geom::Matrix& transform, double alpha,
                          const geom::ColorTransform& colorTransform, std::optional<int32_t> blendMode, bool smoothing,
                          int32_t pixelSnapping, const geom::Rectangle* sourceRect = nullptr) override;

    void renderDisplayObject_(DisplayObject& object) override;
    void renderTilemap_(Tilemap& tilemap) override;

private:
    void appendMaskPath(DisplayObject& mask);
    runtime::Ref<geom::Matrix> tempMatrix_ = runtime::make<geom::Matrix>();
    // Reused for every matrix handed to a context, so placing an object allocates nothing.
    wren::math::Matrix3 matrix3_;
    // Objects whose mask and scroll rectangle are in force, with the repeated pushes of each.
    std::vector<std::pair<const DisplayObject*, int32_t>> maskObjects_;
};

}  // namespace heron::display
