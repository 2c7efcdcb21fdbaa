// The pool of a by-name fuzzer: the values its operations start from, read from the running game
// once, before any sequence runs, and the same in every process that reads the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace testsupport {
class GameHarness;
}

namespace by_name_fuzz {

// A value in the pool, with the path it was reached by ("state.terrain.cells[40]") and the entry
// whose member or element it is.
struct Entry {
    static constexpr uint32_t kNone = UINT32_MAX;
    runtime::Value value;
    std::string name;
    uint32_t owner = kNone;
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
    // Entries that are display objects, framework objects a state takes, and either: what the
    // frames walk when they are on the stage or the state.
    std::vector<uint32_t> displayed, basics, walked;
    // Entries whose class has methods, readable members, writable members, an end (destroy,
    // dispose, kill, close).
    std::vector<uint32_t> callable, readable, writable, ending;
    // Entries that link to other objects (display and framework objects, and those of a class whose
    // writable members were seen holding an object), that store functions (a writable member seen
    // holding one, or a method that takes one by its name), and whose class has a writable member
    // seen holding a text, or a number.
    std::vector<uint32_t> linking, storing, texting, numbering;
    // Entries whose class has a member seen holding a list that can be written fixed.
    std::vector<uint32_t> listing;
    // Entries whose class's name says it holds text (a text field, a framework's text).
    std::vector<uint32_t> texts;

    // The entry of an object or class, if it is in the pool.
    [[nodiscard]] std::optional<uint32_t> find(const runtime::Value& value) const;

private:
    // What writable members of a class were seen holding; kList, what any member was.
    enum Held : uint8_t { kObject = 1, kFunction = 2, kText = 4, kNumber = 8, kList = 16 };

    // An object not yet in the pool, whose fields are read `depth` levels down.
    void add(const runtime::Value& value, const std::string& name, int depth, uint32_t owner = Entry::kNone);
    void expand();
    void noteHeld(const runtime::ClassInfo* c, const std::string& field, const runtime::Value& value);

    size_t limit_ = 0;
    int fields_ = 0;
    std::vector<std::pair<size_t, int>> pending_;  // entries whose fields are still to read, and how deep
    std::map<const void*, uint32_t> seen_;
    std::map<const runtime::ClassInfo*, uint8_t> held_;
};

}  // namespace by_name_fuzz
