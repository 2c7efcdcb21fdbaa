// A vector of 64-bit floats with a fixed-length flag, kept unboxed for the renderers and the
// geometry classes. Reads outside the length answer 0; writes past the end lengthen a vector
// that is not fixed and are dropped by a fixed one. The elements given to the constructor are
// taken over, not copied; a vector built by name over a caller's array holds that very array.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/_Vector/NumberVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class FloatVector : public NumberVector<double> {
    RUNTIME_CLASS(FloatVector);

    // A `length` above 0 truncates `array` or pads it with zeros to exactly that length.
    explicit FloatVector(int32_t length = 0, bool fixed = false, std::vector<double> array = {},
                         bool copyElements = false);
    // Over a caller's array of dynamic values, as construction by name builds it: without
    // `copyElements` the vector holds that very array and the length rule acts on it; with it, the
    // elements are copied as floats (null gives 0). A null array starts empty.
    [[nodiscard]] static runtime::Ref<FloatVector> over(int32_t length, bool fixed, runtime::Ref<runtime::Array> array,
                                                        bool copyElements = false);

    double set(int32_t index, double value);
    // A copy with the same fixed flag.
    [[nodiscard]] runtime::Ref<FloatVector> copy() const;
    // A new vector that is not fixed: these elements followed by those of `other`.
    [[nodiscard]] runtime::Ref<FloatVector> concat(const FloatVector* other = nullptr) const;
    // Pads with zeros or cuts; a negative length counts from the end (-1 drops the last
    // element). A fixed vector keeps its length. Returns the length afterwards.
    int32_t set_length(int32_t value);

private:
    // Cuts to `length` or pads to it with zeros; nothing when they agree or `length` is not above 0.
    void applyLength(int32_t length);
};

}  // namespace heron::_Vector
