// An argument of a call by name that the C++ side takes as a reference: a null or an object of
// another class is refused with the system's own text instead of reaching the call.
#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {

// As strictCast ("Invalid Cast" for another class), but a null is refused too.
template <class T>
[[nodiscard]] Ref<T> requiredCast(const Value& value) {
    Ref<T> r = strictCast<T>(value);
    if (!r) throwNullReference();
    return r;
}

}  // namespace runtime
