#include "kite_impl/util/KI_Recycler.h"

#include <array>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KITE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KITE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KITE_POISON(p, n) ((void)(p), (void)(n))
#define KITE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kite_impl::util {

namespace {

// Size classes of 16 bytes up to 1 KiB; the 64-aligned ones in steps of 64 up to 4 KiB. Larger
// blocks are rare and go to the heap directly. The free blocks are listed outside themselves, so
// a block in a list can be poisoned whole: a stale pointer into it is caught under the address
// sanitizer like a use after free.
constexpr std::size_t kStep = 16, kClasses = 64;
constexpr std::size_t kStep64 = 64, kClasses64 = 64;

struct Lists {
    std::array<std::vector<void*>, kClasses> plain;
    std::array<std::vector<void*>, kClasses64> wide;
    uint64_t fresh = 0;
};

// Never destroyed: objects that outlive static destruction still give their memory back here.
Lists& lists() {
    static Lists* l = new Lists();
    return *l;
}

std::size_t classOf(std::size_t size, std::size_t step) { return size == 0 ? 0 : (size - 1) / step; }

}  // namespace

void* KI_Recycler::take(std::size_t size) {
    const std::size_t c = classOf(size, kStep);
    if (c >= kClasses) return ::operator new(size);
    Lists& l = lists();
    auto& free = l.plain[c];
    const std::size_t bytes = (c + 1) * kStep;
    if (free.empty()) {
        ++l.fresh;
        return ::operator new(bytes);
    }
    void* p = free.back();
    free.pop_back();
    KITE_UNPOISON(p, bytes);
    return p;
}

void KI_Recycler::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size, kStep);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto& free = lists().plain[c];
    try {
        free.push_back(block);
    } catch (...) {
        ::operator delete(block);
        return;
    }
    KITE_POISON(block, (c + 1) * kStep);
}

void* KI_Recycler::take64(std::size_t size) {
    const std::size_t c = classOf(size, kStep64);
    if (c >= kClasses64) return ::operator new(size, std::align_val_t{64});
    Lists& l = lists();
    auto& free = l.wide[c];
    const std::size_t bytes = (c + 1) * kStep64;
    if (free.empty()) {
        ++l.fresh;
        return ::operator new(bytes, std::align_val_t{64});
    }
    void* p = free.back();
    free.pop_back();
    KITE_UNPOISON(p, bytes);
    return p;
}

void KI_Recycler::give64(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size, kStep64);
    if (c >= kClasses64) {
        ::operator delete(block, std::align_val_t{64});
        return;
    }
    auto& free = lists().wide[c];
    try {
        free.push_back(block);
    } catch (...) {
        ::operator delete(block, std::align_val_t{64});
        return;
    }
    KITE_POISON(block, (c + 1) * kStep64);
}

uint64_t KI_Recycler::freshBlocks() noexcept { return lists().fresh; }

}  // namespace kite_impl::util
