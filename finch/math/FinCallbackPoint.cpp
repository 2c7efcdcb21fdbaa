#include "finch/math/FinCallbackPoint.h"

#include "runtime/ClassInfo.h"

namespace finch::math {

FinCallbackPoint::FinCallbackPoint(Callback setXCallback, Callback setYCallback, Callback setXYCallback)
    : _setXCallback(std::move(setXCallback)), _setYCallback(std::move(setYCallback)), _setXYCallback(std::move(setXYCallback)) {
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

FinBasePoint* FinCallbackPoint::set(double x, double y) {
    FinBasePoint::set(x, y);
    if (_setXYCallback) _setXYCallback(this);
    return this;
}

double FinCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback(this);
    return value;
}

double FinCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback(this);
    return value;
}

void FinCallbackPoint::destroy() {
    FinBasePoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

}  // namespace finch::math

RUNTIME_REGISTER_CLASS(finch::math::FinCallbackPoint, "finch.math.FinCallbackPoint", finch::math::FinBasePoint) {
    using finch::math::FinCallbackPoint;
    using runtime::Args;
    c.field("_setXCallback", &FinCallbackPoint::_setXCallback)
        .field("_setYCallback", &FinCallbackPoint::_setYCallback)
        .field("_setXYCallback", &FinCallbackPoint::_setXYCallback);
    c.constructor([](Args a) {
        return runtime::make<FinCallbackPoint>(runtime::arg<FinCallbackPoint::Callback>(a, 0),
                                               runtime::arg<FinCallbackPoint::Callback>(a, 1),
                                               runtime::arg<FinCallbackPoint::Callback>(a, 2));
    });
}
