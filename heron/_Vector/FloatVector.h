// A vector of 64-bit floats with a fixed-length flag, kept unboxed for the renderers and the
// geometry classes. Reads outside the length answer 0; writes past the end lengthen a vector
// that is not fixed and are dropped by a fixed one. The elements given to the constructor are
// taken over, not copied.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/IVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class FloatVector : public runtime::Object, public IVector {
    RUNTIME_CLASS(FloatVector);

    // A `length` above 0 truncates `array` or pads it with zeros to exactly that length.
    explicit FloatVector(int32_t length = 0, bool fixed = false, std::vector<double> array = {},
                         bool copyElements = false);

    [[nodiscard]] double get(int32_t index) const {
        return static_cast<uint32_t>(index) < __array.size() ? __array[static_cast<uint32_t>(index)] : 0.0;
    }
    double set(int32_t index, double value);
    // The length afterwards; nothing is added to a fixed vector.
    int32_t push(double value);
    // A copy with the same fixed flag.
    [[nodiscard]] runtime::Ref<FloatVector> copy() const;
    // A new vector that is not fixed: these elements followed by those of `other`.
    [[nodiscard]] runtime::Ref<FloatVector> concat(const FloatVector* other = nullptr) const;
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }
    // Pads with zeros or cuts; a negative length counts from the end (-1 drops the last
    // element). A fixed vector keeps its length. Returns the length afterwards.
    int32_t set_length(int32_t value);
    [[nodiscard]] std::vector<double>& toJSON() { return __array; }

    bool fixed = false;
    std::vector<double> __array;
    int32_t __tempIndex = 0;
};

}  // namespace heron::_Vector
