// The pool of a by-name fuzzer: the values its operations start from, read from the running game
// once, before any sequence runs, and the same in every process that reads the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace by_name_fuzz
