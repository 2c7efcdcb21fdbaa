// The counting operator new of AllocationCount.h, for the test programs that no sanitizer builds.
// The array and no-throw forms of the library call these two, and every form of delete frees
// what they return, so the library's own deletes fit them.
#include <cstdlib>
#include <new>

#include "AllocationCount.h"

#ifndef QUOBBLER_ALLOCATION_HOOKS

namespace {

[[maybe_unused]] const bool linked = (testsupport::allocation_count_detail::counterLinked = true);

void* counted(std::size_t size, std::size_t alignment) {
    testsupport::allocation_count_detail::counted();
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return counted(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return counted(size, static_cast<std::size_t>(alignment));
}

#endif
