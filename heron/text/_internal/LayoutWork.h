// What text layout has done since the counters were last cleared, counted where the work is done:
// tests read it to show that the work grows with a text's length and no faster, without a clock.
#pragma once

#include <cstdint>

namespace heron::text::_internal {

struct LayoutWork {
    // Code units handed to the shaper.
    static inline int64_t shaped = 0;
    // Code units the shape cache hashed to look a run up.
    static inline int64_t hashed = 0;
    // Glyph positions copied into joined runs and the rest of split runs.
    static inline int64_t copied = 0;
    // Layout groups and lines that the position queries walked.
    static inline int64_t walked = 0;

    static void clear() { shaped = hashed = copied = walked = 0; }
};

}  // namespace heron::text::_internal
