// A vector of 32-bit integers with a fixed-length flag, kept unboxed for the renderers' index
// lists. Reads outside the length answer 0. The elements given to the constructor are taken
// over, not copied; a vector built by name over a caller's array holds that very array.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/NumberVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class IntVector : public NumberVector<int32_t> {
    RUNTIME_CLASS(IntVector);

    // A `length` above 0 truncates `array` or pads it with zeros to exactly that length.
    explicit IntVector(int32_t length = 0, bool fixed = false, std::vector<int32_t> array = {});
    // Over a caller's array of dynamic values, as construction by name builds it: the vector holds
    // that very array and the length rule acts on it. A null array starts empty.
    [[nodiscard]] static runtime::Ref<IntVector> over(int32_t length, bool fixed, runtime::Ref<runtime::Array> array);

    // Pads with zeros or cuts (0 releases the storage); a fixed vector keeps its length. A
    // negative length is a heron::errors::RangeError.
    int32_t set_length(int32_t value);
};

}  // namespace heron::_Vector
