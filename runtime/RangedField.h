// A member that its constructor keeps in range (a count, a divisor, a size, a delay), registered
// so that a write by name keeps it there too: a value outside [lo, hi] is refused with the
// runtime's error and the member keeps what it held. Code that divides by the member or counts
// with it then needs no check of its own.
//
//   runtime::rangedField(c, "rotations", &FinPrerotatedAnimation::rotations, 1, INT32_MAX);
#pragma once

#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace runtime {

namespace ranged_detail {

template <class M>
M within(const std::string& name, const Value& v, M lo, M hi) {
    const M value = fromValue<M>(v);
    if (!(value >= lo && value <= hi)) {
        throw Exception(name + " " + toValue<M>(value).toString() + " is outside " + toValue<M>(lo).toString() + " to " +
                        toValue<M>(hi).toString());
    }
    return value;
}

}  // namespace ranged_detail

template <class T, class M, class C>
void rangedField(ClassBuilder<T>& c, std::string name, M C::*member, M lo, M hi) {
    c.field(
        name, [member](T& o) { return toValue<M>(o.*member); },
        [member, name, lo, hi](T& o, const Value& v) { o.*member = ranged_detail::within(name, v, lo, hi); });
}

// The same for a class-level variable.
template <class T, class M>
void rangedStatic(ClassBuilder<T>& c, std::string name, M* variable, M lo, M hi) {
    c.staticField(
        name, [variable] { return toValue<M>(*variable); },
        [variable, name, lo, hi](const Value& v) { *variable = ranged_detail::within(name, v, lo, hi); });
}

}  // namespace runtime
