// Composites a display object's rasterised vector graphics onto the software renderer's context:
// whole, or as nine slices when the object has a scale-nine grid and is not rotated or skewed.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "wren/math/Matrix3.h"

namespace heron::display {
class CairoRenderer;
class DisplayObject;
}  // namespace heron::display

namespace heron::display::_internal {

class CairoShape : public runtime::Object {
    RUNTIME_CLASS(CairoShape);

public:
    CairoShape() = delete;
    static void render(DisplayObject& object, CairoRenderer& renderer);

    // The pattern matrix every slice reuses; only its translation changes.
    static inline wren::math::Matrix3 sourceTransform{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
};

}  // namespace heron::display::_internal
