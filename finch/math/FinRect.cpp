#include "finch/math/FinRect.h"

#include <cmath>
#include <numbers>

#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch::math {

void FinRect::put() {
    if (_inPool) return;
    _weak = false;
    _inPool = true;
    _pool->putUnsafe(runtime::Ref<FinRect>(this));
}

runtime::Ref<FinRect> FinRect::intersection(FinRect& rect, runtime::Ref<FinRect> result) {
    if (!result) result = fromPool(0, 0, 0, 0);
    const double x0 = rect.x < x ? x : rect.x;
    const double x1 = x + width > rect.x + rect.width ? rect.x + rect.width : x + width;
    const double y0 = rect.y < y ? y : rect.y;
    const double y1 = y + height > rect.y + rect.height ? rect.y + rect.height : y + height;
    rect.releaseIfWeak();
    if (x0 >= x1 || y0 >= y1) result->set(0, 0, 0, 0);
    else result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

FinRect* FinRect::clipTo(FinRect& rect) {
    rect.intersection(*this, runtime::Ref<FinRect>(this));
    return this;
}

runtime::Ref<FinRect> FinRect::getRotatedBounds(double degrees, runtime::Ref<FinBasePoint> origin, runtime::Ref<FinRect> newRect) {
    if (!origin) origin = FinBasePoint::weakFromPool(0, 0);
    if (!newRect) newRect = fromPool(0, 0, 0, 0);
    const double turn = wrapTurn(degrees);
    if (turn == 0) {
        origin->releaseIfWeak();
        newRect->set(x, y, width, height);
        return newRect;
    }
    double c = 0;
    double s = 0;
    turnCosSin(turn, c, s);
    turnedBoundsInto(turn, c, s, origin->x, origin->y, *newRect);
    origin->releaseIfWeak();
    return newRect;
}

double FinRect::wrapTurn(double degrees) {
    // Inside a turn the remainder is the angle itself, exactly: the division is skipped.
    if (!(degrees > -360.0 && degrees < 360.0)) degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360;
    return degrees;
}

void FinRect::turnCosSin(double turn, double& cos, double& sin) {
    const double radians = std::numbers::pi / 180 * turn;
    cos = std::cos(radians);
    sin = std::sin(radians);
}

void FinRect::turnedBoundsInto(double turn, double c, double s, double ox, double oy, FinRect& out) const {
    const double left = -ox;
    const double top = -oy;
    const double right = width - ox;
    const double bottom = height - oy;
    double nx, ny;
    if (turn < 90) {
        nx = x + ox + c * left - s * bottom;
        ny = y + oy + s * left + c * top;
    } else if (turn < 180) {
        nx = x + ox + c * right - s * bottom;
        ny = y + oy + s * left + c * bottom;
    } else if (turn < 270) {
        nx = x + ox + c * right - s * top;
        ny = y + oy + s * right + c * bottom;
    } else {
        nx = x + ox + c * left - s * top;
        ny = y + oy + s * right + c * top;
    }
    // Read before any write: `out` may be this rectangle.
    const double newWidth = std::abs(c * width) + std::abs(s * height);
    const double newHeight = std::abs(c * height) + std::abs(s * width);
    out.set(nx, ny, newWidth, newHeight);
}

}  // namespace finch::math

template class finch::util::FinPool<finch::math::FinRect>;

RUNTIME_REGISTER_CLASS(finch::math::FinRect, "finch.math.FinRect", runtime::Object) {
    using finch::math::FinBasePoint;
    using finch::math::FinRect;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &FinRect::x).field("y", &FinRect::y).field("width", &FinRect::width).field("height", &FinRect::height);
    c.field("_weak", &FinRect::_weak).field("_inPool", &FinRect::_inPool);
    c.method("put", &FinRect::put).method("releaseIfWeak", &FinRect::releaseIfWeak).method("destroy", &FinRect::destroy);
    c.method("intersection", 2, [](FinRect& r, Args a) -> Value {
        return Value(r.intersection(*runtime::arg<runtime::Ref<FinRect>>(a, 0),
                                    runtime::argOr<runtime::Ref<FinRect>>(a, 1, nullptr)));
    });
    c.method("clipTo", 1,
             [](FinRect& r, Args a) -> Value { return Value(r.clipTo(*runtime::arg<runtime::Ref<FinRect>>(a, 0))); });
    c.method("getRotatedBounds", 3, [](FinRect& r, Args a) -> Value {
        return Value(r.getRotatedBounds(runtime::argOr(a, 0, 0.0),
                                        runtime::argOr<runtime::Ref<FinBasePoint>>(a, 1, nullptr),
                                        runtime::argOr<runtime::Ref<FinRect>>(a, 2, nullptr)));
    });
    c.staticField("_pool", &FinRect::_pool);
    c.staticMethod("fromPool", 4, [](Args a) -> Value {
        return Value(FinRect::fromPool(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                       runtime::argOr(a, 3, 0.0)));
    });
    c.constructor([](Args a) {
        return runtime::make<FinRect>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                      runtime::argOr(a, 3, 0.0));
    });
}
