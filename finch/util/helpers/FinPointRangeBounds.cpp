#include "finch/util/helpers/FinPointRangeBounds.h"

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::util::helpers {

using math::FinPoint;

FinPointRangeBounds::FinPointRangeBounds(double startMinX, O startMinY, O startMaxX, O startMaxY, O endMinX, O endMinY, O endMaxX,
                                         O endMaxY) {
    runtime::Ref<FinPoint> startMin = FinPoint::fromPool(0, 0);
    runtime::Ref<FinPoint> startMax = FinPoint::fromPool(0, 0);
    runtime::Ref<FinPoint> endMin = FinPoint::fromPool(0, 0);
    runtime::Ref<FinPoint> endMax = FinPoint::fromPool(0, 0);
    start = runtime::make<Bounds>(startMin, startMax);
    end = runtime::make<Bounds>(endMin, endMax);
    set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY);
}

FinPointRangeBounds& FinPointRangeBounds::set(double startMinX, O startMinY, O startMaxX, O startMaxY, O endMinX, O endMinY,
                                              O endMaxX, O endMaxY) {
    FinPoint& sMin = *start->min;
    FinPoint& sMax = *start->max;
    FinPoint& eMin = *end->min;
    FinPoint& eMax = *end->max;
    sMin.set_x(startMinX);
    sMin.set_y(startMinY ? *startMinY : sMin.x);
    sMax.set_x(startMaxX ? *startMaxX : sMin.x);
    sMax.set_y(startMaxY ? *startMaxY : sMin.y);
    eMin.set_x(endMinX ? *endMinX : sMin.x);
    eMin.set_y(endMinY ? *endMinY : sMin.y);
    eMax.set_x(endMaxX ? *endMaxX : (endMinX ? eMin.x : sMax.x));
    eMax.set_y(endMaxY ? *endMaxY : (endMinY ? eMin.y : sMax.y));
    return *this;
}

void FinPointRangeBounds::destroy() {
    for (runtime::Ref<FinPoint>* corner : {&start->min, &start->max, &end->min, &end->max}) {
        *corner = FinDestroyUtil::put(*corner);
    }
}

}  // namespace finch::util::helpers

RUNTIME_REGISTER_CLASS(finch::util::helpers::FinPointRangeBounds, "finch.util.helpers.FinPointRangeBounds", runtime::Object) {
    using finch::util::helpers::FinPointRangeBounds;
    using O = std::optional<double>;
    using runtime::Args;
    using runtime::Value;
    c.field("start", &FinPointRangeBounds::start).field("end", &FinPointRangeBounds::end).field("active", &FinPointRangeBounds::active);
    c.method("set", 8, [](FinPointRangeBounds& b, Args a) {
        b.set(runtime::arg<double>(a, 0), runtime::arg<O>(a, 1), runtime::arg<O>(a, 2), runtime::arg<O>(a, 3), runtime::arg<O>(a, 4),
              runtime::arg<O>(a, 5), runtime::arg<O>(a, 6), runtime::arg<O>(a, 7));
        return Value(&b);
    });
    c.method("destroy", &FinPointRangeBounds::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinPointRangeBounds>(runtime::arg<double>(a, 0), runtime::arg<O>(a, 1), runtime::arg<O>(a, 2),
                                                  runtime::arg<O>(a, 3), runtime::arg<O>(a, 4), runtime::arg<O>(a, 5),
                                                  runtime::arg<O>(a, 6), runtime::arg<O>(a, 7));
    });
}
