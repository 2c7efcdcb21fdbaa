#include "kite_impl/util/KI_Recycler.h"

#include <algorithm>
#include <array>
#include <cmath>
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
// The first growth of a class: a few pages' worth, so that a class of small records does not
// grow block by block while it is young.
constexpr std::size_t kFirstGrowthBytes = 16 * 1024;
static_assert(kClasses + kClasses64 == std::tuple_size_v<KI_Recycler::Census>);

struct SizeClass {
    std::vector<void*> free;
    // Blocks of this class in existence, given out or free; the free list never holds more, so
    // its capacity is kept at this and giving a block back never allocates.
    std::size_t blocks = 0;
};

struct Lists {
    std::array<SizeClass, kClasses> plain;
    std::array<SizeClass, kClasses64> wide;
    // Every growth's memory. Its blocks are never given back to the heap one by one.
    std::vector<void*> slabs;
    uint64_t fresh = 0;
};

// Never destroyed: objects that outlive static destruction still give their memory back here.
Lists& lists() {
    static Lists* l = new Lists();
    return *l;
}

std::size_t classOf(std::size_t size, std::size_t step) { return size == 0 ? 0 : (size - 1) / step; }

// Adds `count` blocks of `bytes` to the class, in one allocation, all of them free.
void growBy(SizeClass& sc, std::size_t bytes, std::size_t align, std::size_t count) {
    Lists& l = lists();
    sc.free.reserve(sc.blocks + count);
    l.slabs.reserve(l.slabs.size() + 1);
    auto* slab =
        static_cast<char*>(align > alignof(std::max_align_t) ? ::operator new (count* bytes, std::align_val_t{align})
                                                             : ::operator new(count* bytes));
    ++l.fresh;
    l.slabs.push_back(slab);
    sc.blocks += count;
    // Taken from the back, so the first block goes out first.
    for (std::size_t i = count; i-- > 0;) sc.free.push_back(slab + i * bytes);
    KITE_POISON(slab, count * bytes);
}

// Adds as many blocks as the class has (at least a first growth's worth).
void grow(SizeClass& sc, std::size_t bytes, std::size_t align) {
    growBy(sc, bytes, align, std::max(sc.blocks, std::max<std::size_t>(kFirstGrowthBytes / bytes, 1)));
}

void reserveIn(SizeClass& sc, std::size_t bytes, std::size_t align, int64_t kept, double times) {
    if (kept <= 0 || !(times > 0)) return;
    const auto wanted = static_cast<std::size_t>(std::ceil(static_cast<double>(kept) * times));
    if (sc.free.size() < wanted) growBy(sc, bytes, align, wanted - sc.free.size());
}

void* takeFrom(SizeClass& sc, std::size_t bytes, std::size_t align) {
    if (sc.free.empty()) grow(sc, bytes, align);
    void* p = sc.free.back();
    sc.free.pop_back();
    KITE_UNPOISON(p, bytes);
    return p;
}

void giveTo(SizeClass& sc, void* block, std::size_t bytes) noexcept {
    sc.free.push_back(block);  // within the capacity kept at the class's block count
    KITE_POISON(block, bytes);
}

}  // namespace

void* KI_Recycler::take(std::size_t size) {
    const std::size_t c = classOf(size, kStep);
    if (c >= kClasses) return ::operator new(size);
    return takeFrom(lists().plain[c], (c + 1) * kStep, alignof(std::max_align_t));
}

void KI_Recycler::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size, kStep);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    giveTo(lists().plain[c], block, (c + 1) * kStep);
}

void* KI_Recycler::take64(std::size_t size) {
    const std::size_t c = classOf(size, kStep64);
    if (c >= kClasses64) return ::operator new(size, std::align_val_t{64});
    return takeFrom(lists().wide[c], (c + 1) * kStep64, 64);
}

void KI_Recycler::give64(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size, kStep64);
    if (c >= kClasses64) {
        ::operator delete(block, std::align_val_t{64});
        return;
    }
    giveTo(lists().wide[c], block, (c + 1) * kStep64);
}

uint64_t KI_Recycler::freshBlocks() noexcept { return lists().fresh; }

KI_Recycler::Census KI_Recycler::census() noexcept {
    const Lists& l = lists();
    Census out{};
    for (std::size_t c = 0; c < kClasses; ++c)
        out[c] = static_cast<int64_t>(l.plain[c].blocks - l.plain[c].free.size());
    for (std::size_t c = 0; c < kClasses64; ++c)
        out[kClasses + c] = static_cast<int64_t>(l.wide[c].blocks - l.wide[c].free.size());
    return out;
}

void KI_Recycler::reserve(const Census& kept, double times) {
    Lists& l = lists();
    for (std::size_t c = 0; c < kClasses; ++c)
        reserveIn(l.plain[c], (c + 1) * kStep, alignof(std::max_align_t), kept[c], times);
    for (std::size_t c = 0; c < kClasses64; ++c) reserveIn(l.wide[c], (c + 1) * kStep64, 64, kept[kClasses + c], times);
}

}  // namespace kite_impl::util
