// A vector of 32-bit integers with a fixed-length flag: index lists of triangle and quad batches.
// Reads past the end answer 0; pushes onto a fixed vector are dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class IntVector : public runtime::Object {
    RUNTIME_CLASS(IntVector);

    explicit IntVector(int32_t length = 0, bool fixed = false, std::vector<int32_t> array = {});

    // 0 for an index outside the vector.
    [[nodiscard]] int32_t get(int32_t index) const;
    // Writing at or past the end lengthens a vector that is not fixed (with zeros between).
    int32_t set(int32_t index, int32_t value);
    // Appends unless fixed; answers the new length.
    int32_t push(int32_t value);
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }

    bool fixed = false;
    std::vector<int32_t> __array;
};

}  // namespace heron::_Vector
