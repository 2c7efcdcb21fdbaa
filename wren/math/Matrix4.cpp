#include "wren/math/Matrix4.h"

#include "runtime/ClassInfo.h"

namespace wren::math {

Matrix4::Matrix4(const runtime::Ref<utils::Float32Array>& data) {
    if (data && data->length == 16) {
        // The element range is checked once here, so the operations below can work unchecked.
        data->checkRange(0, 16);
        __array = data;
        return;
    }
    __array = runtime::make<utils::Float32Array>(std::span<const double>(__identity));
}

void Matrix4::identity() {
    float* m = __array->data();
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(__identity[static_cast<size_t>(i)]);
}

void Matrix4::append(const Matrix4& matrix) {
    float* out = __array->data();
    const float* other = matrix.__array->data();
    double t[16], m[16];
    for (int i = 0; i < 16; ++i) {
        t[i] = out[i];
        m[i] = other[i];
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double v = t[4 * i + 0] * m[j] + t[4 * i + 1] * m[4 + j] + t[4 * i + 2] * m[8 + j] + t[4 * i + 3] * m[12 + j];
            out[4 * i + j] = static_cast<float>(v);
        }
    }
}

void Matrix4::createOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    const double rl = 1 / (right - left);
    const double tb = 1 / (top - bottom);
    const double fn = 1 / (zFar - zNear);
    const double values[16] = {rl + rl, 0, 0, 0, 0, tb + tb, 0, 0, 0, 0, fn * -2, 0,
                               -((left + right) * rl), -((bottom + top) * tb), -((zNear + zFar) * fn), 1};
    float* out = __array->data();
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(values[i]);
}

double Matrix4::get(int32_t index) const { return __array->get(index); }

double Matrix4::set(int32_t index, double value) {
    __array->set(index, value);
    return value;
}

namespace {
namespace matrix4_reflection {

// The matrix operations by name: a matrix travels as its Float32Array.
class Matrix4_Impl_ : public runtime::Object {
    RUNTIME_CLASS(Matrix4_Impl_);
};

// A null array is the identity.
Matrix4 matrixArg(runtime::Args a, size_t i) {
    return Matrix4(runtime::argOr<runtime::Ref<utils::Float32Array>>(a, i, nullptr));
}

}  // namespace matrix4_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(matrix4_reflection::Matrix4_Impl_, "wren.math._Matrix4.Matrix4_Impl_", runtime::Object) {
    using namespace matrix4_reflection;
    c.staticMethod("_new", 1, [](runtime::Args a) { return runtime::Value(matrixArg(a, 0).array()); });
    c.staticMethod("identity", 1, [](runtime::Args a) {
        matrixArg(a, 0).identity();
        return runtime::Value();
    });
    c.staticMethod("append", 2, [](runtime::Args a) {
        matrixArg(a, 0).append(matrixArg(a, 1));
        return runtime::Value();
    });
    c.staticMethod("createOrtho", 7, [](runtime::Args a) {
        matrixArg(a, 0).createOrtho(runtime::arg<double>(a, 1), runtime::arg<double>(a, 2), runtime::arg<double>(a, 3),
                                    runtime::arg<double>(a, 4), runtime::arg<double>(a, 5), runtime::arg<double>(a, 6));
        return runtime::Value();
    });
    c.staticMethod("get", 2, [](runtime::Args a) { return runtime::Value(matrixArg(a, 0).get(runtime::arg<int32_t>(a, 1))); });
    c.staticMethod("set", 3, [](runtime::Args a) {
        return runtime::Value(matrixArg(a, 0).set(runtime::arg<int32_t>(a, 1), runtime::arg<double>(a, 2)));
    });
}

}  // namespace wren::math
