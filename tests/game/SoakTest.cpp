// The computer against the key bot, stage after stage through the panels by mouse, for a minute
// of game time (QUOBBLER_SOAK_SECONDS for longer; `make soak` plays ten minutes): nothing
// crashes, every position stays a number, the menus never get stuck, no computer walks a whole
// turn without getting anywhere, and the memory the process holds at each stage's end stays
// within 2 % of what it held at the first one. Leaks show in the sanitizer's report at the
// program's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameHarness.h"
#include "game/Soak.h"

namespace soak_test {

using testsupport::GameHarness;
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

    const auto rss = report.rssAtStageEnds;
    std::printf("soak: %.0f s of game time, %d stages (%d won, %d lost), %d player turns, p50 %.2f ms, p99 %.2f ms of "
                "processor time per step (p99 %.2f ms of wall time)\n",
                report.gameSeconds, report.stages, report.wins, report.losses, report.playerTurns,
                report.stepPercentile(50), report.stepPercentile(99), SoakReport::percentile(report.stepWallMs, 99));
    for (size_t i = 0; i < rss.size(); ++i) std::printf("  rss after stage %zu: %.1f MB\n", i + 1, static_cast<double>(rss[i]) / 1e6);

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
    for (size_t i = 1; i < rss.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        EXPECT_LE(static_cast<double>(rss[i]), 1.02 * static_cast<double>(rss[0]));
    }
}

}  // namespace soak_test
