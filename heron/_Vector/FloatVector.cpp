#include "heron/_Vector/FloatVector.h"

#include <utility>

namespace heron::_Vector {

FloatVector::FloatVector(int32_t length, bool fixed, std::vector<double> array, bool)
    : fixed(fixed), __array(std::move(array)) {
    if (__array.empty() && length > 0) __array.assign(static_cast<size_t>(length), 0.0);
}

double FloatVector::get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= __array.size()) return 0;
    return __array[static_cast<size_t>(index)];
}

double FloatVector::set(int32_t index, double value) {
    if (index < 0) return value;
    const auto at = static_cast<size_t>(index);
    if (at >= __array.size()) {
        if (fixed) return value;
        __array.resize(at + 1, 0.0);
    }
    __array[at] = value;
    return value;
}

int32_t FloatVector::push(double value) {
    if (!fixed) __array.push_back(value);
    return get_length();
}

runtime::Ref<FloatVector> FloatVector::copy() const { return runtime::make<FloatVector>(0, fixed, __array); }

runtime::Ref<FloatVector> FloatVector::concat() const { return runtime::make<FloatVector>(0, false, __array); }

}  // namespace heron::_Vector
