#include "heron/_Vector/BoolVector.h"

#include <string>
#include <utility>
#include <vector>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::_Vector {

BoolVector::BoolVector(int32_t length, bool fixed, runtime::Ref<runtime::Array> array)
    : fixed(fixed), __array(array ? std::move(array) : runtime::make<runtime::Array>()) {
    if (length > 0) {
        checkLength(static_cast<size_t>(length));
        __array->editAsHolder().resize(static_cast<size_t>(length), runtime::Value(false));
    }
}

int32_t BoolVector::set_length(int32_t value) {
    if (fixed) return get_length();
    if (value < 0) throw errors::RangeError(std::string("Vector length cannot be negative"));
    if (value == 0) {
        std::vector<runtime::Value>().swap(__array->editAsHolder());
    } else {
        checkLength(static_cast<size_t>(value));
        __array->editAsHolder().resize(static_cast<size_t>(value), runtime::Value(false));
    }
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::BoolVector, "heron._Vector.BoolVector", runtime::Object) {
    using heron::_Vector::BoolVector;
    using runtime::Args;
    using runtime::Value;
    c.field("fixed", &BoolVector::fixed)
        .field("length", [](BoolVector& v) { return Value(v.get_length()); },
               [](BoolVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", [](BoolVector& v) { return Value(v.__array); },
               [](BoolVector& v, const Value& a) {
                   auto array = a.as<runtime::Array>();
                   v.__array = array ? array : runtime::make<runtime::Array>();
               })
        .field("__tempIndex", &BoolVector::__tempIndex);
    c.property("length", &BoolVector::get_length, &BoolVector::set_length);
    c.method("set_length", &BoolVector::set_length).method("toJSON", 0, [](BoolVector& v, Args) { return Value(v.__array); });
    c.constructor([](Args a) {
        return runtime::make<BoolVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                                         runtime::argOr<runtime::Ref<runtime::Array>>(a, 2, nullptr));
    });
}
