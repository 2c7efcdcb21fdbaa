#include "heron/_Vector/IntVector.h"

#include <string>
#include <utility>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::_Vector {

IntVector::IntVector(int32_t length, bool fixed, std::vector<int32_t> array)
    : NumberVector<int32_t>(fixed, std::move(array)) {
    if (length > 0) resize(static_cast<size_t>(length));
}

runtime::Ref<IntVector> IntVector::over(int32_t length, bool fixed, runtime::Ref<runtime::Array> array) {
    auto v = runtime::make<IntVector>(0, fixed);
    if (array) v->setArray(std::move(array));
    if (length > 0) v->resize(static_cast<size_t>(length));
    return v;
}

int32_t IntVector::set_length(int32_t value) {
    if (fixed) return get_length();
    if (value < 0) throw errors::RangeError(std::string("Vector length cannot be negative"));
    if (value == 0) {
        release();
    } else {
        resize(static_cast<size_t>(value));
    }
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::IntVector, "heron._Vector.IntVector", runtime::Object) {
    using heron::_Vector::IntVector;
    using runtime::Args;
    using runtime::Value;
    c.field("fixed", &IntVector::fixed)
        .field("length", [](IntVector& v) { return Value(v.get_length()); },
               [](IntVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", [](IntVector& v) { return Value(v.toJSON()); },
               [](IntVector& v, const Value& a) { v.setArray(a.as<runtime::Array>()); })
        .field("__tempIndex", &IntVector::__tempIndex);
    c.property("length", &IntVector::get_length, &IntVector::set_length);
    c.method("get", &IntVector::get)
        .method("push", &IntVector::push)
        .method("get_length", &IntVector::get_length)
        .method("set_length", &IntVector::set_length)
        .method("toJSON", 0, [](IntVector& v, Args) { return Value(v.toJSON()); });
    c.constructor([](Args a) {
        return IntVector::over(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                               runtime::argOr<runtime::Ref<runtime::Array>>(a, 2, nullptr));
    });
}
