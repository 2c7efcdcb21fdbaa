#include "finch/graphics/tile/FinDrawTrianglesItem.h"

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::graphics::tile {

FinDrawTrianglesItem::FinDrawTrianglesItem() {
    colors = runtime::make<heron::_Vector::IntVector>();
    uvtData = runtime::make<heron::_Vector::FloatVector>();
    indices = runtime::make<heron::_Vector::IntVector>();
    vertices = runtime::make<heron::_Vector::FloatVector>();
    type = FinDrawItemType::TRIANGLES;
}

void FinDrawTrianglesItem::render(heron::display::Graphics& canvasGraphics, bool cameraAntialiasing) {
    if (!FinG::renderTile) return;
    if (get_numTriangles() < 1) return;
    // A destroyed graphic has no shader: the same error as for quads rather than a null read.
    if (!shader && graphics->isDestroyed()) {
        throw runtime::Exception("Attempted to render an invalid FinDrawItem, did you destroy a cached sprite?");
    }
    FinGraphicsShader& s = shader ? *shader : *graphics->shader;
    bindBitmap_(s, *graphics, cameraAntialiasing || antialiasing);
    if (s.bitmap) s.bitmap->wrap = REPEAT_WRAP;
    setValues_(s.alpha.get(), &alphas);
    const bool colorData = colored || hasColorOffsets;
    setValues_(s.colorMultiplier.get(), colorData && colorMultipliers ? &*colorMultipliers : nullptr);
    setValues_(s.colorOffset.get(), colorData && colorOffsets ? &*colorOffsets : nullptr);
    setFirst_(s.hasTransform.get(), true);
    setFirst_(s.hasColorTransform.get(), colorData);
    canvasGraphics.overrideBlendMode(blend);
    canvasGraphics.beginShaderFill(runtime::Ref<heron::display::Shader>(&s), nullptr);
    canvasGraphics.drawTriangles(vertices, indices, uvtData, 1);
    canvasGraphics.endFill();
    ++drawCalls;
}

void FinDrawTrianglesItem::reset() {
    FinDrawBaseItem::reset();
    vertices->set_length(0);
    indices->set_length(0);
    uvtData->set_length(0);
    colors->set_length(0);
    verticesPosition = indicesPosition = colorsPosition = 0;
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace finch::graphics::tile

RUNTIME_REGISTER_CLASS(finch::graphics::tile::FinDrawTrianglesItem, "finch.graphics.tile.FinDrawTrianglesItem",
                       finch::graphics::tile::FinDrawBaseItem) {
    using finch::graphics::tile::FinDrawTrianglesItem;
    c.field("vertices", &FinDrawTrianglesItem::vertices).field("uvtData", &FinDrawTrianglesItem::uvtData);
    c.property("numTriangles", &FinDrawTrianglesItem::get_numTriangles, nullptr);
    c.constructor([](runtime::Args) { return runtime::make<FinDrawTrianglesItem>(); });
}
