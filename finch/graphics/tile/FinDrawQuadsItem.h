// Quads cut from one graphic, each with its own transform, alpha and colour transform, drawn by
// one `drawQuads`. The arrays stay with the item, emptied, from frame to frame, so a warm scene
// appends without allocating.
#pragma once

#include <vector>

#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "heron/_Vector/FloatVector.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::geom {
class ColorTransform;
}
namespace finch::math {
class FinMatrix;
}
namespace finch::graphics::frames {
class FinFrame;
}

namespace finch::graphics::tile {

class FinGraphicsShader;

class FinDrawQuadsItem : public FinDrawBaseItem {
    RUNTIME_CLASS(FinDrawQuadsItem);

    FinDrawQuadsItem();

    void addQuad(const frames::FinFrame& frame, const math::FinMatrix& matrix, const heron::geom::ColorTransform* transform);
    void render(heron::display::Graphics& canvasGraphics, bool cameraAntialiasing) override;
    void reset() override;

    runtime::Ref<FinGraphicsShader> shader;
    runtime::Ref<heron::_Vector::FloatVector> rects;
    runtime::Ref<heron::_Vector::FloatVector> transforms;
    std::vector<double> alphas;
    runtime::Nullable<std::vector<double>> colorMultipliers;
    runtime::Nullable<std::vector<double>> colorOffsets;
};

}  // namespace finch::graphics::tile
