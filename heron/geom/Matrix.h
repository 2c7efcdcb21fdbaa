// The display layer's 2D affine transform: (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
// Display objects keep their transforms in it and renderers compose and invert it every frame,
// so nothing here allocates but `clone`; scratch matrices come from `__pool`.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/math/Matrix3.h"
#include "wren/utils/ObjectPool.h"

namespace heron::geom {

class Matrix : public runtime::Object {
    RUNTIME_CLASS(Matrix);

    explicit Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    [[nodiscard]] runtime::Ref<Matrix> clone() const;
    // Afterwards this matrix applies itself first and m second.
    void concat(const Matrix& m);
    void copyFrom(const Matrix& m);
    // False for null; a NaN is equal to nothing.
    [[nodiscard]] bool equals(const Matrix* m) const;
    void identity();
    // A singular matrix loses its linear part and has its translation negated.
    Matrix& invert();
    // Applies a rotation (radians) after this matrix.
    void rotate(double theta);
    void scale(double sx, double sy);
    void setTo(double a, double b, double c, double d, double tx, double ty);
    void translate(double dx, double dy);
    // Writes the six values, rounded to single precision, into the shared `__matrix3` and answers
    // it; the next call overwrites it.
    wren::math::Matrix3& __toMatrix3() const;

    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    // Shared and read-only by convention.
    static runtime::Ref<Matrix> __identity;
    static wren::math::Matrix3 __matrix3;
    // Scratch matrices; every one handed out is the identity.
    static runtime::Ref<wren::utils::ObjectPool<Matrix>> __pool;
};

inline runtime::Ref<Matrix> Matrix::__identity = runtime::make<Matrix>();
inline wren::math::Matrix3 Matrix::__matrix3{};

}  // namespace heron::geom

// Compiled once, in Matrix.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::geom::Matrix>;
