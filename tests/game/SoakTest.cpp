// The computer against the key bot, stage after stage through the panels by mouse, for a minute
// of game time (QUOBBLER_SOAK_SECONDS for longer; `make soak` plays ten minutes): nothing
// crashes, every position stays a number, the menus never get stuck, no computer walks a whole
// turn without getting anywhere, and from one stage's end to the next what a leak would grow stays
// put (MemoryVerdict): the heap's live bytes and the mappings of files and of anything else outside
// the heap. Leaks show in the sanitizer's report at the program's end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHarness.h"
#include "game/Soak.h"

namespace soak_test {

using testsupport::GameHarness;
using testsupport::MemoryReading;
using testsupport::MemoryVerdict;
using testsupport::Soak;
using testsupport::SoakReport;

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
        std::printf(
            "  after stage %zu: heap %.2f MB live (%.1f MB in all), %.1f MB kept free; mapped %.1f MB of files, "
            "%.1f MB other; resident %.1f MB (%.1f MB of files)\n",
            i + 1, mb(m.heapLive), mb(m.heapAll), mb(m.heapKept), mb(m.filesMapped), mb(m.othersMapped), mb(m.resident),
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
        // Ten minutes take the stages past the third's end, from which the memory is judged.
        EXPECT_GE(report.stages, seconds >= 600 ? static_cast<int>(MemoryVerdict::kStageEndsJudged) : 2)
            << "stages ended";
    }
    // The resident set and the allocator's free bytes are not judged: freed pictures leave holes in
    // the heap that it keeps for later blocks, and the GL driver keeps buffers of its own.
    EXPECT_EQ(MemoryVerdict::judge(memory), "");
}

// The verdict on what the soak read at its stage ends, given figures: the heap of real soaks of
// both trees (their reading's own jitter included) passes at every number of stage ends, and the
// same with a megabyte a stage kept reachable fails at every number the verdict judges; a mapping
// kept from one stage on fails in its own figure.
TEST(SoakVerdict, AMegabyteAStageFailsAtEveryRunItJudges) {
    constexpr int64_t kMegabyte = 1'000'000;
    const auto megabytes = [](double mb) { return static_cast<int64_t>(mb * 1e6); };
    // The live heap at each stage end (MB), as the soak printed it.
    const std::vector<std::pair<const char*, std::vector<double>>> soaks = {
        {"the sanitizer tree, ten minutes", {96.8, 98.7, 98.7, 98.7, 98.7}},
        {"the optimised tree, twenty minutes", {52.587, 54.376, 54.376, 54.387, 54.382, 54.390, 54.561, 54.405}},
    };
    for (const auto& [tree, heap] : soaks) {
        for (size_t ends = 1; ends <= heap.size(); ++ends) {
            SCOPED_TRACE(std::string(tree) + ", " + std::to_string(ends) + " stage ends");
            std::vector<MemoryReading> kept(ends), leaking(ends);
            for (size_t i = 0; i < ends; ++i) {
                kept[i].heapLive = megabytes(heap[i]);
                kept[i].filesMapped = megabytes(262.0);
                kept[i].othersMapped = megabytes(286.7);
                leaking[i] = kept[i];
                leaking[i].heapLive += static_cast<int64_t>(i + 1) * kMegabyte;
            }
            EXPECT_EQ(MemoryVerdict::judge(kept), "");
            const std::string verdict = MemoryVerdict::judge(leaking);
            if (ends < MemoryVerdict::kStageEndsJudged) {
                EXPECT_EQ(verdict, "");
            } else {
                EXPECT_NE(verdict.find("the heap's live bytes grow by"), std::string::npos) << verdict;
                EXPECT_NEAR(MemoryVerdict::heapGrowthPerStage(leaking) - MemoryVerdict::heapGrowthPerStage(kept),
                            static_cast<double>(kMegabyte), 1);
            }
        }
    }
    struct Case {
        const char* name;
        int64_t MemoryReading::*figure;
        int64_t kept;  // from the third stage end on
        const char* said;
    };
    const Case cases[] = {
        {"a file mapped again", &MemoryReading::filesMapped, megabytes(3.7), "files mapped: 3.70 MB more"},
        {"a thread's stack never unmapped", &MemoryReading::othersMapped, megabytes(8.4),
         "other mappings: 8.40 MB more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MemoryReading> ends(MemoryVerdict::kStageEndsJudged);
        for (size_t i = 2; i < ends.size(); ++i) ends[i].*c.figure += c.kept;
        EXPECT_NE(MemoryVerdict::judge(ends).find(c.said), std::string::npos) << MemoryVerdict::judge(ends);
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
    auto block = std::make_unique<char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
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
    // The heap may serve the block from pages it already holds (the holes freed pictures left), so
    // only the pages mapped here are sure to join the resident set.
    EXPECT_GE(after.resident - before.resident, static_cast<int64_t>(kPages) - kRoom);

    munmap(pages, kPages);
    munmap(mappedFile, fileSize);
    close(file);
}

}  // namespace soak_test
