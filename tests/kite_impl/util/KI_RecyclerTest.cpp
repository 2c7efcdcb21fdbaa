#include "kite_impl/util/KI_Recycler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kite_impl::util::KI_Recycler;

namespace {

// Sizes of classes near the top that no record of the engine falls in: the plain class of
// 1,008-byte blocks and the 64-aligned class of 4,032-byte blocks.
constexpr std::size_t kPlainSize = 1000, kPlainClass = 62;
constexpr std::size_t kWideSize = 4000, kWideClass = 64 + 62;

struct Taker {
    std::size_t size;
    bool wide;
    [[nodiscard]] void* take() const { return wide ? KI_Recycler::take64(size) : KI_Recycler::take(size); }
    void give(void* block) const { wide ? KI_Recycler::give64(block, size) : KI_Recycler::give(block, size); }
};

}  // namespace

// A census tells the blocks some work keeps; a reserve scaled from it grows each class it names once,
// so that that many more blocks come without touching the heap, and leaves a class that has them.
TEST(KI_Recycler, AReserveFromACensusLetsThatMuchMoreBeTakenWithoutGrowing) {
    struct Case {
        const char* what;
        Taker taker;
        std::size_t index;
    };
    const Case cases[] = {{"plain", {kPlainSize, false}, kPlainClass}, {"64-aligned", {kWideSize, true}, kWideClass}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const KI_Recycler::Census before = KI_Recycler::census();
        std::vector<void*> work;
        for (int i = 0; i < 3; ++i) work.push_back(k.taker.take());
        KI_Recycler::Census kept = KI_Recycler::census();
        for (std::size_t i = 0; i < kept.size(); ++i) kept[i] -= before[i];
        EXPECT_EQ(kept[k.index], 3);

        KI_Recycler::reserve(kept, 100);
        const uint64_t fresh = KI_Recycler::freshBlocks();
        std::vector<void*> more;
        for (int i = 0; i < 300; ++i) {
            void* block = k.taker.take();
            std::memset(block, i, k.taker.size);
            if (k.taker.wide) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
            }
            more.push_back(block);
        }
        EXPECT_EQ(KI_Recycler::freshBlocks(), fresh) << "the 300 blocks were there";
        EXPECT_EQ(KI_Recycler::census()[k.index] - before[k.index], 303);

        for (void* block : more) k.taker.give(block);
        KI_Recycler::reserve(kept, 100);
        EXPECT_EQ(KI_Recycler::freshBlocks(), fresh) << "a class that has the blocks free is left as it is";
        // Past the reserve the class grows as before, by as many blocks as it has.
        for (int i = 0; i < 300; ++i) more[static_cast<std::size_t>(i)] = k.taker.take();
        void* beyond = k.taker.take();
        EXPECT_EQ(KI_Recycler::freshBlocks(), fresh + 1);
        k.taker.give(beyond);
        for (void* block : more) k.taker.give(block);
        for (void* block : work) k.taker.give(block);
        EXPECT_EQ(KI_Recycler::census()[k.index], before[k.index]);
    }
}
