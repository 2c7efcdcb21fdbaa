// The game played on and on, as fast as the steps run: from the title by mouse to map select and
// an open map, the computer against the key bot (KeyBot) on every stage, and at each stage's end
// on through its panel by mouse: Next after a win (Quit after the last map), Retry after a loss,
// Quit after every third stage, and from map select the next open map in turn. What a soak looks
// for is recorded on the way: each step's time, positions that stop being numbers, a computer
// walking a whole turn without getting anywhere, and at each stage's end the memory the process
// holds, by what would grow it.
//
//   GameHarness game;
//   game.start();
//   SoakReport report = Soak(game).run(60);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "game/KeyBot.h"
#include "runtime/Ref.h"
#include "source/play/AIPlayer.h"

namespace testsupport {

// The memory the process holds at one moment, split by what a leak would grow. The resident set
// as a whole also moves with what the allocator and the GL driver keep for later, which no leak
// explains: it is read, not judged.
struct MemoryReading {
    // Bytes in the heap blocks the program holds: a leaked object, buffer or picture stays here.
    // Under the address sanitizer, every block but those the GL driver pools for the frames it
    // rasterizes (see Soak.cpp); elsewhere the C++ blocks (the test programs' counting operator
    // new), as glibc's own count also holds the C libraries' blocks, that pool among them, which
    // moves by a megabyte between stage ends.
    int64_t heapLive = 0;
    // Bytes in every live heap block, the driver's too: read, not judged.
    int64_t heapAll = 0;
    // Free bytes the allocator keeps between and above the live blocks for later ones (glibc's
    // only; 0 under a sanitizer): freed large pictures leave holes here that fragmentation, not a
    // leak, keeps.
    int64_t heapKept = 0;
    // Address space of file mappings (libraries, fonts, assets): a file mapped again and never
    // unmapped grows it.
    int64_t filesMapped = 0;
    // Address space of anonymous mappings that are not the heap's (thread stacks, the GL driver's
    // code and buffers): a thread never joined or a mapping never unmapped grows it. Under the
    // address sanitizer, whose own mappings are anonymous too, 0.
    int64_t othersMapped = 0;
    // The whole resident set, and the part of it in file mappings.
    int64_t resident = 0;
    int64_t filesResident = 0;
};

// The verdict on the memory at a soak's stage ends: empty when what a leak would grow stays put,
// else a line for each figure that grew. The first stage's end comes before the game has left a
// stage; from the second on, each end holds the same (its own stage's pictures and the crater mask
// of the stage before), so a leak is what grows from there: the heap's live bytes by a slope over
// those ends (a line fitted by least squares, in bytes a stage), each kind of mapping by what it
// holds above the second end's. Judged once there are two ends from the second on.
struct MemoryVerdict {
    // What the heap may grow a stage, in bytes: the reading moves by a fifth of a megabyte between
    // stage ends at most, so a leak of a megabyte a stage fails from three stage ends on.
    static constexpr int64_t kHeapRoomPerStage = 500'000;
    // Less than what one leaked mapping of the game's would hold: a thread's stack (8 MB) or a
    // picture at the game's size (3.7 MB).
    static constexpr int64_t kMappedRoom = int64_t(2) << 20;
    // Stage ends, counted from the first, that a verdict needs.
    static constexpr size_t kStageEndsJudged = 3;

    // The heap's growth a stage over the ends from the second on, in bytes (0 with fewer than two).
    [[nodiscard]] static double heapGrowthPerStage(const std::vector<MemoryReading>& atStageEnds);
    [[nodiscard]] static std::string judge(const std::vector<MemoryReading>& atStageEnds);
};

struct SoakReport {
    double gameSeconds = 0;
    int stages = 0;  // stages that ended in a panel
    int wins = 0;
    int losses = 0;
    int playerTurns = 0;
    // Each step (one frame of the native loop: input, update, draw) in ms of the stepping thread's
    // processor time (the rasteriser's threads not included; a busy machine still lengthens it),
    // and in ms of wall time.
    std::vector<double> stepMs;
    std::vector<double> stepWallMs;
    // The memory the process held when each stage's panel opened.
    std::vector<MemoryReading> memoryAtStageEnds;
    // The first position that was not a finite number, with what it belonged to; empty when none.
    std::string nonFinite;
    // What went wrong with the menus (a screen that did not come, a button not found); empty when
    // nothing did.
    std::string stuck;
    // The first walk of a computer that took all its time and got it nowhere, where it was; empty
    // when none did.
    std::string stuckWalk;

    // The given percentile (0 to 100) of `stepMs`, or of `values`.
    [[nodiscard]] double stepPercentile(double percent) const { return percentile(stepMs, percent); }
    [[nodiscard]] static double percentile(std::vector<double> values, double percent);
};

class Soak {
public:
    explicit Soak(GameHarness& game);

    // Plays until `seconds` of game time have passed or something gets stuck.
    SoakReport run(double seconds);

    // What the process holds now.
    static MemoryReading readMemory();

private:
    // One step, timed and checked.
    void step();
    // A press and release of the left button over the middle of an object at (x, y) of that size
    // in screen pixels.
    void click(double x, double y, double width, double height);
    // The next open map on map select; false when there is none.
    bool chooseMap();
    // The panel's option for how the stage ended.
    bool leavePanel();
    void checkPositions();
    void checkWalk();

    GameHarness& game_;
    KeyBot bot_;
    SoakReport report_;
    int mapTurn_ = 0;
    // The computer walking now, and where its walk began.
    runtime::Ref<play::AIPlayer> walker_;
    double walkFrom_ = 0;
};

}  // namespace testsupport
