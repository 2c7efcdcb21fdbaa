// A 2-D affine transform as six named doubles: the form in which the vector-graphics binding
// hands a matrix to the native library, which reads the fields by name.
#pragma once

#include "runtime/ClassDecl.h"

namespace wren::math {

class CairoMatrix3 : public runtime::Object {
    RUNTIME_CLASS(CairoMatrix3);

    explicit CairoMatrix3(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};

}  // namespace wren::math
