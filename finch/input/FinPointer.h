// A pointing device's position in game, view and world coordinates, kept as integers truncated
// toward zero, plus the unrounded game position they came from. The stored view and world fields
// describe the main camera as the last `updatePositions` saw it; the position queries read the
// camera they are given as it is now.
#pragma once

#include <cstdint>

#include "finch/math/FinPoint.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {
class FinCamera;
}

namespace finch::input {

class FinPointer : public runtime::Object {
    RUNTIME_CLASS(FinPointer);

    FinPointer() = default;

    // Each writes into `result`, or into a point from the pool when it is null.
    runtime::Ref<math::FinPoint> getGamePosition(runtime::Ref<math::FinPoint> result = nullptr) const;
    // Null `camera`: the main camera.
    runtime::Ref<math::FinPoint> getViewPosition(FinCamera* camera = nullptr, runtime::Ref<math::FinPoint> result = nullptr) const;
    runtime::Ref<math::FinPoint> getWorldPosition(FinCamera* camera = nullptr, runtime::Ref<math::FinPoint> result = nullptr) const;
    // The display position divided by the scale mode's scale, then every stored field anew.
    void setRawPositionUnsafe(double x, double y);
    void updatePositions();

    int32_t x = 0;
    int32_t y = 0;
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t gameX = 0;
    int32_t gameY = 0;
    double _rawX = 0;
    double _rawY = 0;

    // Scratch space of `updatePositions`, so that the per-step update allocates nothing.
    static runtime::Ref<math::FinPoint> _cachedPoint;
};

}  // namespace finch::input
