// A 4×4 transform over sixteen floats in column-major order (element 4·c + r is row r of column c;
// 12 to 14 hold the translation). The stage 3D layers rebuild their projection and render
// transforms with it on every resize.
#pragma once

#include "heron/_Vector/FloatVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::geom {

class Matrix3D : public runtime::Object {
    RUNTIME_CLASS(Matrix3D);

    // A copy of v when it holds exactly 16 elements, else the identity.
    explicit Matrix3D(const _Vector::FloatVector* v = nullptr);

    // Afterwards a point goes through this matrix first and lhs second; lhs may be this matrix.
    void append(const Matrix3D& lhs);
    void appendTranslation(double x, double y, double z);
    void copyRawDataFrom(const _Vector::FloatVector& v, int32_t index = 0, bool transpose = false);
    // Swaps in a new vector: one read from `rawData` before keeps its values.
    void identity();
    void transpose();

    runtime::Ref<_Vector::FloatVector> rawData;
};

}  // namespace heron::geom
