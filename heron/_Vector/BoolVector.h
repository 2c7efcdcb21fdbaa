// A vector of Booleans over a shared array with a fixed-length flag; made by class name, it offers
// length writes and its backing array. Built from a caller's array it holds that very array, so
// changes show on both sides.
#pragma once

#include <cstdint>

#include "heron/_Vector/IVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::_Vector {

class BoolVector : public runtime::Object, public IVector {
    RUNTIME_CLASS(BoolVector);

    // A null `array` starts empty; a `length` above 0 truncates or pads the array (a shared one
    // too) with false to exactly that length.
    explicit BoolVector(int32_t length = 0, bool fixed = false, runtime::Ref<runtime::Array> array = nullptr);

    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array->items.size()); }
    // Pads with false or cuts (0 releases the storage); a fixed vector keeps its length. A
    // negative length is a heron::errors::RangeError.
    int32_t set_length(int32_t value);
    [[nodiscard]] const runtime::Ref<runtime::Array>& toJSON() const { return __array; }

    bool fixed = false;
    runtime::Ref<runtime::Array> __array;
    int32_t __tempIndex = 0;
};

}  // namespace heron::_Vector
