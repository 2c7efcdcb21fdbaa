#include "heron/_Vector/FunctionVector.h"

#include <string>
#include <utility>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::_Vector {

FunctionVector::FunctionVector(int32_t length, bool fixed, runtime::Ref<runtime::Array> array)
    : fixed(fixed), __array(array ? std::move(array) : runtime::make<runtime::Array>()) {
    if (length > 0) {
        checkLength(static_cast<size_t>(length));
        __array->editAsHolder().resize(static_cast<size_t>(length));
    }
}

int32_t FunctionVector::set_length(int32_t value) {
    if (fixed) return get_length();
    if (value < 0) throw errors::RangeError(std::string("Vector length cannot be negative"));
    checkLength(static_cast<size_t>(value));
    __array->editAsHolder().resize(static_cast<size_t>(value));
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::FunctionVector, "heron._Vector.FunctionVector", runtime::Object) {
    using heron::_Vector::FunctionVector;
    using runtime::Args;
    using runtime::Value;
    c.field("fixed", &FunctionVector::fixed)
        .field("length", [](FunctionVector& v) { return Value(v.get_length()); },
               [](FunctionVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", [](FunctionVector& v) { return Value(v.__array); },
               [](FunctionVector& v, const Value& a) {
                   auto array = a.as<runtime::Array>();
                   v.__array = array ? array : runtime::make<runtime::Array>();
               })
        .field("__tempIndex", &FunctionVector::__tempIndex);
    c.property("length", &FunctionVector::get_length, &FunctionVector::set_length);
    c.method("set_length", &FunctionVector::set_length).method("toJSON", 0, [](FunctionVector& v, Args) { return Value(v.__array); });
    c.constructor([](Args a) {
        return runtime::make<FunctionVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                                             runtime::argOr<runtime::Ref<runtime::Array>>(a, 2, nullptr));
    });
}
