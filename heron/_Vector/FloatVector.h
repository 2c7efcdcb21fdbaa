// A vector of 64-bit floats with a fixed-length flag. Reads past the end answer 0; writes past the
// end lengthen a vector that is not fixed and are dropped by a fixed one.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class FloatVector : public runtime::Object {
public:
    // `array` is taken as is; with `forceCopy` the vector is built over a copy (the same thing in
    // C++, where the values always move in).
    explicit FloatVector(int32_t length = 0, bool fixed = false, std::vector<double> array = {},
                         bool forceCopy = false);

    [[nodiscard]] double get(int32_t index) const;
    double set(int32_t index, double value);
    // Appends unless fixed; answers the new length.
    int32_t push(double value);
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }
    [[nodiscard]] runtime::Ref<FloatVector> copy() const;
    // A new vector that is not fixed, over a copy of the elements.
    [[nodiscard]] runtime::Ref<FloatVector> concat() const;

    bool fixed = false;
    std::vector<double> __array;
};

}  // namespace heron::_Vector
