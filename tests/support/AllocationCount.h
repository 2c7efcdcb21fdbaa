// Counts heap allocations, so that a test can show that a warm operation allocates nothing. Under a
// sanitizer the count comes from its allocation hooks and so takes in every block, the C libraries'
// (cairo, libpng) too; elsewhere from the counting operator new of AllocationCount.cpp, which the
// test programs link when no sanitizer replaces the allocator, and so takes in the C++ ones only.
//
//   ASSERT_TRUE(testsupport::allocationCountWorks());
//   testsupport::AllocationCount count;
//   carve(crater);
//   EXPECT_EQ(count.stop(), 0);
//
// The counting operator new and delete also keep the bytes of the C++ blocks live in the program,
// every thread's (`liveCppBytes`).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOBBLER_ALLOCATION_HOOKS 1
// The sanitizer's allocator interface (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAlloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace testsupport {

namespace allocation_count_detail {
inline std::atomic<long> allocations{0};
// Only the counting thread's allocations count: the audio mixer and the GL rasteriser allocate on
// their own threads at times no test decides, and the count then drifted by one now and then.
inline thread_local bool counting = false;
inline void counted() {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
}
// Set by the counting operator new when the program links it.
inline bool counterLinked = false;
inline std::atomic<int64_t> liveCppBytes{0};
#ifdef QUOBBLER_ALLOCATION_HOOKS
inline void onAlloc(const volatile void*, size_t) { counted(); }
inline void onFree(const volatile void*) {}
#endif
}  // namespace allocation_count_detail

// Whether allocations are counted in this program. The sanitizer keeps a handful of hook pairs
// and never drops one: they are installed by the first call, once for the program.
inline bool allocationCountWorks() {
#ifdef QUOBBLER_ALLOCATION_HOOKS
    namespace d = allocation_count_detail;
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(d::onAlloc, d::onFree) == 1;
    return installed;
#else
    return allocation_count_detail::counterLinked;
#endif
}

// The bytes of the C++ blocks live now, usable sizes as the allocator gives them; none where the
// counting operator new is not linked.
inline std::optional<int64_t> liveCppBytes() {
    if (!allocation_count_detail::counterLinked) return std::nullopt;
    return allocation_count_detail::liveCppBytes.load(std::memory_order_relaxed);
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
