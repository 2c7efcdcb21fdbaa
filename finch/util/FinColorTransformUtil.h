// Whether a colour transform changes colours, which decides whether a camera's draw carries one;
// and the setter of its multipliers that the sprites' colour and alpha use. A NaN field counts as
// a change.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::geom {
class ColorTransform;
}

namespace finch::util {

class FinColorTransformUtil : public runtime::Object {
    RUNTIME_CLASS(FinColorTransformUtil);
    FinColorTransformUtil() = delete;

    static heron::geom::ColorTransform& setMultipliers(heron::geom::ColorTransform& transform, double red, double green,
                                                       double blue, double alpha);
    // The alpha multiplier is not looked at.
    [[nodiscard]] static bool hasRGBMultipliers(const heron::geom::ColorTransform& transform);
    [[nodiscard]] static bool hasRGBOffsets(const heron::geom::ColorTransform& transform);
    [[nodiscard]] static bool hasRGBAOffsets(const heron::geom::ColorTransform& transform);
};

}  // namespace finch::util
