// The application layer's 2-D point or offset, separate from the display layer's points. The
// image layer takes its destination points in it and the text layout measures with it.
#pragma once

#include "runtime/ClassDecl.h"

namespace wren::math {

class Vector2 : public runtime::Object {
    RUNTIME_CLASS(Vector2);

    explicit Vector2(double x = 0, double y = 0) : x(x), y(y) {}

    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }

    double x = 0;
    double y = 0;
};

}  // namespace wren::math
