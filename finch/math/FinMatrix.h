// The framework's drawing transform: the display layer's matrix with exact quarter turns and a
// turn by a cached cosine and sine, each applied after the transform already held.
#pragma once

#include "heron/geom/Matrix.h"
#include "runtime/ClassDecl.h"

namespace finch::math {

class FinMatrix : public heron::geom::Matrix {
    RUNTIME_CLASS(FinMatrix);

    explicit FinMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : Matrix(a, b, c, d, tx, ty) {}

    FinMatrix* rotateCosSin(double cos, double sin) {
        const double a1 = a * cos - b * sin;
        b = a * sin + b * cos;
        a = a1;
        const double c1 = c * cos - d * sin;
        d = c * sin + d * cos;
        c = c1;
        const double tx1 = tx * cos - ty * sin;
        ty = tx * sin + ty * cos;
        tx = tx1;
        return this;
    }
    FinMatrix* rotatePlus90() {
        setTo(-b, a, -d, c, -ty, tx);
        return this;
    }
    FinMatrix* rotateMinus90() {
        setTo(b, -a, d, -c, ty, -tx);
        return this;
    }
};

}  // namespace finch::math
