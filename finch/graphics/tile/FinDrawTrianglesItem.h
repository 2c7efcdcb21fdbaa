// A textured triangle list drawn by one `drawTriangles`. Complete, but nothing queues triangles.
#pragma once

#include <vector>

#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace finch::graphics::tile {

class FinGraphicsShader;

class FinDrawTrianglesItem : public FinDrawBaseItem {
    RUNTIME_CLASS(FinDrawTrianglesItem);

    FinDrawTrianglesItem();

    [[nodiscard]] int32_t get_numTriangles() const { return indices->get_length() / 3; }
    void render(heron::display::Graphics& canvasGraphics, bool cameraAntialiasing) override;
    void reset() override;

    runtime::Ref<FinGraphicsShader> shader;
    std::vector<double> alphas;
    runtime::Nullable<std::vector<double>> colorMultipliers;
    runtime::Nullable<std::vector<double>> colorOffsets;
    runtime::Ref<heron::_Vector::FloatVector> vertices;
    runtime::Ref<heron::_Vector::IntVector> indices;
    runtime::Ref<heron::_Vector::FloatVector> uvtData;
    runtime::Ref<heron::_Vector::IntVector> colors;
    int32_t verticesPosition = 0;
    int32_t indicesPosition = 0;
    int32_t colorsPosition = 0;
};

}  // namespace finch::graphics::tile
