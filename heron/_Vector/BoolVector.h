// A vector of Booleans with a fixed-length flag; made by class name, it offers length writes and
// its backing array.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/IVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class BoolVector : public runtime::Object, public IVector {
    RUNTIME_CLASS(BoolVector);

    // A `length` above 0 truncates `array` or pads it with false to exactly that length.
    explicit BoolVector(int32_t length = 0, bool fixed = false, std::vector<bool> array = {});

    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }
    // Pads with false or cuts (0 releases the storage); a fixed vector keeps its length. A
    // negative length is a heron::errors::RangeError.
    int32_t set_length(int32_t value);
    [[nodiscard]] std::vector<bool>& toJSON() { return __array; }

    bool fixed = false;
    std::vector<bool> __array;
    int32_t __tempIndex = 0;
};

}  // namespace heron::_Vector
