// A point that reports every change of a coordinate to its owner; sprite groups push their
// offset, origin, scale and scroll factor to their members with it. Never pooled: `put` leaves it
// as it is, and `destroy` drops the callbacks.
#pragma once

#include "finch/math/FinBasePoint.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"

namespace finch::math {

class FinCallbackPoint : public FinBasePoint {
    RUNTIME_CLASS(FinCallbackPoint);

    using Callback = runtime::Function<void(FinBasePoint*)>;

    // A lone X callback also serves for Y and for both.
    explicit FinCallbackPoint(Callback setXCallback, Callback setYCallback = nullptr, Callback setXYCallback = nullptr);

    FinBasePoint* set(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    void put() override {}
    void destroy() override;

    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};

}  // namespace finch::math
