// The display layer's 2D point: mouse and touch positions and hit tests. Scratch points come from
// `__pool`.
#pragma once

#include "runtime/Object.h"

namespace heron::geom {

class Point : public runtime::Object {
public:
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

    double x = 0;
    double y = 0;
};

}  // namespace heron::geom
