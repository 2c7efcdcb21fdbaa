// A growable vector of object references with a fixed-length flag. The display list borrows
// these as scratch stacks (ancestor chains) and containers keep their removed children in one.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::_Vector {

class ObjectVector : public runtime::Object {
    RUNTIME_CLASS(ObjectVector);

    explicit ObjectVector(int32_t length = 0, bool fixed = false);

    // Null at or past the end.
    [[nodiscard]] runtime::Ref<runtime::Object> get(int32_t index) const;
    // Writing at the length appends (unless fixed); further out is ignored.
    runtime::Ref<runtime::Object> set(int32_t index, runtime::Ref<runtime::Object> value);
    // Appends unless fixed; answers the new length.
    int32_t push(runtime::Ref<runtime::Object> value);
    // Null when empty or fixed.
    runtime::Ref<runtime::Object> pop();
    [[nodiscard]] int32_t indexOf(const runtime::Object* value, int32_t fromIndex = 0) const;
    // Null when the index is outside or the vector is fixed.
    runtime::Ref<runtime::Object> removeAt(int32_t index);
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array.size()); }
    // Ignored while fixed; growing fills with null.
    int32_t set_length(int32_t value);

    bool fixed = false;
    std::vector<runtime::Ref<runtime::Object>> __array;
};

}  // namespace heron::_Vector
