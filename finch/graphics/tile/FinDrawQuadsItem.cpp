#include "finch/graphics/tile/FinDrawQuadsItem.h"

#include "finch/graphics/frames/FinFrame.h"
#include "finch/math/FinMatrix.h"
#include "heron/geom/ColorTransform.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::graphics::tile {

FinDrawQuadsItem::FinDrawQuadsItem() {
    type = FinDrawItemType::TILES;
    rects = runtime::make<heron::_Vector::FloatVector>();
    transforms = runtime::make<heron::_Vector::FloatVector>();
}

namespace {

// The `count` values just added to the end of `values`, for the caller to fill. A warm item's
// arrays have room already: this is one size change per array, where inserting value lists
// went through the general insert once per list.
double* appendQuadValues(std::vector<double>& values, size_t count) {
    const size_t at = values.size();
    values.resize(at + count);
    return values.data() + at;
}

}  // namespace

void FinDrawQuadsItem::addQuad(const frames::FinFrame& frame, const math::FinMatrix& matrix,
                               const heron::geom::ColorTransform* transform) {
    const math::FinRect& region = *frame.frame;
    const double r[] = {region.x, region.y, region.width, region.height};
    rects->append(r, 4);
    const double t[] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    transforms->append(t, 6);
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    double* a = appendQuadValues(alphas, 4);
    for (int i = 0; i < 4; ++i) a[i] = alpha;
    if (colored || hasColorOffsets) {
        if (!colorMultipliers) colorMultipliers.emplace();
        if (!colorOffsets) colorOffsets.emplace();
        // One multiplier (red, green, blue, 1) and one offset (red, green, blue, alpha) per corner.
        const double red = transform ? transform->redMultiplier : 1.0;
        const double green = transform ? transform->greenMultiplier : 1.0;
        const double blue = transform ? transform->blueMultiplier : 1.0;
        const double redOffset = transform ? transform->redOffset : 0.0;
        const double greenOffset = transform ? transform->greenOffset : 0.0;
        const double blueOffset = transform ? transform->blueOffset : 0.0;
        const double alphaOffset = transform ? transform->alphaOffset : 0.0;
        double* m = appendQuadValues(*colorMultipliers, 16);
        double* o = appendQuadValues(*colorOffsets, 16);
        for (int i = 0; i < 16; i += 4) {
            m[i] = red;
            m[i + 1] = green;
            m[i + 2] = blue;
            m[i + 3] = 1.0;
            o[i] = redOffset;
            o[i + 1] = greenOffset;
            o[i + 2] = blueOffset;
            o[i + 3] = alphaOffset;
        }
    }
}

void FinDrawQuadsItem::render(heron::display::Graphics& canvasGraphics, bool cameraAntialiasing) {
    if (rects->get_length() == 0) return;
    if (!shader && graphics->isDestroyed()) {
        throw runtime::Exception("Attempted to render an invalid FinDrawItem, did you destroy a cached sprite?");
    }
    FinGraphicsShader& s = shader ? *shader : *graphics->shader;
    bindBitmap_(s, *graphics, cameraAntialiasing || antialiasing);
    setValues_(s.alpha.get(), &alphas);
    const bool colorData = colored || hasColorOffsets;
    if (colorData) {
        setValues_(s.colorMultiplier.get(), colorMultipliers ? &*colorMultipliers : nullptr);
        setValues_(s.colorOffset.get(), colorOffsets ? &*colorOffsets : nullptr);
    }
    setFirst_(s.hasTransform.get(), true);
    setFirst_(s.hasColorTransform.get(), colorData);
    canvasGraphics.overrideBlendMode(blend);
    canvasGraphics.beginShaderFill(runtime::Ref<heron::display::Shader>(&s), nullptr);
    canvasGraphics.drawQuads(rects, nullptr, transforms);
    ++drawCalls;
}

void FinDrawQuadsItem::reset() {
    FinDrawBaseItem::reset();
    rects->set_length(0);
    transforms->set_length(0);
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace finch::graphics::tile

RUNTIME_REGISTER_CLASS(finch::graphics::tile::FinDrawQuadsItem, "finch.graphics.tile.FinDrawQuadsItem",
                       finch::graphics::tile::FinDrawBaseItem) {
    using finch::graphics::tile::FinDrawQuadsItem;
    c.field("rects", &FinDrawQuadsItem::rects).field("transforms", &FinDrawQuadsItem::transforms);
    c.constructor([](runtime::Args) { return runtime::make<FinDrawQuadsItem>(); });
}
