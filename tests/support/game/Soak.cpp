#include "game/Soak.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <string_view>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUOBBLER_SOAK_GLIBC_HEAP 1
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <link.h>

#include <atomic>
#include <cstring>

// The sanitizer runtime's own count, its allocation hooks and the allocation stack it keeps for
// each block (declared here: its headers are not on the include path).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
size_t __asan_get_alloc_stack(void* addr, void** trace, size_t size, int* thread_id);
}
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "AllocationCount.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinPoint.h"
#include "finch/text/FinText.h"
#include "finch/ui/FinButton.h"
#include "finch/ui/FinButtonState.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuButton.h"
#include "source/menu/MenuState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/AIPlayer.h"
#include "source/play/Actor.h"
#include "source/play/PlayState.h"

namespace testsupport {

namespace {

// A screen that does not come within this many steps of the click that asked for it is stuck.
constexpr int kSwitchSteps = 120;
// Map buttons are this wide; the Back button is a menu button.
constexpr double kMapButtonWidth = 250;

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

#if defined(__SANITIZE_ADDRESS__)
// The software GL driver keeps a pool of blocks for the frames it rasterizes, which grows and
// shrinks with the frames it drew lately (tens of MB between two stage ends, whole-pipeline
// finish or not); what the program itself holds is the heap without the driver's blocks. Blocks
// are told apart by the code that asked for them, which the sanitizer records for every block.
namespace driver_heap {

constexpr size_t kMaxRanges = 16;
struct Range {
    uintptr_t begin;
    uintptr_t end;
};
Range ranges[kMaxRanges];
std::atomic<size_t> rangeCount{0};
std::atomic<int64_t> held{0};

bool isDriverLibrary(const char* path) {
    return path && (std::strstr(path, "/dri/") || std::strstr(path, "libgallium") || std::strstr(path, "libLLVM"));
}

bool fromDriver(const volatile void* block) {
    void* trace[2] = {};
    int thread = 0;
    // Frame 0 is the sanitizer's own entry; frame 1 is the code that called it.
    if (__asan_get_alloc_stack(const_cast<void*>(block), trace, 2, &thread) < 2) return false;
    const auto caller = reinterpret_cast<uintptr_t>(trace[1]);
    const size_t count = rangeCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i) {
        if (caller >= ranges[i].begin && caller < ranges[i].end) return true;
    }
    return false;
}

void onMalloc(const volatile void* block, size_t size) {
    if (fromDriver(block)) held.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
}
void onFree(const volatile void* block) {
    if (fromDriver(block)) held.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

int addRanges(dl_phdr_info* info, size_t, void*) {
    if (!isDriverLibrary(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const size_t count = rangeCount.load(std::memory_order_relaxed);
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || count == kMaxRanges) continue;
        ranges[count] = {info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
        rangeCount.store(count + 1, std::memory_order_release);
    }
    return 0;
}

// Once the game's window (and with it the driver) is up. The driver's blocks made before then
// count as the program's: a constant, which no comparison between stage ends sees.
void watch() {
    static const bool installed = [] {
        dl_iterate_phdr(addRanges, nullptr);
        return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    }();
    (void)installed;
}

}  // namespace driver_heap
#endif

// The process's mappings, from the kernel's list of them.
namespace mappings {

// glibc gives each further heap arena mappings aligned to and at most this large, the part in use
// readable and writable and the rest reserved without access.
constexpr uintptr_t kArenaHeapSize = uintptr_t(64) << 20;

struct Totals {
    int64_t filesMapped = 0;
    int64_t filesResident = 0;
    // Anonymous mappings other than the heap and its arenas.
    int64_t anonymousMapped = 0;
    int64_t resident = 0;
};

Totals read() {
    Totals totals;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    enum class Kind { file, heap, anonymous } kind = Kind::anonymous;
    uintptr_t arenaEnd = 0;
    while (std::getline(smaps, line)) {
        uintptr_t begin = 0;
        uintptr_t end = 0;
        int rangeEnd = 0;
        // A mapping's own line: its range, permissions, offset, device, inode and path, if any
        // (an anonymous mapping's line ends at its inode).
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR "%n", &begin, &end, &rangeEnd) == 2 && rangeEnd > 0 &&
            line[static_cast<size_t>(rangeEnd)] == ' ') {
            std::string_view path = std::string_view(line).substr(static_cast<size_t>(rangeEnd));
            for (int field = 0; field < 4; ++field) {
                path.remove_prefix(std::min(path.find_first_not_of(' '), path.size()));
                path.remove_prefix(std::min(path.find(' '), path.size()));
            }
            path.remove_prefix(std::min(path.find_first_not_of(' '), path.size()));
            const auto size = static_cast<int64_t>(end - begin);
            if (!path.empty() && path.front() == '/') {
                kind = Kind::file;
                totals.filesMapped += size;
            } else if (path == "[heap]") {
                kind = Kind::heap;
            } else {
#if QUOBBLER_SOAK_GLIBC_HEAP
                if (path.empty() && begin % kArenaHeapSize == 0 && size <= static_cast<int64_t>(kArenaHeapSize)) {
                    arenaEnd = begin + kArenaHeapSize;
                }
#endif
                kind = path.empty() && end <= arenaEnd ? Kind::heap : Kind::anonymous;
                if (kind == Kind::anonymous) totals.anonymousMapped += size;
            }
        } else if (line.rfind("Rss:", 0) == 0) {
            const int64_t bytes = std::atoll(line.c_str() + 4) * 1024;
            totals.resident += bytes;
            if (kind == Kind::file) totals.filesResident += bytes;
        }
    }
    return totals;
}

}  // namespace mappings

}  // namespace

double MemoryVerdict::heapGrowthPerStage(const std::vector<MemoryReading>& atStageEnds) {
    if (atStageEnds.size() < kStageEndsJudged) return 0;
    // The slope of the least-squares line through (stage, live bytes), stages counted from the
    // second end; differences from the means keep the sums small.
    const size_t count = atStageEnds.size() - 1;
    double meanStage = 0, meanBytes = 0;
    for (size_t i = 1; i < atStageEnds.size(); ++i) {
        meanStage += static_cast<double>(i);
        meanBytes += static_cast<double>(atStageEnds[i].heapLive);
    }
    meanStage /= static_cast<double>(count);
    meanBytes /= static_cast<double>(count);
    double covariance = 0, variance = 0;
    for (size_t i = 1; i < atStageEnds.size(); ++i) {
        const double stage = static_cast<double>(i) - meanStage;
        covariance += stage * (static_cast<double>(atStageEnds[i].heapLive) - meanBytes);
        variance += stage * stage;
    }
    return covariance / variance;
}

std::string MemoryVerdict::judge(const std::vector<MemoryReading>& atStageEnds) {
    if (atStageEnds.size() < kStageEndsJudged) return {};
    std::string verdict;
    const auto mb = [](double bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f MB", bytes / 1e6);
        return std::string(text);
    };
    // Whatever the game leaks, objects, buffers or pictures, stays in live blocks.
    const double growth = heapGrowthPerStage(atStageEnds);
    if (growth > static_cast<double>(kHeapRoomPerStage)) {
        verdict += "the heap's live bytes grow by " + mb(growth) + " a stage over stage ends 2 to " +
                   std::to_string(atStageEnds.size()) + ", past the room of " + mb(kHeapRoomPerStage) + " a stage\n";
    }
    const MemoryReading& settled = atStageEnds[1];
    for (size_t i = 2; i < atStageEnds.size(); ++i) {
        const MemoryReading& now = atStageEnds[i];
        const std::string where = " at stage end " + std::to_string(i + 1) + " than at the second, past the room of " +
                                  mb(kMappedRoom) + "\n";
        // Every library and file is mapped by then; a file mapped again at each stage would grow
        // this by its size.
        if (now.filesMapped > settled.filesMapped + kMappedRoom) {
            verdict +=
                "files mapped: " + mb(static_cast<double>(now.filesMapped - settled.filesMapped)) + " more" + where;
        }
        // A thread never joined keeps its stack, a mapping never unmapped its pages.
        if (now.othersMapped > settled.othersMapped + kMappedRoom) {
            verdict +=
                "other mappings: " + mb(static_cast<double>(now.othersMapped - settled.othersMapped)) + " more" + where;
        }
    }
    return verdict;
}

double SoakReport::percentile(std::vector<double> sorted, double percent) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size()))) ;
    return sorted[std::clamp<size_t>(at, 1, sorted.size()) - 1];
}

Soak::Soak(GameHarness& game) : game_(game), bot_(game) {
#if defined(__SANITIZE_ADDRESS__)
    driver_heap::watch();
#endif
}

MemoryReading Soak::readMemory() {
    MemoryReading reading;
#if defined(__SANITIZE_ADDRESS__)
    reading.heapAll = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    reading.heapLive = reading.heapAll - driver_heap::held.load(std::memory_order_relaxed);
#elif QUOBBLER_SOAK_GLIBC_HEAP
    const struct mallinfo2 heap = mallinfo2();
    // Blocks above the mapping threshold are mappings of their own, counted apart.
    reading.heapAll = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
    reading.heapLive = liveCppBytes().value_or(reading.heapAll);
    reading.heapKept = static_cast<int64_t>(heap.fordblks);
#endif
    const mappings::Totals mapped = mappings::read();
    reading.filesMapped = mapped.filesMapped;
    reading.filesResident = mapped.filesResident;
    reading.resident = mapped.resident;
#if QUOBBLER_SOAK_GLIBC_HEAP
    // The large blocks' own mappings are the heap's, and counted in its live bytes.
    reading.othersMapped = mapped.anonymousMapped - static_cast<int64_t>(heap.hblkhd);
#endif
    return reading;
}

void Soak::step() {
    bot_.beforeFrame();
    const auto processorNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = processorNow();
    game_.frames(1);
    report_.stepMs.push_back(processorNow() - processorStart);
    report_.stepWallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    report_.gameSeconds += finch::FinG::elapsed;
    checkPositions();
    checkWalk();
}

void Soak::checkWalk() {
    auto* state = dynamic_cast<play::PlayState*>(finch::FinG::get_state());
    const auto walking = [](const play::AIPlayer& ai) { return ai.myTurn && ai.turnPhase == &play::AIPlayer::movePhase; };
    // A stage left during the walk takes the walk with it.
    if (walker_ && (!state || std::none_of(state->actors.begin(), state->actors.end(),
                                           [&](const auto& actor) { return actor.get() == walker_.get(); }))) {
        walker_ = nullptr;
    }
    if (walker_ && !walking(*walker_)) {
        const double got = std::abs(walker_->get_x() - walkFrom_);
        if (walker_->phaseTimer > play::AIPlayer::kMoveTime && got < play::AIPlayer::kGoalSlack && report_.stuckWalk.empty()) {
            report_.stuckWalk = "a computer walked from x " + std::to_string(walkFrom_) + " for " +
                                std::to_string(walker_->phaseTimer) + " s and got " + std::to_string(got) +
                                " px on map " + (state ? state->map : std::string("?")) + " after " +
                                std::to_string(report_.gameSeconds) + " s";
        }
        walker_ = nullptr;
    }
    if (walker_ || !state) return;
    auto* ai = dynamic_cast<play::AIPlayer*>(state->currentActor.get());
    if (ai && walking(*ai)) {
        walker_ = ai;
        walkFrom_ = ai->get_x();
    }
}

void Soak::checkPositions() {
    if (!report_.nonFinite.empty()) return;
    auto* state = dynamic_cast<play::PlayState*>(finch::FinG::get_state());
    if (!state) return;
    for (size_t i = 0; i < state->actors.size(); ++i) {
        const play::Actor& actor = *state->actors[i];
        const auto position = actor.body->get_position();
        const auto velocity = actor.body->get_velocity();
        if (!finite(actor.get_x(), actor.get_y()) || !finite(position->get_x(), position->get_y()) ||
            !finite(velocity->get_x(), velocity->get_y())) {
            report_.nonFinite = "actor " + std::to_string(i) + " on map " + state->map + " after " +
                                std::to_string(report_.gameSeconds) + " s";
            return;
        }
    }
    for (const auto& shot : *state->bulletGroup->members) {
        auto* object = dynamic_cast<finch::FinObject*>(shot.get());
        if (object && object->exists && !finite(object->x, object->y)) {
            report_.nonFinite = "a shot on map " + state->map + " after " + std::to_string(report_.gameSeconds) + " s";
            return;
        }
    }
}

void Soak::click(double x, double y, double width, double height) {
    game_.mouseMove(static_cast<int32_t>(x + width / 2), static_cast<int32_t>(y + height / 2));
    step();
    game_.mouseDown();
    step();
    game_.mouseUp();
    step();
}

bool Soak::chooseMap() {
    std::vector<finch::ui::FinButton*> open;
    for (const auto& member : *finch::FinG::get_state()->members) {
        auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
        if (button && button->get_width() == kMapButtonWidth && button->status != finch::ui::FinButtonState::DISABLED)
            open.push_back(button);
    }
    if (open.empty()) return false;
    finch::ui::FinButton* chosen = open[static_cast<size_t>(mapTurn_++) % open.size()];
    click(chosen->x, chosen->y, chosen->get_width(), chosen->get_height());
    return true;
}

bool Soak::leavePanel() {
    auto* state = dynamic_cast<play::PlayState*>(finch::FinG::get_state());
    const bool won = dynamic_cast<menu::StageCompleteSubState*>(state->subState.get()) != nullptr;
    ++report_.stages;
    ++(won ? report_.wins : report_.losses);
    report_.memoryAtStageEnds.push_back(readMemory());
    // The panel's buttons look at the pointer from their first update on.
    step();
    step();
    std::string wanted = won ? "Next" : "Retry";
    if (report_.stages % 3 == 0) wanted = "Quit";
    finch::ui::FinButton* quit = nullptr;
    finch::ui::FinButton* chosen = nullptr;
    for (const auto& member : *state->subState->members) {
        auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
        if (!button || !button->label) continue;
        if (button->label->text == wanted) chosen = button;
        if (button->label->text == "Quit") quit = button;
    }
    // After the last map there is no Next.
    if (!chosen) chosen = quit;
    if (!chosen) return false;
    click(chosen->x, chosen->y, chosen->get_width(), chosen->get_height());
    return true;
}

SoakReport Soak::run(double seconds) {
    report_ = SoakReport{};
    const size_t reserve = static_cast<size_t>(seconds * 60) + 1000;
    report_.stepMs.reserve(reserve);
    report_.stepWallMs.reserve(reserve);
    const auto waitFor = [&](auto isThere, const std::string& what) {
        for (int i = 0; i < kSwitchSteps && !isThere(); ++i) step();
        if (!isThere() && report_.stuck.empty()) report_.stuck = what + " did not come";
    };
    while (report_.gameSeconds < seconds && report_.stuck.empty() && report_.nonFinite.empty()) {
        finch::FinState* state = finch::FinG::get_state();
        if (auto* title = dynamic_cast<menu::MenuState*>(state)) {
            // Play reacts once the slide from map select, if any, is over.
            waitFor([] { return finch::FinG::camera->scroll->x == 0; }, "the title's rest");
            click(title->btn->x, title->btn->y, title->btn->get_width(), title->btn->get_height());
            waitFor([] { return dynamic_cast<menu::MapSelectState*>(finch::FinG::get_state()) != nullptr; }, "map select");
        } else if (dynamic_cast<menu::MapSelectState*>(state)) {
            // The buttons slide in with the camera: they are where they belong once it rests.
            step();
            waitFor([] { return finch::FinG::camera->scroll->x == 0; }, "map select's rest");
            if (!chooseMap()) {
                report_.stuck = "no open map";
                break;
            }
            waitFor([] { return dynamic_cast<play::PlayState*>(finch::FinG::get_state()) != nullptr; }, "a stage");
        } else if (auto* stage = dynamic_cast<play::PlayState*>(state); stage && stage->subState) {
            if (!leavePanel()) {
                report_.stuck = "no option on the panel";
                break;
            }
            waitFor([stage] { return finch::FinG::get_state() != stage; }, "the panel's next screen");
        } else {
            step();
        }
    }
    report_.playerTurns = static_cast<int>(bot_.played().size());
    return report_;
}

}  // namespace testsupport
