// Counts heap allocations through the address sanitizer's allocation hooks, so that a test can show
// that a warm operation allocates nothing. Only builds with the address sanitizer count; a test
// that needs the count skips elsewhere.
//
//   ASSERT_TRUE(testsupport::allocationHooksInstalled());
//   testsupport::AllocationCount count;
//   carve(crater);
//   EXPECT_EQ(count.stop(), 0);
#pragma once

#if defined(__SANITIZE_ADDRESS__)

#include <atomic>
#include <cstddef>

// The sanitizer's allocator interface (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAlloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace testsupport {

namespace allocation_count_detail {
inline std::atomic<long> allocations{0};
// Only the counting thread's allocations count: the audio mixer and the GL rasteriser allocate on
// their own threads at times no test decides, and the count then drifted by one now and then.
inline thread_local bool counting = false;
inline void onAlloc(const volatile void*, size_t) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void onFree(const volatile void*) {}
}  // namespace allocation_count_detail

// The sanitizer keeps a handful of hook pairs and never drops one: the hooks are installed by the
// first call, once for the program, and count only while an `AllocationCount` runs.
inline bool allocationHooksInstalled() {
    namespace d = allocation_count_detail;
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(d::onAlloc, d::onFree) == 1;
    return installed;
}

// The allocations its thread made from its construction to `stop`; one runs at a time.
class AllocationCount {
public:
    AllocationCount() {
        allocation_count_detail::allocations = 0;
        allocation_count_detail::counting = true;
    }
    ~AllocationCount() { allocation_count_detail::counting = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    long stop() {
        allocation_count_detail::counting = false;
        return allocation_count_detail::allocations.load();
    }
};

}  // namespace testsupport

#endif
