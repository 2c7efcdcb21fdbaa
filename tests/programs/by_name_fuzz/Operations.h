// What the by-name fuzzer does to a running game: a pool of the values a caller by name reaches (the
// stage being played and everything on it, what the registry's statics hold, a fresh object of
// each class), sequences of operations drawn from a seed over that pool (calls, constructions,
// reads, writes, adding to and taking from the stage, ends and later uses, frames), and their run,
// each operation written as one line before it runs.
//
// An operation names its values by where they come from, never by what an earlier run of it
// found, so that leaving operations out of a sequence (to shrink it) leaves the others as they were:
// an operation whose receiver or argument was the result of one left out meets null there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/ByNameSweep.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace testsupport {
class GameHarness;
}

namespace by_name_fuzz {

// A value in the pool, with the path it was reached by ("state.terrain.cells[40]").
struct Entry {
    runtime::Value value;
    std::string name;
};

// The values operations start from: the live ones (reached from the game, its stage and window and
// the state being played), those reached from the registry's statics, and fresh objects, in a
// fixed order.
class Pool {
public:
    // Reads the game as it stands, `fields` levels of fields below each root; false when no stage
    // is being played.
    bool build(testsupport::GameHarness& game, int fields = 3);

    // The first two entries.
    static constexpr uint32_t kState = 0;
    static constexpr uint32_t kStage = 1;

    std::vector<Entry> entries;
    size_t nearEnd = 0;    // [0, nearEnd): the live roots and what their fields hold
    size_t liveEnd = 0;    // [0, liveEnd): live
    size_t staticEnd = 0;  // [liveEnd, staticEnd): from statics; then fresh
    // Entries that are display objects, and framework objects a state takes.
    std::vector<uint32_t> displayed, basics;
    // Entries whose class has methods, readable members, writable members, an end (destroy,
    // dispose, kill, close).
    std::vector<uint32_t> callable, readable, writable, ending;

private:
    // An object not yet in the pool, whose fields are read `depth` levels down.
    void add(const runtime::Value& value, const std::string& name, int depth);
    void expand();

    size_t limit_ = 0;
    int fields_ = 0;
    std::vector<std::pair<size_t, int>> pending_;  // entries whose fields are still to read, and how deep
    std::set<const void*> seen_;
};

// Where an operation takes a value from.
struct Source {
    enum Kind : uint8_t { Hostile, Pooled, Result };
    Kind kind = Hostile;
    uint32_t index = 0;  // a hostile value, a pool entry, or the operation whose result it is
};

struct Operation {
    enum Kind : uint8_t { Call, StaticCall, Construct, Read, Write, StaticRead, StaticWrite, Frames };
    Kind kind = Frames;
    Source receiver;
    // A member fixed when drawn (adding, taking away, ending); otherwise `draw` picks one of the
    // receiver's when it runs, or the class and member of a class-level operation.
    std::string member;
    uint32_t draw = 0;
    bool property = false;
    // Arguments given: -1 as many as the entry reads; frames for Frames.
    int32_t count = -1;
    // A call refused because an argument was not of the kind it takes is made again with pooled
    // values of that kind there.
    bool fit = false;
    std::vector<Source> args;  // a write's value is the first
};

// The operations of sequence `seed`.
[[nodiscard]] std::vector<Operation> generate(uint64_t seed, size_t length, const Pool& pool);

// How an operation ended when it did not simply return.
struct Escape {
    std::string entry;  // "heron.display.Sprite.addChild"
    std::string what;   // the exception's type and text
};

// Runs operations of one sequence on the game, in order, writing each as a line to `log` (a file
// descriptor) before it runs: "op <index> <text>". Results are kept for later operations.
class Run {
public:
    Run(testsupport::GameHarness& game, const Pool& pool, std::vector<Operation> operations, int log);

    // Runs operation `index`; false with `escape` filled when an exception other than the
    // runtime's error left it.
    bool step(size_t index, Escape& escape);
    // The frames after the last operation, and the stage switched away, which destroys it.
    bool finish(Escape& escape);
    [[nodiscard]] size_t size() const { return operations_.size(); }
    // The frames operation `index` runs, and those the end runs.
    [[nodiscard]] int frames(size_t index) const {
        return operations_[index].kind == Operation::Frames ? operations_[index].count : 0;
    }
    static constexpr int kFinishFrames = 3;

private:
    runtime::Value resolve(const Source& s);
    runtime::Value fresh(const runtime::ClassInfo* c);
    [[nodiscard]] std::string text(const Source& s) const;
    static std::string call(const std::vector<std::string>& shown);
    runtime::Value callFitting(const Operation& op, size_t index, const std::string& head,
                               const std::function<runtime::Value(runtime::Args)>& entry, int32_t arity);
    std::pair<runtime::Value, std::string> fitting(const std::type_info& type, bool (*accepts)(const runtime::Object*),
                                                   uint32_t draw);
    void write(const std::string& line) const;

    testsupport::GameHarness& game_;
    const Pool& pool_;
    std::vector<Operation> operations_;
    std::map<size_t, runtime::Value> results_;
    std::map<const runtime::ClassInfo*, runtime::Value> fresh_;
    testsupport::ByNameMakers makers_;
    int log_;
};

// The number of hostile values, and each one's text form.
[[nodiscard]] size_t hostileCount();
[[nodiscard]] std::string hostileText(size_t index);

}  // namespace by_name_fuzz
