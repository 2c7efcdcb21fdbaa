// A stage replayed: the same seed and the same keys, played in two separate processes, give the
// same picture every 30 frames; another seed does not; and the pictures are the ones recorded
// below, so that any change to what a frame shows is seen. Each play runs in a child process of this
// program (the same test binary, asked for one test), so nothing of one play can leak into the
// other: not the pools, not the addresses, not the generator.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "finch/input/keyboard/FinKey.h"
#include "game/PlayStageFixture.h"
#include "source/play/PlayState.h"

extern char** environ;

namespace replay_test {

using finch::input::keyboard::FinKey;
using testsupport::GameHarness;
using testsupport::PlayStageFixture;

// "<seed>:<file>" in a child: play with that seed and write the hashes into the file.
constexpr const char* kChildVariable = "QUOBBLER_REPLAY_CHILD";
// The player's turn and shot, the turn's hand-over and the computer's walk.
constexpr int kFrames = 420;
constexpr int kEvery = 30;

struct Press {
    int frame;
    int32_t key;
    bool down;
};
// Walk right half a second, aim up for half a second, charge for 50 frames and let go.
const Press kScript[] = {{10, FinKey::D, true},  {40, FinKey::D, false}, {45, FinKey::W, true},
                         {75, FinKey::W, false}, {80, FinKey::X, true},  {130, FinKey::X, false}};

// The pictures of seed 11 under kScript, one hash every kEvery frames. A change that alters what
// the stage shows or how it plays (a map's pictures, the actors' walk, the computer's ground ray
// or aim, the physics) changes them on purpose: then run, in the build folder,
//   ctest -R Replay.SeedElevenShowsTheRecordedPictures --output-on-failure
// and paste the hashes its failure prints in place of these.
constexpr int32_t kRecordedSeed = 11;
const std::vector<uint64_t> kRecorded = {
    656415263911127274ull,
    5947123568873822474ull,
    14934457535398095108ull,
    3819089599427042982ull,
    14799775625941914924ull,
    8679903766852916843ull,
    15124810665438254768ull,
    17632392684230684410ull,
    2777599632682872973ull,
    4988798904203865371ull,
    7065711425226438009ull,
    10638884844588162392ull,
    11534630023784976957ull,
    6825654912536687281ull,
};

uint64_t pictureHash(const GameHarness& game) {
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < GameHarness::kHeight; ++y) {
        for (int32_t x = 0; x < GameHarness::kWidth; ++x) {
            hash = (hash ^ game.pixel(x, y)) * 1099511628211ull;
        }
    }
    return hash;
}

// Plays the script in a child process and answers its hashes; empty when the child failed.
std::vector<uint64_t> replayInChild(int32_t seed) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quobbler_replay_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
    std::filesystem::remove(file);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildVariable) + "=" + std::to_string(seed) + ":" + file.string());
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Replay.PlayInChild";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    int status = -1;
    std::vector<uint64_t> hashes;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return hashes;
    }
    std::ifstream in(file);
    for (uint64_t hash = 0; in >> hash;) hashes.push_back(hash);
    in.close();
    std::filesystem::remove(file);
    return hashes;
}

TEST(Replay, PlayInChild) {
    const char* request = std::getenv(kChildVariable);
    if (!request) GTEST_SKIP() << "runs only as the child of the replay test";
    const std::string text(request);
    const auto colon = text.find(':');
    ASSERT_NE(colon, std::string::npos);
    const int32_t seed = std::stoi(text.substr(0, colon));
    const std::string file = text.substr(colon + 1);

    PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.readBack(false);
    ASSERT_NE(stage.start("a", seed), nullptr);
    std::vector<uint64_t> hashes;
    for (int frame = 1; frame <= kFrames; ++frame) {
        for (const Press& press : kScript) {
            if (press.frame != frame) continue;
            if (press.down) {
                stage.game.keyDown(press.key);
            } else {
                stage.game.keyUp(press.key);
            }
        }
        const bool sample = frame % kEvery == 0;
        stage.game.readBack(sample);
        stage.game.frames(1);
        if (sample) hashes.push_back(pictureHash(stage.game));
    }
    ASSERT_NE(PlayStageFixture::stage(), nullptr) << "the stage is still being played";
    std::ofstream out(file);
    for (uint64_t hash : hashes) out << hash << "\n";
}

TEST(Replay, TheSameSeedAndKeysGiveTheSamePicturesInAnotherProcess) {
    if (std::getenv(kChildVariable)) GTEST_SKIP();
    const std::vector<uint64_t> first = replayInChild(kRecordedSeed);
    const std::vector<uint64_t> second = replayInChild(kRecordedSeed);
    const std::vector<uint64_t> other = replayInChild(12);
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames / kEvery)) << "the first play failed";
    ASSERT_EQ(other.size(), first.size()) << "the play with another seed failed";
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(Replay, SeedElevenShowsTheRecordedPictures) {
    if (std::getenv(kChildVariable)) GTEST_SKIP();
    const std::vector<uint64_t> played = replayInChild(kRecordedSeed);
    ASSERT_EQ(played.size(), static_cast<size_t>(kFrames / kEvery)) << "the play failed";
    std::string table;
    for (uint64_t hash : played) table += "    " + std::to_string(hash) + "ull,\n";
    EXPECT_EQ(played, kRecorded) << "the pictures changed; if on purpose, record these:\n" << table;
}

}  // namespace replay_test
