#include "heron/_Vector/IntVector.h"

#include <utility>

namespace heron::_Vector {

IntVector::IntVector(int32_t length, bool fixed, std::vector<int32_t> array) : fixed(fixed), __array(std::move(array)) {
    if (__array.empty() && length > 0) __array.assign(static_cast<size_t>(length), 0);
}

int32_t IntVector::get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= __array.size()) return 0;
    return __array[static_cast<size_t>(index)];
}

int32_t IntVector::set(int32_t index, int32_t value) {
    if (index < 0) return value;
    const auto at = static_cast<size_t>(index);
    if (at >= __array.size()) {
        if (fixed) return value;
        __array.resize(at + 1, 0);
    }
    __array[at] = value;
    return value;
}

int32_t IntVector::push(int32_t value) {
    if (!fixed) __array.push_back(value);
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::IntVector, "heron._Vector.IntVector", runtime::Object) {
    using heron::_Vector::IntVector;
    c.field("fixed", &IntVector::fixed);
    c.property("length", &IntVector::get_length, nullptr);
    c.method("get", &IntVector::get).method("set", &IntVector::set).method("push", &IntVector::push);
    c.constructor([](runtime::Args a) {
        return runtime::make<IntVector>(runtime::argOr(a, 0, int32_t{0}), runtime::argOr(a, 1, false));
    });
}
