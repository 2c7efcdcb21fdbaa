// The display layer's 2D point: mouse and touch positions and hit tests. Scratch points come from
// `__pool`.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/math/Vector2.h"
#include "wren/utils/ObjectPool.h"

namespace heron::geom {

class Point : public runtime::Object {
    RUNTIME_CLASS(Point);

    explicit Point(double x = 0, double y = 0) : x(x), y(y) {}

    void copyFrom(const Point& p) {
        x = p.x;
        y = p.y;
    }
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }

    // Copies the values into the shared `__wrenVector2` (made on first use) and answers it; the
    // next conversion overwrites it.
    [[nodiscard]] const runtime::Ref<wren::math::Vector2>& __toWrenVector2() const;

    double x = 0;
    double y = 0;

    static inline runtime::Ref<wren::math::Vector2> __wrenVector2;
    // Scratch points; every one handed out is (0, 0).
    static runtime::Ref<wren::utils::ObjectPool<Point>> __pool;
};

}  // namespace heron::geom

// Compiled once, in Point.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::geom::Point>;
