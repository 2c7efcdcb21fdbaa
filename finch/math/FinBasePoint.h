// The framework's 2D point. Points are never made directly: `fromPool` hands out a released one
// (or a new one), `put` gives it back. A weak point (`weakFromPool`) is given back by the
// operation it is handed to, right after that operation has read it. Every write of both
// coordinates goes x first, then y, through the virtual setters, which callback points report.
#pragma once

#include <cstdint>

#include "finch/util/FinPool.h"
#include "finch/util/IFinPooled.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::math {

class FinBasePoint : public runtime::Object, public util::IFinPooled {
    RUNTIME_CLASS(FinBasePoint);

    explicit FinBasePoint(double x = 0, double y = 0) { FinBasePoint::set(x, y); }

    virtual FinBasePoint* set(double x = 0, double y = 0) {
        set_x(x);
        set_y(y);
        return this;
    }
    // Back to the pool, once: a pooled point ignores a second put.
    void put() override;
    void destroy() override {}
    virtual double set_x(double value) { return x = value; }
    virtual double set_y(double value) { return y = value; }

    // What the framework declares as FinPoint: the pool and the operations on a point it holds.
    [[nodiscard]] static runtime::Ref<FinBasePoint> fromPool(double x = 0, double y = 0) {
        runtime::Ref<FinBasePoint> p = pool->get();
        p->set(x, y);
        p->_inPool = false;
        return p;
    }
    [[nodiscard]] static runtime::Ref<FinBasePoint> weakFromPool(double x = 0, double y = 0) {
        runtime::Ref<FinBasePoint> p = fromPool(x, y);
        p->_weak = true;
        return p;
    }
    void releaseIfWeak() {
        if (_weak) put();
    }
    [[nodiscard]] double get_radians() const;
    FinBasePoint* setPolarRadians(double length, double radians);
    // Releases a weak argument after reading it.
    FinBasePoint* copyFromPoint(FinBasePoint& point) {
        set_x(point.x);
        set_y(point.y);
        point.releaseIfWeak();
        return this;
    }
    bool equalsPoint(FinBasePoint& point);

    double x = 0;
    double y = 0;
    bool _weak = false;
    bool _inPool = false;

    static runtime::Ref<util::FinPool<FinBasePoint>> pool;
};

using FinPoint = FinBasePoint;

// Here rather than in FinBasePoint.cpp: static objects of other files take from the pool while they
// are initialised.
inline runtime::Ref<util::FinPool<FinBasePoint>> FinBasePoint::pool = runtime::make<util::FinPool<FinBasePoint>>(
    util::FinPool<FinBasePoint>::Constructor([] { return runtime::make<FinBasePoint>(0, 0); }));

}  // namespace finch::math

// Compiled once, in FinBasePoint.cpp, not in every file that includes this header.
extern template class finch::util::FinPool<finch::math::FinBasePoint>;
