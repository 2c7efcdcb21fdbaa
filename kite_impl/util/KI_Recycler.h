// Memory of the records and views that the engine makes and drops by the hundred: a terrain
// re-carve replaces every shape of the cells it touches, and each shape brings its record, its
// vertex views and their lists. A dropped block goes back to a free list of its size class
// instead of the heap and the next one of that class is taken from there. When a class runs dry
// it grows by as many blocks as it already has, in one allocation, so its spare room follows
// what the program needs: a re-carve that needs a few more blocks than the last one finds them
// there, and once warm no crater allocates, however it differs from the ones before. One thread
// uses the engine; nothing here locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace kite_impl::util {

struct KI_Recycler {
    // Blocks given out, class by class (the plain classes, then the 64-aligned ones). Taken before
    // and after some work, their difference is what the work kept; such differences add up.
    using Census = std::array<int64_t, 128>;

    // A block of at least `size` bytes, aligned for any ordinary object (or to 64 bytes).
    [[nodiscard]] static void* take(std::size_t size);
    static void give(void* block, std::size_t size) noexcept;
    [[nodiscard]] static void* take64(std::size_t size);
    static void give64(void* block, std::size_t size) noexcept;
    // Heap allocations made for blocks so far (each growth of a class is one).
    [[nodiscard]] static uint64_t freshBlocks() noexcept;

    [[nodiscard]] static Census census() noexcept;
    // Grows each class once, where it must, so that `times` times the blocks `kept` counts in it can
    // be taken without touching the heap; a class that has them free already is left as it is. An
    // owner that knows how much more of some work can come sizes the pools for it up front.
    static void reserve(const Census& kept, double times);
};

}  // namespace kite_impl::util

// In a class body: instances of the class and of every class derived from it live in recycled
// memory. Arrays and over-aligned classes keep the ordinary allocation.
#define KITE_RECYCLED_MEMORY                                                                           \
    static void* operator new(std::size_t size) { return ::kite_impl::util::KI_Recycler::take(size); } \
    static void operator delete(void* block, std::size_t size) noexcept {                             \
        ::kite_impl::util::KI_Recycler::give(block, size);                                             \
    }

// The same for a class aligned to 64 bytes.
#define KITE_RECYCLED_MEMORY_64                                                             \
    static void* operator new(std::size_t size, std::align_val_t) {                         \
        return ::kite_impl::util::KI_Recycler::take64(size);                                \
    }                                                                                       \
    static void operator delete(void* block, std::size_t size, std::align_val_t) noexcept { \
        ::kite_impl::util::KI_Recycler::give64(block, size);                                \
    }
