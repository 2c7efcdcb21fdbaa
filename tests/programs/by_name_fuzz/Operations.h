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
#include <string>
#include <vector>

#include "Pool.h"

namespace by_name_fuzz {

// The most arguments an operation passes.
constexpr size_t kArguments = 8;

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


}  // namespace by_name_fuzz
