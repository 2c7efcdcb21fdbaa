// A vector of 32-bit integers with a fixed-length flag, kept unboxed for the renderers' index
// lists. Reads outside the length answer 0. The elements given to the constructor are taken
// over, not copied.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/IVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class IntVector : public runtime::Object, public IVector {
    RUNTIME_CLASS(IntVector);

    // A `length` above 0 truncates `array` or pads it with zeros to exactly that length.
    explicit IntVector(int32_t length = 0, bool fixed = false, std::vector<int32_t> array = {});

    [[nodiscard]] int32_t get(int32_t index) const {
        return static_cast<uint32_t>(index) < __array.size() ? __array[static_cast<uint32_t>(index)] : 0;
    }
    // The length afterwards; nothing is added to a fixed vector.
    int32_t push(int32_t value);
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }
    // Pads with zeros or cuts (0 releases the storage); a fixed vector keeps its length. A
    // negative length is a heron::errors::RangeError.
    int32_t set_length(int32_t value);
    [[nodiscard]] std::vector<int32_t>& toJSON() { return __array; }

    bool fixed = false;
    std::vector<int32_t> __array;
    int32_t __tempIndex = 0;
};

}  // namespace heron::_Vector
