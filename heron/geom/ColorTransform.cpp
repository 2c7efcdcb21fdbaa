#include "heron/geom/ColorTransform.h"

namespace heron::geom {

runtime::Ref<ColorTransform> ColorTransform::__clone() const {
    return runtime::make<ColorTransform>(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset,
                                         greenOffset, blueOffset, alphaOffset);
}

void ColorTransform::__combine(const ColorTransform& ct) {
    redMultiplier *= ct.redMultiplier;
    greenMultiplier *= ct.greenMultiplier;
    blueMultiplier *= ct.blueMultiplier;
    alphaMultiplier *= ct.alphaMultiplier;
    redOffset += ct.redOffset;
    greenOffset += ct.greenOffset;
    blueOffset += ct.blueOffset;
    alphaOffset += ct.alphaOffset;
}

void ColorTransform::__copyFrom(const ColorTransform& ct) {
    redMultiplier = ct.redMultiplier;
    greenMultiplier = ct.greenMultiplier;
    blueMultiplier = ct.blueMultiplier;
    alphaMultiplier = ct.alphaMultiplier;
    redOffset = ct.redOffset;
    greenOffset = ct.greenOffset;
    blueOffset = ct.blueOffset;
    alphaOffset = ct.alphaOffset;
}

bool ColorTransform::__equals(const ColorTransform* ct, bool ignoreAlphaMultiplier) const {
    return ct && redMultiplier == ct->redMultiplier && greenMultiplier == ct->greenMultiplier &&
           blueMultiplier == ct->blueMultiplier &&
           (ignoreAlphaMultiplier || alphaMultiplier == ct->alphaMultiplier) && redOffset == ct->redOffset &&
           greenOffset == ct->greenOffset && blueOffset == ct->blueOffset && alphaOffset == ct->alphaOffset;
}

void ColorTransform::__identity() {
    redMultiplier = greenMultiplier = blueMultiplier = alphaMultiplier = 1;
    redOffset = greenOffset = blueOffset = alphaOffset = 0;
}

void ColorTransform::__invert() {
    for (double* m : {&redMultiplier, &greenMultiplier, &blueMultiplier, &alphaMultiplier}) {
        *m = *m == 0 ? 1 : 1 / *m;
    }
    redOffset = -redOffset;
    greenOffset = -greenOffset;
    blueOffset = -blueOffset;
    alphaOffset = -alphaOffset;
}

bool ColorTransform::__isDefault(bool ignoreAlphaMultiplier) const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
           (ignoreAlphaMultiplier || alphaMultiplier == 1) && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
           alphaOffset == 0;
}

void ColorTransform::__setArrays(std::vector<double>& colorMultipliers, std::vector<double>& colorOffsets) const {
    if (colorMultipliers.size() < 4) colorMultipliers.resize(4);
    if (colorOffsets.size() < 4) colorOffsets.resize(4);
    colorMultipliers[0] = redMultiplier;
    colorMultipliers[1] = greenMultiplier;
    colorMultipliers[2] = blueMultiplier;
    colorMultipliers[3] = alphaMultiplier;
    colorOffsets[0] = redOffset;
    colorOffsets[1] = greenOffset;
    colorOffsets[2] = blueOffset;
    colorOffsets[3] = alphaOffset;
}

}  // namespace heron::geom
