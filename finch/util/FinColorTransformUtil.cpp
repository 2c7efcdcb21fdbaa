#include "finch/util/FinColorTransformUtil.h"

#include "heron/geom/ColorTransform.h"
#include "runtime/ClassInfo.h"

namespace finch::util {

heron::geom::ColorTransform& FinColorTransformUtil::setMultipliers(heron::geom::ColorTransform& transform, double red,
                                                                   double green, double blue, double alpha) {
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

// Written as "not equal" so that NaN answers true.
bool FinColorTransformUtil::hasRGBMultipliers(const heron::geom::ColorTransform& t) {
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
}

bool FinColorTransformUtil::hasRGBOffsets(const heron::geom::ColorTransform& t) {
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
}

bool FinColorTransformUtil::hasRGBAOffsets(const heron::geom::ColorTransform& t) {
    return hasRGBOffsets(t) || t.alphaOffset != 0;
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinColorTransformUtil, "finch.util.FinColorTransformUtil", runtime::Object) {
    using finch::util::FinColorTransformUtil;
    using heron::geom::ColorTransform;
    using runtime::Args;
    using runtime::Value;
    auto transformOf = [](Args a) -> ColorTransform& {
        auto t = runtime::argOr<runtime::Ref<ColorTransform>>(a, 0, nullptr);
        return *t;
    };
    c.staticMethod("setMultipliers", 5, [transformOf](Args a) {
        ColorTransform& t = transformOf(a);
        FinColorTransformUtil::setMultipliers(t, runtime::arg<double>(a, 1), runtime::arg<double>(a, 2), runtime::arg<double>(a, 3),
                                              runtime::arg<double>(a, 4));
        return runtime::arg<Value>(a, 0);
    });
    c.staticMethod("hasRGBMultipliers", 1, [transformOf](Args a) { return Value(FinColorTransformUtil::hasRGBMultipliers(transformOf(a))); });
    c.staticMethod("hasRGBOffsets", 1, [transformOf](Args a) { return Value(FinColorTransformUtil::hasRGBOffsets(transformOf(a))); });
    c.staticMethod("hasRGBAOffsets", 1, [transformOf](Args a) { return Value(FinColorTransformUtil::hasRGBAOffsets(transformOf(a))); });
}
