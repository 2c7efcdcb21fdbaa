// A per-channel colour adjustment: four multipliers and four offsets (in 0..255 channel units).
// Display objects combine an object's transform with its parent's into a world transform; the
// renderers skip colour work when `__isDefault` answers true.
#pragma once

#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/Float32Array.h"
#include "wren/utils/ObjectPool.h"

namespace heron::geom {

class ColorTransform : public runtime::Object {
    RUNTIME_CLASS(ColorTransform);

    explicit ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                            double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                            double blueOffset = 0, double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier), redOffset(redOffset), greenOffset(greenOffset), blueOffset(blueOffset),
          alphaOffset(alphaOffset) {}

    [[nodiscard]] runtime::Ref<ColorTransform> __clone() const;
    // Multiplies the multipliers and adds the offsets, unscaled.
    void __combine(const ColorTransform& ct);
    void __copyFrom(const ColorTransform& ct);
    // False for null.
    [[nodiscard]] bool __equals(const ColorTransform* ct, bool ignoreAlphaMultiplier) const;
    void __identity();
    // A zero multiplier becomes 1 rather than infinity.
    void __invert();
    [[nodiscard]] bool __isDefault(bool ignoreAlphaMultiplier) const;
    // Multipliers and unscaled offsets, red, green, blue, alpha, into elements 0 to 3.
    void __setArrays(std::vector<double>& colorMultipliers, std::vector<double>& colorOffsets) const;
    // Fills the shared 4×5 row-major colour matrix (made on first use, zero-filled): the
    // multipliers on the diagonal and the offsets, divided by 255, in the constant column. The
    // other elements are never written.
    [[nodiscard]] const runtime::Ref<wren::utils::Float32Array>& __toWrenColorMatrix() const;

    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    // The application layer's colour matrix: 20 single-precision values.
    static inline runtime::Ref<wren::utils::Float32Array> __wrenColorMatrix;
    // Scratch transforms; every one handed out is the default transform.
    static runtime::Ref<wren::utils::ObjectPool<ColorTransform>> __pool;
};

}  // namespace heron::geom

// Compiled once, in ColorTransform.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::geom::ColorTransform>;
