// What the float and integer vectors share: the fixed flag and elements that stay unboxed for the
// renderers and the geometry classes, until the vector holds a caller's array of dynamic values
// (built over one by name, or asked for its array by name). From then on the elements live in that
// array, so that changes through the vector and through the array show on both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "heron/_Vector/IVector.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::_Vector {

template <class T>
class NumberVector : public runtime::Object, public IVector {
public:
    // Outside the length, 0. An unboxed vector's read costs one unsigned comparison.
    [[nodiscard]] T get(int32_t index) const {
        if (static_cast<uint32_t>(index) < __array.size()) return __array[static_cast<uint32_t>(index)];
        return dynamic_ ? dynamicGet(index) : T{};
    }
    [[nodiscard]] int32_t get_length() const { return static_cast<int32_t>(size()); }
    // The length afterwards; nothing is added to a fixed vector.
    int32_t push(T value);
    // Appends `count` values whether the vector is fixed or not: the bulk fill of its owner.
    void append(const T* values, size_t count);
    // A copy of the elements.
    [[nodiscard]] std::vector<T> elements() const;
    // The backing array itself as the dynamic world sees it. An unboxed vector hands its elements
    // over to a new array here and keeps them there from then on.
    const runtime::Ref<runtime::Array>& toJSON();
    // Holds `array` as the backing array from now on; null starts an empty unboxed one.
    void setArray(runtime::Ref<runtime::Array> array);
    [[nodiscard]] bool holdsDynamicArray() const noexcept { return dynamic_ != nullptr; }

    bool fixed = false;
    // The elements while they are unboxed; empty while they live in the dynamic array.
    std::vector<T> __array;
    int32_t __tempIndex = 0;

protected:
    NumberVector(bool fixed, std::vector<T> array) : fixed(fixed), __array(std::move(array)) {}

    [[nodiscard]] size_t size() const { return dynamic_ ? dynamic_->items.size() : __array.size(); }
    // To exactly `n` elements, new ones 0.
    void resize(size_t n);
    // Empty, with the storage given back.
    void release();
    // Stores at `at`, growing to `at` + 1 with zeros between.
    void store(size_t at, T value);

private:
    [[nodiscard]] T dynamicGet(int32_t index) const;

    runtime::Ref<runtime::Array> dynamic_;
};

extern template class NumberVector<double>;
extern template class NumberVector<int32_t>;

}  // namespace heron::_Vector
