// How the GL extension classes describe themselves to the class registry: every token is an
// integer field that reads by name as itself and takes writes through the integer conversion
// below; a name the class does not have reads as null; the text form is the short class name.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/ClassInfo.h"

namespace wren::graphics::opengl::ext {

// The integer a token field stores for a value written by name: ints as they are, floats
// truncated toward zero (NaN and anything outside the 32-bit range give the lowest int), true 1,
// and null, strings and objects without a number 0.
[[nodiscard]] inline int32_t tokenFromValue(const runtime::Value& value) noexcept {
    switch (value.type()) {
        case runtime::Value::Type::Int: return value.toInt32();
        case runtime::Value::Type::Bool: return value.toBool() ? 1 : 0;
        case runtime::Value::Type::Float: {
            const double d = std::trunc(value.toFloat());
            if (!(d >= -2147483648.0 && d <= 2147483647.0)) return INT32_MIN;
            return static_cast<int32_t>(d);
        }
        default: return 0;
    }
}

template <class T>
void describeExtension(runtime::ClassBuilder<T>& c) {
    c.absentFieldsReadNull();
}

template <class T>
void describeToken(runtime::ClassBuilder<T>& c, std::string name, int32_t T::*member) {
    c.field(
        std::move(name), [member](T& o) { return runtime::Value(o.*member); },
        [member](T& o, const runtime::Value& v) { o.*member = tokenFromValue(v); });
}

}  // namespace wren::graphics::opengl::ext
