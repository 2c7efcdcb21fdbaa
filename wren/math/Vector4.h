// Four floating-point components. The constructor takes x, y, z, w while the fields are kept in
// the order w, x, y, z, as the rest of the system lists them.
#pragma once

#include "runtime/ClassDecl.h"

namespace wren::math {

class Vector4 : public runtime::Object {
    RUNTIME_CLASS(Vector4);

    explicit Vector4(double x = 0, double y = 0, double z = 0, double w = 0) : w(w), x(x), y(y), z(z) {}

    double w = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

}  // namespace wren::math
