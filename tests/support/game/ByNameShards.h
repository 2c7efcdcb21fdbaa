// What the sweeps over the whole by-name registry share. A crash must not end a sweep, so a sweep
// runs in child processes of the test program, several at once: the parent spawns one child a
// shard, reads what each writes to its log, and replaces a child that died by one that goes on
// after the case it died in, and a child that a unit left unsound by a fresh one that goes on
// after that unit. A child is the same program run with the sweep's child test alone and
// its job in the environment (QUOBBLER_BY_NAME_SWEEP = "<shard> <log path> [<case to go on after>]").
//
// In the child, owners are used after a write as a caller by name would use them: their methods
// called, display objects drawn.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace heron::display {
class DisplayObject;
}
namespace wren::graphics {
class ImageBuffer;
}

namespace testsupport {

class GameHarness;

// ---- the child's side

// The job of a child: its shard, its log, and the case it goes on after (empty at first).
struct ShardJob {
    int shard = 0;
    std::string log;
    std::string after;
    // This process's job, when it is a child.
    static std::optional<ShardJob> ofThisProcess();
};

// What a child tells its parent, line by line.
class ShardLog {
public:
    // Opens the job's log and keeps the sweep's note where the parent reads it after a death.
    explicit ShardLog(const ShardJob& job);
    ~ShardLog();
    ShardLog(const ShardLog&) = delete;
    ShardLog& operator=(const ShardLog&) = delete;

    [[nodiscard]] bool open() const { return file_ != nullptr; }
    // A unit of the sweep (a class) begun, which the parent counts once. A unit that takes longer
    // than `budgetSeconds` of the child's processor time is stuck: a watchdog ends the child.
    void unit(const std::string& name, long budgetSeconds);
    // The watchdog armed afresh: the cases from here on have `budgetSeconds` of the child's
    // processor time before it ends the child as stuck (a long unit's parts, each bounded alone).
    void budget(long budgetSeconds);
    // The case the child is in: a death is told with it, and the next child goes on after it.
    void at(const std::string& position);
    void problem(const std::string& what);
    // The child's counts so far (each from its start) and the processor time of the last unit.
    void counts(const std::vector<size_t>& counts, double seconds);
    // The shard is done: the process ends here, leaving what the sweep made (games, windows) up.
    [[noreturn]] void finished();
    // What the units so far left behind would keep the next from being judged as in a fresh
    // child: the process ends here, and a fresh child goes on after `position` (the case or unit
    // a child that died after it would go on after).
    [[noreturn]] void renew(const std::string& position);

private:
    FILE* file_ = nullptr;
};

// Pictures decode once for the whole sweep: a class that decodes a stored picture whenever it is
// made (the preloader's two sprites, on every call of onInit) is made thousands of times in a sweep,
// where the program makes it once. Each decode of bytes seen before gives a copy of what they
// decoded to.
class DecodeOnce {
public:
    DecodeOnce();
    ~DecodeOnce();
    DecodeOnce(const DecodeOnce&) = delete;
    DecodeOnce& operator=(const DecodeOnce&) = delete;

private:
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    static runtime::Value decode(const runtime::Value& bytes, const runtime::Value& buffer);

    static inline DecodeOnce* self_ = nullptr;
    decltype(CFFI::wren_image_load_bytes) real_;
    std::map<std::string, runtime::Ref<wren::graphics::ImageBuffer>> decoded_;
};

enum class ByNameOutcome { Returned, RuntimeError, OtherError };

// One call by name: the runtime's error is an answer; any other error is told in `what`.
ByNameOutcome callByName(const std::function<runtime::Value(runtime::Args)>& call, const std::vector<runtime::Value>& args,
                         std::string& what);

// What a sweep does with an object after writing into it. Errors other than the runtime's go to
// `problem`; every call is counted in `calls`.
class OwnerUse {
public:
    // Made in a fresh child: what it has open is what a fresh child has.
    OwnerUse(GameHarness& game, std::function<void(const std::string&)> problem, size_t& calls);

    // Every method of `c` called on `object` without arguments, and a display object drawn in a frame.
    void use(const runtime::ClassInfo* c, const runtime::Ref<runtime::Object>& object);
    void callMethods(const runtime::ClassInfo* c, const runtime::Ref<runtime::Object>& object);
    // `shown` put on the game's stage for one frame of the game, drawn by the stage's GL renderer,
    // and taken off again. False when it could not be put there.
    bool drawInAFrame(heron::display::DisplayObject& shown);
    // `shown` drawn by the software renderer into bitmap data of its own.
    void drawInSoftware(heron::display::DisplayObject& shown);
    // One frame of the game; the runtime's error from it is an answer.
    void frame();
    // Whether what the sweep draws through still reaches the renderers as in a fresh child: a
    // drawing put on the game's stage is on it and drawn by the stage's GL renderer in a frame,
    // and the software renderer draws it. A class may leave the stage unable to hold what is put on
    // it (written where the program keeps a display object, then taken off as one), the window
    // closed, or a frame that fails: every class after it would then be drawn by neither renderer,
    // and a fault in their drawing never reached. A class that leaves windows open beside the
    // game's (made by name and never closed) leaves every frame after it drawing them all, many
    // times what a fresh child's frame takes: that is no fresh child either.
    bool drawsAsWhenFresh();

private:
    GameHarness& game_;
    std::function<void(const std::string&)> problem_;
    size_t& calls_;
    size_t freshWindows_ = 0;
};

// ---- the parent's side

struct ShardOutcome {
    size_t units = 0;                // units begun, each once
    std::vector<size_t> counts;      // summed over the children, in the order they were written
    std::vector<std::string> problems;
    std::vector<std::string> crashes;  // where each child died, how, and what the sanitizer or the runtime said
    size_t renewals = 0;               // children replaced by fresh ones after a unit that left them unsound
    std::string longestUnit;
    double longestSeconds = 0;
};

// Runs `shards` children of the sweep whose child test is `childTest` (a gtest filter) to the end,
// each replaced after a death by one that goes on after the case it died in. `budgetSeconds` is
// the children's watchdog, named in what a death past it says.
ShardOutcome runShards(const std::string& childTest, int shards, long budgetSeconds);

}  // namespace testsupport
