#include "heron/geom/ColorTransform.h"

#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace heron::geom {

runtime::Ref<wren::utils::ObjectPool<ColorTransform>> ColorTransform::__pool =
    runtime::make<wren::utils::ObjectPool<ColorTransform>>([] { return runtime::make<ColorTransform>(); },
                                                           [](ColorTransform* c) { c->__identity(); });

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

const runtime::Ref<wren::utils::Float32Array>& ColorTransform::__toWrenColorMatrix() const {
    if (!__wrenColorMatrix) __wrenColorMatrix = runtime::make<wren::utils::Float32Array>(20);
    float* m = __wrenColorMatrix->data();
    m[0] = static_cast<float>(redMultiplier);
    m[4] = static_cast<float>(redOffset / 255);
    m[6] = static_cast<float>(greenMultiplier);
    m[9] = static_cast<float>(greenOffset / 255);
    m[12] = static_cast<float>(blueMultiplier);
    m[14] = static_cast<float>(blueOffset / 255);
    m[18] = static_cast<float>(alphaMultiplier);
    m[19] = static_cast<float>(alphaOffset / 255);
    return __wrenColorMatrix;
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

template class wren::utils::ObjectPool<heron::geom::ColorTransform>;

RUNTIME_REGISTER_CLASS(heron::geom::ColorTransform, "heron.geom.ColorTransform", runtime::Object) {
    using heron::geom::ColorTransform;
    using runtime::Args;
    using runtime::Value;
    auto other = [](Args a) { return runtime::argOr<runtime::Ref<ColorTransform>>(a, 0, nullptr); };
    // The operations that read the other one through refuse a null.
    auto required = [](Args a) { return runtime::arg<runtime::Ref<ColorTransform>>(a, 0); };
    c.field("redMultiplier", &ColorTransform::redMultiplier)
        .field("greenMultiplier", &ColorTransform::greenMultiplier)
        .field("blueMultiplier", &ColorTransform::blueMultiplier)
        .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
        .field("redOffset", &ColorTransform::redOffset)
        .field("greenOffset", &ColorTransform::greenOffset)
        .field("blueOffset", &ColorTransform::blueOffset)
        .field("alphaOffset", &ColorTransform::alphaOffset);
    c.method("__clone", &ColorTransform::__clone)
        .method("__identity", &ColorTransform::__identity)
        .method("__invert", &ColorTransform::__invert)
        .method("__isDefault", &ColorTransform::__isDefault)
        .method("__toWrenColorMatrix", &ColorTransform::__toWrenColorMatrix);
    c.method("__combine", 1, [required](ColorTransform& ct, Args a) -> Value {
        ct.__combine(*required(a));
        return Value();
    });
    c.method("__copyFrom", 1, [required](ColorTransform& ct, Args a) -> Value {
        ct.__copyFrom(*required(a));
        return Value();
    });
    c.method("__equals", 2, [other](ColorTransform& ct, Args a) -> Value {
        return ct.__equals(other(a).get(), runtime::arg<bool>(a, 1));
    });
    // The arrays are the caller's own: they grow in place.
    c.method("__setArrays", 2, [](ColorTransform& ct, Args a) -> Value {
        std::vector<double> multipliers, offsets;
        ct.__setArrays(multipliers, offsets);
        for (size_t i = 0; i < 2; ++i) {
            runtime::Array* out = i < a.size() ? a[i].asArray() : nullptr;
            if (!out) continue;
            const auto& values = i == 0 ? multipliers : offsets;
            std::vector<Value>& items = out->edit();
            if (items.size() < 4) items.resize(4);
            for (size_t k = 0; k < 4; ++k) items[k] = Value(values[k]);
        }
        return Value();
    });
    c.staticField("__pool", &ColorTransform::__pool);
    c.staticField("__wrenColorMatrix", &ColorTransform::__wrenColorMatrix);
    c.constructor([](Args a) {
        return runtime::make<ColorTransform>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 1.0), runtime::argOr(a, 2, 1.0),
                                             runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0),
                                             runtime::argOr(a, 6, 0.0), runtime::argOr(a, 7, 0.0));
    });
}
