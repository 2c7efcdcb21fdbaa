#include "native/system/StartHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Sanitizers bring allocators of their own; the settings below are glibc's.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUOBBLER_GLIBC_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace native::system {

#if QUOBBLER_GLIBC_HEAP
namespace {
namespace start_heap_detail {

// Enough for everything the program holds at its first frame (about 25 MB on the main heap),
// with room to spare.
constexpr size_t kReserve = size_t(32) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;
// Linux 5.14's MADV_POPULATE_WRITE, which older headers lack; older kernels refuse it harmlessly.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif
// The ceilings that glibc's own thresholds rise to as large blocks are freed. Starting there keeps
// the preloader's pictures and text bitmaps inside the reserve, and the reserve from being trimmed.
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 64 << 20;
constexpr int kDefaultTopPad = 128 << 10;

}  // namespace start_heap_detail
}  // namespace
#endif

bool reserveStartHeap() {
#if QUOBBLER_GLIBC_HEAP
    using namespace start_heap_detail;
    // A first touch of a 4 KB page costs about 11 µs in a virtual machine, and the first frame
    // touches some six thousand heap pages: about a quarter of the time to the first frame. One
    // fault per 2 MB page instead removes nearly all of that.
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 0 || mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 0 ||
        mallopt(M_TOP_PAD, int(kReserve)) == 0)
        return false;
    auto* const before = static_cast<char*>(sbrk(0));
    // Larger than anything left at the heap's top at this point, so that it makes the heap grow
    // by itself plus the whole reserve; freed, it goes back to the top, which is kept. (Volatile:
    // an allocation freed unused may otherwise be left out altogether.)
    void* volatile grow = std::malloc(kHugePage);
    auto* const after = static_cast<char*>(sbrk(0));
    std::free(grow);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    if (before == reinterpret_cast<char*>(-1) || after < before + kReserve) return false;
    const auto first = (reinterpret_cast<uintptr_t>(before) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const auto end = reinterpret_cast<uintptr_t>(after);
    // Where transparent huge pages are off, this fails and the reserve is backed by small pages.
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    // The stretch below the first 2 MB boundary is where static initialisation will allocate: its
    // small pages are filled in one call, which costs a tenth of faulting them one at a time.
    const auto head = reinterpret_cast<uintptr_t>(before) & ~uintptr_t(kPage - 1);
    if (head < first && first <= end) madvise(reinterpret_cast<void*>(head), first - head, kPopulateWrite);
    return true;
#else
    return false;
#endif
}

}  // namespace native::system
