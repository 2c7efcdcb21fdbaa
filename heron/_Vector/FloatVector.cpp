#include "heron/_Vector/FloatVector.h"

#include "runtime/ClassInfo.h"

#include <algorithm>
#include <utility>

namespace heron::_Vector {

FloatVector::FloatVector(int32_t length, bool fixed, std::vector<double> array, bool)
    : fixed(fixed), __array(std::move(array)) {
    if (length > 0 && static_cast<size_t>(length) != __array.size()) __array.resize(static_cast<size_t>(length), 0.0);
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

runtime::Ref<FloatVector> FloatVector::concat(const FloatVector* other) const {
    std::vector<double> joined = __array;
    if (other) joined.insert(joined.end(), other->__array.begin(), other->__array.end());
    return runtime::make<FloatVector>(0, false, std::move(joined));
}

int32_t FloatVector::set_length(int32_t value) {
    if (fixed) return get_length();
    const int64_t length = get_length();
    if (value > length) {
        __array.resize(static_cast<size_t>(value), 0.0);
    } else if (value < length) {
        const int64_t from = value < 0 ? std::max<int64_t>(0, length + value) : value;
        __array.resize(static_cast<size_t>(from));
    }
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::FloatVector, "heron._Vector.FloatVector", runtime::Object) {
    using heron::_Vector::FloatVector;
    using runtime::Args;
    using runtime::Value;
    c.field("fixed", &FloatVector::fixed)
        .field("length", [](FloatVector& v) { return Value(v.get_length()); },
               [](FloatVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", &FloatVector::__array)
        .field("__tempIndex", &FloatVector::__tempIndex);
    c.property("length", &FloatVector::get_length, &FloatVector::set_length);
    c.method("get", &FloatVector::get)
        .method("set", &FloatVector::set)
        .method("push", &FloatVector::push)
        .method("copy", &FloatVector::copy)
        .method("concat", [](FloatVector& v, Args a) { return Value(v.concat(runtime::arg<runtime::Ref<FloatVector>>(a, 0).get())); })
        .method("get_length", &FloatVector::get_length)
        .method("set_length", &FloatVector::set_length)
        .method("toJSON", [](FloatVector& v, Args) { return runtime::toValue(v.__array); });
    c.constructor([](Args a) {
        return runtime::make<FloatVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                                          runtime::arg<std::vector<double>>(a, 2), runtime::argOr(a, 3, false));
    });
}
