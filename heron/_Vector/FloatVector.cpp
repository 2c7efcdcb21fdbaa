#include "heron/_Vector/FloatVector.h"

#include "runtime/ClassInfo.h"

#include <algorithm>
#include <utility>

namespace heron::_Vector {

FloatVector::FloatVector(int32_t length, bool fixed, std::vector<double> array, bool)
    : NumberVector<double>(fixed, std::move(array)) {
    applyLength(length);
}

runtime::Ref<FloatVector> FloatVector::over(int32_t length, bool fixed, runtime::Ref<runtime::Array> array,
                                            bool copyElements) {
    if (!array || copyElements) {
        std::vector<double> values;
        if (array) {
            values.reserve(array->items.size());
            for (const runtime::Value& item : array->items) values.push_back(item.toFloat());
        }
        return runtime::make<FloatVector>(length, fixed, std::move(values));
    }
    auto v = runtime::make<FloatVector>(0, fixed);
    v->setArray(std::move(array));
    v->applyLength(length);
    return v;
}

void FloatVector::applyLength(int32_t length) {
    if (length > 0 && static_cast<size_t>(length) != size()) resize(static_cast<size_t>(length));
}

double FloatVector::set(int32_t index, double value) {
    if (index < 0 || (fixed && static_cast<size_t>(index) >= size())) return value;
    store(static_cast<size_t>(index), value);
    return value;
}

runtime::Ref<FloatVector> FloatVector::copy() const { return runtime::make<FloatVector>(0, fixed, elements()); }

runtime::Ref<FloatVector> FloatVector::concat(const FloatVector* other) const {
    std::vector<double> joined = elements();
    if (other) {
        const std::vector<double> tail = other->elements();
        joined.insert(joined.end(), tail.begin(), tail.end());
    }
    return runtime::make<FloatVector>(0, false, std::move(joined));
}

int32_t FloatVector::set_length(int32_t value) {
    if (fixed) return get_length();
    const int64_t length = get_length();
    if (value > length) {
        resize(static_cast<size_t>(value));
    } else if (value < length) {
        const int64_t from = value < 0 ? std::max<int64_t>(0, length + value) : value;
        resize(static_cast<size_t>(from));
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
        .field("__array", [](FloatVector& v) { return Value(v.toJSON()); },
               [](FloatVector& v, const Value& a) { v.setArray(a.as<runtime::Array>()); })
        .field("__tempIndex", &FloatVector::__tempIndex);
    c.property("length", &FloatVector::get_length, &FloatVector::set_length);
    c.method("get", &FloatVector::get)
        .method("set", &FloatVector::set)
        .method("push", &FloatVector::push)
        .method("copy", &FloatVector::copy)
        .method("concat", 1,
                [](FloatVector& v, Args a) {
                    return Value(v.concat(runtime::argOr<runtime::Ref<FloatVector>>(a, 0, nullptr).get()));
                })
        .method("get_length", &FloatVector::get_length)
        .method("set_length", &FloatVector::set_length)
        .method("toJSON", 0, [](FloatVector& v, Args) { return Value(v.toJSON()); });
    c.constructor([](Args a) {
        return FloatVector::over(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                                 runtime::argOr<runtime::Ref<runtime::Array>>(a, 2, nullptr),
                                 runtime::argOr(a, 3, false));
    });
}
