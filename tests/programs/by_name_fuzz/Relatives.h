// The values an operation of the by-name fuzzer finds from its receiver when it runs (Source's
// related, bound and options kinds): the receiver itself, the stage and the state, what holds it
// (the links each class names upwards, else the pool entry it was reached from), what is held
// beside it, a pooled object of another class than the member written holds, and member functions
// of those. Each comes with the text that shows it in the log: its pool name where it has one,
// else the path it was found by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Operations.h"
#include "Pool.h"
#include "runtime/Value.h"

namespace by_name_fuzz {

// A value and the text that shows it.
struct Shown {
    runtime::Value value;
    std::string text;
};

class Relatives {
public:
    // `member` is what the member being written holds now (null when none is).
    Relatives(const Pool& pool, Shown receiver, runtime::Value member = {});

    // The value of a related, bound or options source.
    [[nodiscard]] Shown find(const Source& s) const;
    // The receiver when it can be drawn (a display object or a bitmap), else the nearest display
    // object above it, else the stage.
    [[nodiscard]] Shown drawable() const;

private:
    [[nodiscard]] Shown entry(uint32_t index) const;
    [[nodiscard]] Shown named(const runtime::Value& value, const std::string& path) const;
    // What holds the receiver, and what holds that, up to `most` steps.
    [[nodiscard]] std::vector<Shown> ancestors(size_t most) const;
    [[nodiscard]] Shown up(uint32_t draw) const;
    [[nodiscard]] Shown sibling(uint32_t draw) const;
    [[nodiscard]] Shown otherClass(uint32_t draw) const;
    [[nodiscard]] Shown bound(const Source& s) const;

    const Pool& pool_;
    Shown receiver_;
    runtime::Value member_;
};

}  // namespace by_name_fuzz
