#include "finch/math/FinBasePoint.h"

#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch::math {

void FinBasePoint::put() {
    if (_inPool) return;
    _weak = false;
    _inPool = true;
    pool->putUnsafe(runtime::Ref<FinBasePoint>(this));
}

double FinBasePoint::get_radians() const { return std::atan2(y, x); }

FinBasePoint* FinBasePoint::setPolarRadians(double length, double radians) {
    set_x(std::cos(radians) * length);
    set_y(std::sin(radians) * length);
    return this;
}

bool FinBasePoint::equalsPoint(FinBasePoint& point) {
    const bool result = std::abs(x - point.x) <= 0.0000001 && std::abs(y - point.y) <= 0.0000001;
    point.releaseIfWeak();
    return result;
}

}  // namespace finch::math

template class finch::util::FinPool<finch::math::FinBasePoint>;

namespace {
// Each pooled class has a pool record of its own under the one name; the points' pool, the first
// and busiest of them, is the one that the name finds.
const runtime::ClassRegistrar pointPoolRegistrar("finch.util.FinPool", &finch::util::FinPool<finch::math::FinBasePoint>::classInfo);
}  // namespace

RUNTIME_REGISTER_CLASS(finch::math::FinBasePoint, "finch.math.FinBasePoint", runtime::Object) {
    using finch::math::FinBasePoint;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &FinBasePoint::x).field("y", &FinBasePoint::y);
    c.property("x", nullptr, &FinBasePoint::set_x);
    c.property("y", nullptr, &FinBasePoint::set_y);
    c.field("_weak", &FinBasePoint::_weak).field("_inPool", &FinBasePoint::_inPool);
    c.method("set", 2, [](FinBasePoint& p, Args a) -> Value {
        return Value(p.set(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)));
    });
    c.method("put", &FinBasePoint::put).method("destroy", &FinBasePoint::destroy);
    c.method("set_x", &FinBasePoint::set_x).method("set_y", &FinBasePoint::set_y);
    c.method("releaseIfWeak", &FinBasePoint::releaseIfWeak).method("get_radians", &FinBasePoint::get_radians);
    c.method("setPolarRadians", &FinBasePoint::setPolarRadians);
    c.method("copyFromPoint", 1, [](FinBasePoint& p, Args a) -> Value {
        return Value(p.copyFromPoint(*runtime::arg<runtime::Ref<FinBasePoint>>(a, 0)));
    });
    c.method("equalsPoint", 1, [](FinBasePoint& p, Args a) -> Value {
        return Value(p.equalsPoint(*runtime::arg<runtime::Ref<FinBasePoint>>(a, 0)));
    });
    c.staticField("pool", &FinBasePoint::pool);
    c.staticMethod("fromPool", 2, [](Args a) -> Value {
        return Value(FinBasePoint::fromPool(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)));
    });
    c.staticMethod("weakFromPool", 2, [](Args a) -> Value {
        return Value(FinBasePoint::weakFromPool(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)));
    });
    c.constructor([](Args a) { return runtime::make<FinBasePoint>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)); });
}
