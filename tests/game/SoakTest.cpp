// The computer against the key bot, stage after stage through the panels by mouse, for a minute
// of game time (QUOBBLER_SOAK_SECONDS for longer; `make soak` plays ten minutes): nothing
// crashes, every position stays a number, the menus never get stuck, no computer walks a whole
// turn without getting anywhere, and at each stage's end what a leak would grow stays near what it
// was at the first one: the heap's live bytes and the mappings of files and of anything else
// outside the heap. Leaks show in the sanitizer's report at the program's end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/GameHarness.h"
#include "game/Soak.h"

namespace soak_test {

using testsupport::GameHarness;
using testsupport::MemoryReading;
using testsupport::Soak;
using testsupport::SoakReport;

// Less than what one leaked mapping of the game's would hold: a thread's stack (8 MB) or a picture
// at the game's size (3.7 MB).
constexpr int64_t kMappedSlack = int64_t(2) << 20;

TEST(Soak, TheComputerAgainstTheKeyBotPlaysOnWithoutGrowing) {
    const char* asked = std::getenv("QUOBBLER_SOAK_SECONDS");
    const double seconds = asked ? std::atof(asked) : 60;
    GameHarness game;
    ASSERT_TRUE(game.start());
    // The soak times the game, not the test's read-back of each picture.
    game.readBack(false);
    const SoakReport report = Soak(game).run(seconds);

    const auto& memory = report.memoryAtStageEnds;
    std::printf("soak: %.0f s of game time, %d stages (%d won, %d lost), %d player turns, p50 %.2f ms, p99 %.2f ms of "
                "processor time per step (p99 %.2f ms of wall time)\n",
                report.gameSeconds, report.stages, report.wins, report.losses, report.playerTurns,
                report.stepPercentile(50), report.stepPercentile(99), SoakReport::percentile(report.stepWallMs, 99));
    const auto mb = [](int64_t bytes) { return static_cast<double>(bytes) / 1e6; };
    for (size_t i = 0; i < memory.size(); ++i) {
        const MemoryReading& m = memory[i];
        std::printf("  after stage %zu: heap %.1f MB live, %.1f MB kept free; mapped %.1f MB of files, %.1f MB other; "
                    "resident %.1f MB (%.1f MB of files)\n",
                    i + 1, mb(m.heapLive), mb(m.heapKept), mb(m.filesMapped), mb(m.othersMapped), mb(m.resident),
                    mb(m.filesResident));
    }

    EXPECT_TRUE(report.nonFinite.empty()) << report.nonFinite;
    EXPECT_TRUE(report.stuck.empty()) << report.stuck;
    EXPECT_TRUE(report.stuckWalk.empty()) << report.stuckWalk;
    EXPECT_GE(report.gameSeconds, seconds);
    EXPECT_GE(report.playerTurns, 2);
    // A stage of map a, the only one a fresh home opens, takes the two about a minute or more;
    // the long run must see stages end and begin again.
    if (seconds >= 300) {
        // Ten minutes take the stages past the second's end, which the memory is held to.
        EXPECT_GE(report.stages, seconds >= 600 ? 3 : 2) << "stages ended";
    }
    // The resident set and the allocator's free bytes are not judged: freed pictures leave holes in
    // the heap that it keeps for later blocks, and the GL driver keeps buffers of its own.
    // Each stage's end is held to the second's. At the first one the game has not yet left a stage:
    // the second holds, beside its own stage's pictures, one full-screen picture of the stage
    // before it (its crater mask, 3.7 MB), and so does every later one; a leak grows at each stage.
    for (size_t i = 2; i < memory.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const MemoryReading& settled = memory[1];
        const MemoryReading& now = memory[i];
        // Whatever the game leaks, objects, buffers or pictures, stays in live blocks.
        EXPECT_LE(static_cast<double>(now.heapLive), 1.02 * static_cast<double>(settled.heapLive)) << "heap's live bytes";
        // Every library and file is mapped by then; a file mapped again at each stage would grow
        // this by its size.
        EXPECT_LE(now.filesMapped, settled.filesMapped + kMappedSlack) << "files mapped";
        // A thread never joined keeps its stack, a mapping never unmapped its pages.
        EXPECT_LE(now.othersMapped, settled.othersMapped + kMappedSlack) << "other mappings";
    }
}

// A leak of each kind shows in its own figure, and only there: a block the program holds, a file
// mapped and anonymous pages mapped outside the heap. (Other threads may allocate meanwhile: a
// megabyte of room.)
TEST(SoakMemory, EachKindOfLeakShowsInItsOwnFigure) {
    constexpr int64_t kRoom = int64_t(1) << 20;
    constexpr size_t kBlock = size_t(8) << 20;
    constexpr size_t kPage = 4096;
    constexpr size_t kPages = size_t(6) << 20;
    const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const auto fileSize = static_cast<size_t>(lseek(file, 0, SEEK_END));
    const int64_t fileMapped = static_cast<int64_t>((fileSize + kPage - 1) / kPage * kPage);

    const MemoryReading before = Soak::readMemory();
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    void* mappedFile = mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE, file, 0);
    ASSERT_NE(mappedFile, MAP_FAILED);
    // One page more, dropped again where the pages would begin on the boundary glibc aligns its
    // arenas' mappings to, and so be taken for one.
    auto* pages = static_cast<char*>(mmap(nullptr, kPages + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    char* extra = pages + kPages;
    if (reinterpret_cast<uintptr_t>(pages) % (uintptr_t(64) << 20) == 0) {
        extra = pages;
        pages += kPage;
    }
    munmap(extra, kPage);
    std::memset(pages, 1, kPages);
    const MemoryReading after = Soak::readMemory();

    EXPECT_NEAR(static_cast<double>(after.heapLive - before.heapLive), static_cast<double>(kBlock), kRoom);
    EXPECT_EQ(after.filesMapped - before.filesMapped, fileMapped);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own mappings are anonymous too: the figure is not read.
    EXPECT_EQ(after.othersMapped, 0);
#else
    EXPECT_NEAR(static_cast<double>(after.othersMapped - before.othersMapped), static_cast<double>(kPages), kRoom);
#endif
    EXPECT_GE(after.resident - before.resident, static_cast<int64_t>(kBlock + kPages) - kRoom);

    munmap(pages, kPages);
    munmap(mappedFile, fileSize);
    close(file);
    std::free(block);
}

}  // namespace soak_test
