// The computer against the key bot, stage after stage through the panels by mouse, for a minute
// of game time (QUOBBLER_SOAK_SECONDS for longer; `make soak` plays ten minutes): nothing
// crashes, every position stays a number, the menus never get stuck, no computer walks a whole
// turn without getting anywhere, and at each stage's end what a leak would grow stays near what it
// was at the first one: the heap's live bytes and the mappings of files and of anything else
// outside the heap. Leaks show in the sanitizer's report at the program's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
        EXPECT_GE(report.stages, 2) << "stages ended";
    }
    // The resident set and the allocator's free bytes are not judged: freed pictures leave holes in
    // the heap that it keeps for later blocks, and the GL driver keeps buffers of its own.
    for (size_t i = 1; i < memory.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const MemoryReading& first = memory[0];
        const MemoryReading& now = memory[i];
        // Whatever the game leaks, objects, buffers or pictures, stays in live blocks.
        EXPECT_LE(static_cast<double>(now.heapLive), 1.02 * static_cast<double>(first.heapLive)) << "heap's live bytes";
        // Every library and file is mapped by the first stage's end; a file mapped again at each
        // stage would grow this by its size.
        EXPECT_LE(now.filesMapped, first.filesMapped + kMappedSlack) << "files mapped";
        // A thread never joined keeps its stack, a mapping never unmapped its pages.
        EXPECT_LE(now.othersMapped, first.othersMapped + kMappedSlack) << "other mappings";
    }
}

}  // namespace soak_test
