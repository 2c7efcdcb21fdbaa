#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "heron/text/TextField.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace {

// One word of `length` letters that never repeats a line's worth, so that every piece a line takes
// is shaped afresh: a pasted token (a link, a key) rather than one letter many times.
std::u16string longWord(int32_t length, uint32_t seed) {
    std::u16string word;
    word.reserve(static_cast<size_t>(length));
    uint32_t state = seed * 2654435761u + 1;
    for (int32_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        word += static_cast<char16_t>(u'a' + (state >> 24) % 26);
    }
    return word;
}

// A button label's field: 80 pixels wide, wrapped, in the default font at size 14.
runtime::Ref<heron::text::TextField> narrowField() {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto field = runtime::make<heron::text::TextField>();
    field->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(std::string("_sans"), 14));
    field->set_width(80);
    field->set_wordWrap(true);
    field->set_multiline(true);
    return field;
}

// One round: a new word of `length` letters laid out in `field`, its processor time. Each round's
// word is new to the field, so the shaper works on every line of it.
double layoutSeconds(heron::text::TextField& field, int32_t length, uint32_t seed) {
    field.set_text(longWord(length, seed));
    const auto start = bench::ThreadClock::now();
    field.__updateLayout();
    const double seconds = std::chrono::duration<double>(bench::ThreadClock::now() - start).count();
    benchmark::DoNotOptimize(field.__textEngine->numLines);
    return seconds;
}

// Layout of one word in a narrow wrapped field, by the word's length: the figure is the least
// round's processor time a character, which stays flat when the work grows linearly.
void BM_LongWordLayout(benchmark::State& state) {
    const auto length = static_cast<int32_t>(state.range(0));
    auto field = narrowField();
    field->set_text(longWord(64, 0));
    field->__updateLayout();
    double least = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const double perCharacter = layoutSeconds(*field, length, seed++) / length;
        if (least == 0 || perCharacter < least) least = perCharacter;
    }
    state.counters["ns_per_char"] = least * 1e9;
    state.counters["lines"] = field->__textEngine->numLines;
    state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_LongWordLayout)->Arg(1 << 10)->Arg(1 << 12)->Arg(1 << 14)->Arg(1 << 16)->Unit(benchmark::kMillisecond);

const bench::Goal longWordGoal("LongWordLayout/65536_over_1024_per_char", 2);

// A word of 64 K letters may take at most twice the time a character that one of 1 K takes. Each
// iteration lays out one word of each length in one field, taking turns at going first, so that
// both see the same moments of the machine's load; a length's figure is the median of its rounds
// (see Rounds.h), over its length.
void BM_LongWordLayoutGrowth(benchmark::State& state) {
    longWordGoal.begin();
    auto field = narrowField();
    field->set_text(longWord(64, 0));
    field->__updateLayout();
    bench::Rounds small;
    bench::Rounds large;
    int64_t pairs = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const bool largeFirst = (pairs++ & 1) != 0;
        if (largeFirst) large.addSeconds(layoutSeconds(*field, 1 << 16, seed++));
        small.addSeconds(layoutSeconds(*field, 1 << 10, seed++));
        if (!largeFirst) large.addSeconds(layoutSeconds(*field, 1 << 16, seed++));
    }
    const double smallMsPerCharacter = small.medianMs() / (1 << 10);
    const double largeMsPerCharacter = large.medianMs() / (1 << 16);
    state.counters["1024_ns_per_char"] = smallMsPerCharacter * 1e6;
    state.counters["65536_ns_per_char"] = largeMsPerCharacter * 1e6;
    longWordGoal.record(bench::ratioOf(largeMsPerCharacter, smallMsPerCharacter));
}
BENCHMARK(BM_LongWordLayoutGrowth)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
