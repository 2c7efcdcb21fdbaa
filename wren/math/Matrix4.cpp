#include "wren/math/Matrix4.h"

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

}  // namespace wren::math
