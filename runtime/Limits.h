// The limits a number met by name must keep before it sizes an allocation or counts a loop. A
// caller by name can hand any int to a length, a capacity or a count; past these figures a call
// is refused with the runtime's error instead of taking gigabytes or never returning. Each
// figure sits far above what the program itself asks for. Pictures have their own limit beside
// the native seam (runtime/ImageLimit.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace runtime {

// A number as an int that then measures or counts (a pixel, a cell, a length) and must not wrap
// as toInt32 does: NaN gives 0, a number outside [lo, hi] (the infinities too) its nearest end.
// With bounds that leave room, int arithmetic on the result cannot overflow. Inline: the
// renderers convert with it every frame.
[[nodiscard]] inline int32_t clampToInt32(double v, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) noexcept {
    if (std::isnan(v)) v = 0;
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int32_t>(v);
}

}  // namespace runtime

namespace runtime::limits {

// Bytes in one store that a caller sizes (a byte array, a typed array or buffer, a vector of
// numbers, a sound's samples): the bytes of the largest picture (image_limit::MaxPixels × 4, which
// runtime/ImageLimit.h asserts), so whatever the image code can fill fits, and no single call takes
// more than a sliver of the machine.
inline constexpr int64_t MaxBytes = int64_t{1} << 28;

// Elements in one list that a caller sizes (a vector's length, an index stored past its end): as
// many of the runtime's values, up to 64 bytes each, as the byte limit holds.
inline constexpr int64_t MaxElements = MaxBytes / 64;

// Objects one call makes for a count (a pool filled to its capacity, an emitter's particles, the
// frames of a tile sheet): the game's largest such count is 50 particles, and 65,536 sprites are
// still made within a second or two.
inline constexpr int32_t MaxObjects = 1 << 16;

// Passes of one loop that a caller's number counts, each of them real work (a physics step's
// velocity and position iterations over every contact, a text's border drawn once more): the
// game asks for 10 at most, and a thousand still ends within about a second.
inline constexpr int32_t MaxIterations = 1000;

// Calls through function values (a dispatch, an event's listener, a callback, a function read by
// name) nested on one thread: a listener that dispatches its own signal again would otherwise end
// the process with a stack overflow, where the original runtime reported a catchable error. The
// game nests a few dozen at most; the sanitizer build's frames still fit this many in the main
// thread's 8 MB.
inline constexpr int32_t MaxCallDepth = 400;

// Lists, records, maps and enumeration values nested in one another, in serialized input (a JSON
// text, the save text format, a manifest) and in values a walk prints or writes out: a reader
// refuses a text nested deeper, and a writer a value, since each level costs the walk a machine
// frame or more, and the value's tearing down as well. The game's data nests a handful of levels;
// the tests walk this many of each kind in the sanitizer build.
inline constexpr int32_t MaxSerializedNesting = 512;

// One level of a walk that recurses on the nesting of a value (printed, written out): the levels
// of every such walk on this thread count together, so that one walk entered again from inside
// another (a class's text form printing what it holds) is bounded as well. The walk asks
// `pastLimit` and answers a level past MaxSerializedNesting with its own error.
class NestingLevel {
public:
    NestingLevel() noexcept : past_(++depth_ > MaxSerializedNesting) {}
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

    [[nodiscard]] bool pastLimit() const noexcept { return past_; }

private:
    bool past_;
    static inline thread_local int32_t depth_ = 0;
};

// Links that a walk over objects follows one after another (runtime/Links.h): a display list's
// children, masks and button states, tiles in containers, group members, sub-states, a member's
// container, a path's target, child compounds. The draws, hit tests, bounds, updates, destroys and
// dispatches recurse once a link, so past this a link is refused where it is made. The game and
// framework nest a dozen at most; the sanitizer build's deepest walk takes under 1 KB a link, so
// this many take about 1 MB of the main thread's 8 MB, beside the call depth above.
inline constexpr int32_t MaxLinkDepth = 1024;

// `value`, when it is at most `limit`; otherwise the runtime's error, naming `what` and the limit.
// Below 0 is the caller's own affair (many counts read it as none).
int64_t within(int64_t value, int64_t limit, std::string_view what);

// One factor of a product that sizes an allocation, a loop or a text, and its name in the error.
struct Factor {
    int64_t value;
    std::string_view what;
};

// The product of `factors`, when each of them on its own and the product are at most `limit`;
// otherwise the runtime's error naming the first past it. A factor of 0 leaves the others to be
// checked all the same: 2^31 rows of nothing still loop 2^31 times. A factor below 0 counts as
// none, and the product is then 0.
int64_t product(std::initializer_list<Factor> factors, int64_t limit, std::string_view what);

}  // namespace runtime::limits
