#include "heron/_Vector/BoolVector.h"

#include <string>
#include <utility>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::_Vector {

BoolVector::BoolVector(int32_t length, bool fixed, std::vector<bool> array) : fixed(fixed), __array(std::move(array)) {
    if (length > 0) __array.resize(static_cast<size_t>(length), false);
}

int32_t BoolVector::set_length(int32_t value) {
    if (fixed) return get_length();
    if (value < 0) throw errors::RangeError(std::string("Vector length cannot be negative"));
    if (value == 0) {
        std::vector<bool>().swap(__array);
    } else {
        __array.resize(static_cast<size_t>(value), false);
    }
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::BoolVector, "heron._Vector.BoolVector", runtime::Object) {
    using heron::_Vector::BoolVector;
    using runtime::Args;
    using runtime::Value;
    const auto items = [](BoolVector& v) {
        std::vector<Value> out(v.__array.begin(), v.__array.end());
        return Value::array(std::move(out));
    };
    c.field("fixed", &BoolVector::fixed)
        .field("length", [](BoolVector& v) { return Value(v.get_length()); },
               [](BoolVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", items,
               [](BoolVector& v, const Value& a) {
                   v.__array.clear();
                   if (const runtime::Array* array = a.asArray()) {
                       for (const Value& item : array->items) v.__array.push_back(item.toBool());
                   }
               })
        .field("__tempIndex", &BoolVector::__tempIndex);
    c.property("length", &BoolVector::get_length, &BoolVector::set_length);
    c.method("set_length", &BoolVector::set_length).method("toJSON", [items](BoolVector& v, Args) { return items(v); });
    c.constructor([](Args a) {
        std::vector<bool> array;
        if (const runtime::Array* given = a.size() > 2 ? a[2].asArray() : nullptr) {
            for (const Value& item : given->items) array.push_back(item.toBool());
        }
        return runtime::make<BoolVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false), std::move(array));
    });
}
