// Row-major two-dimensional array of the marching-squares tracer: element (x, y) is list[y * width
// + x]. The array does not know its height; its user keeps it. Reads past the end give the
// element default, writes past the end grow the backing array.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Exception.h"

namespace kite_impl::util {

template <class T>
struct ZNPArray2_T {
    std::vector<T> list;
    int32_t width = 0;

    // The height is not used: the backing array starts empty.
    ZNPArray2_T(int32_t width, int32_t height) : width(width) {}

    // Fills the first width * height slots with value; never shrinks the backing array.
    void resize(int32_t w, int32_t h, T value) {
        width = w;
        const int64_t count = int64_t(w) * int64_t(h);
        for (int64_t i = 0; i < count; ++i) write(i, value);
    }

    [[nodiscard]] T get(int32_t x, int32_t y) const { return read(int64_t(y) * width + x); }
    void set(int32_t x, int32_t y, T value) { write(int64_t(y) * width + x, value); }

    [[nodiscard]] T read(int64_t i) const { return i >= 0 && i < int64_t(list.size()) ? list[size_t(i)] : T{}; }
    void write(int64_t i, T value) {
        if (i < 0) throw runtime::Exception("Negative index " + std::to_string(i) + " in a two-dimensional array");
        if (i >= int64_t(list.size())) list.resize(size_t(i) + 1, T{});
        list[size_t(i)] = value;
    }
};

}  // namespace kite_impl::util
