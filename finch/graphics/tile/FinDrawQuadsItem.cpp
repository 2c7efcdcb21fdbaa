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

void FinDrawQuadsItem::addQuad(const frames::FinFrame& frame, const math::FinMatrix& matrix,
                               const heron::geom::ColorTransform* transform) {
    auto& r = rects->__array;
    const math::FinRect& region = *frame.frame;
    r.insert(r.end(), {region.x, region.y, region.width, region.height});
    transforms->__array.insert(transforms->__array.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas.insert(alphas.end(), {alpha, alpha, alpha, alpha});
    if (colored || hasColorOffsets) {
        if (!colorMultipliers) colorMultipliers.emplace();
        if (!colorOffsets) colorOffsets.emplace();
        for (int i = 0; i < 4; ++i) {
            if (transform) {
                colorMultipliers->insert(colorMultipliers->end(),
                                         {transform->redMultiplier, transform->greenMultiplier, transform->blueMultiplier});
                colorOffsets->insert(colorOffsets->end(), {transform->redOffset, transform->greenOffset,
                                                           transform->blueOffset, transform->alphaOffset});
            } else {
                colorMultipliers->insert(colorMultipliers->end(), {1.0, 1.0, 1.0});
                colorOffsets->insert(colorOffsets->end(), {0.0, 0.0, 0.0, 0.0});
            }
            colorMultipliers->push_back(1.0);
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
    canvasGraphics.beginShaderFill(runtime::Ref<runtime::Object>(&s), nullptr);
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
