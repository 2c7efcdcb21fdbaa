// The counting operator new and delete of AllocationCount.h, for the test programs that no
// sanitizer builds. The array and no-throw forms of the library call these, so the library's own
// fit them; the sized forms are defined so that every delete takes its block's bytes off.
#include <malloc.h>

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
    testsupport::allocation_count_detail::liveCppBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)),
                                                                 std::memory_order_relaxed);
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    testsupport::allocation_count_detail::liveCppBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)),
                                                                 std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return counted(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

#endif
