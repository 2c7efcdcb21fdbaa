// A vector of dynamic values over a shared array with a fixed-length flag. Built from a caller's
// array without copyElements it holds that very array, so changes show on both sides. Reads
// outside the length answer null; a fixed vector ignores length changes, but insertAt and
// removeAt below its length still change it, and splice ignores the flag.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "heron/_Vector/IVector.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::_Vector {

class ObjectVector : public runtime::Object, public IVector {
    RUNTIME_CLASS(ObjectVector);

    // Walks the live array from index 0, so elements pushed meanwhile are visited.
    class Iterator : public runtime::Object {
        RUNTIME_CLASS(Iterator);
        explicit Iterator(runtime::Ref<runtime::Array> array = nullptr) : array(std::move(array)) {}
        [[nodiscard]] bool hasNext() const { return array && static_cast<size_t>(index) < array->items.size(); }
        runtime::Value next();

        runtime::Ref<runtime::Array> array;
        int32_t index = 0;
    };

    // A null `array` starts empty; a `length` above 0 truncates or pads the array (a shared one
    // too) to exactly that length.
    explicit ObjectVector(int32_t length = 0, bool fixed = false, runtime::Ref<runtime::Array> array = nullptr,
                          bool copyElements = false);

    [[nodiscard]] runtime::Value get(int32_t index) const;
    runtime::Value set(int32_t index, runtime::Value value);
    int32_t push(runtime::Value value);
    runtime::Value pop();
    void unshift(runtime::Value value);
    // A negative index counts from the end; one past the end appends.
    void insertAt(int32_t index, runtime::Value value);
    runtime::Value removeAt(int32_t index);
    // Removes up to `len` elements from `pos` into a new vector that is not fixed.
    runtime::Ref<ObjectVector> splice(int32_t pos, int32_t len);
    // The first index from `from` whose element equals `value` by the runtime's equality, or -1.
    [[nodiscard]] int32_t indexOf(const runtime::Value& value, int32_t from = 0) const;
    [[nodiscard]] runtime::Ref<Iterator> iterator() const { return runtime::make<Iterator>(__array); }
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(__array->items.size()); }
    // Pads with null or cuts; a fixed vector keeps its length. A negative length is a
    // heron::errors::RangeError.
    int32_t set_length(int32_t value);
    [[nodiscard]] const runtime::Ref<runtime::Array>& toJSON() const { return __array; }

    bool fixed = false;
    runtime::Ref<runtime::Array> __array;
    int32_t __tempIndex = 0;

private:
    // A negative index counted from the end, at least 0.
    [[nodiscard]] size_t fromEnd(int32_t index) const;
};

}  // namespace heron::_Vector
