// The time of each round of a benchmark (the measured thread's processor time, or the wall time of
// what spans processes, such as a start-up), kept one by one so that a goal can read the round
// that tells the work's own cost rather than the sum that a busy machine inflates. Every time a
// goal reads goes through here.
//
// Another program on the machine only ever adds to a round: it takes the shared caches, the
// memory bus and the clock's headroom, and every switch back to the measured thread finds its
// caches cold. It does so in bursts, so a busy machine spreads the rounds upward while the
// fastest ones stay where an idle machine puts them.
// - A round that repeats the same work (the same pictures decoded, a steady frame of the same
//   particles) reads the least round: that is the work's cost once nothing else is in the way.
// - Rounds whose work differs (each blast carves other ground) read the median, the typical
//   round, which a burst on a few rounds leaves alone.
//
// A round shorter than kRoundClockSteps steps of its clock (ClockStep.h) is left out of every
// figure and counted in `leftOut`: it reads mostly the clock's grain, and the least of such rounds
// once read 0. A benchmark whose work is shorter repeats it within a round. With no round left
// every figure is NaN, which a goal records as unreadable.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "ClockStep.h"
#include "Median.h"

namespace bench {

// The clock a set of rounds is read on, by its step in seconds.
struct RoundClock {
    double stepSeconds;
};
inline RoundClock threadClock() { return {threadClockStep()}; }
inline RoundClock wallClock() { return {wallClockStep()}; }

// `over` / `under`, NaN unless both are figures and `under` is above 0.
inline double ratioOf(double over, double under) {
    return std::isfinite(over) && std::isfinite(under) && under > 0 ? over / under
                                                                    : std::numeric_limits<double>::quiet_NaN();
}

class Rounds {
public:
    // Room for `capacity` rounds is made now, so that keeping a round never allocates inside a
    // measured loop; rounds past it still count in the mean, not in the least, the median or a
    // percentile.
    explicit Rounds(RoundClock clock = threadClock(), size_t capacity = 1 << 16)
        : shortestSeconds_(clock.stepSeconds * kRoundClockSteps) {
        ms_.reserve(capacity);
    }

    template <class Rep, class Period>
    void add(std::chrono::duration<Rep, Period> round) {
        addSeconds(std::chrono::duration<double>(round).count());
    }

    void addSeconds(double seconds) {
        if (!(seconds >= shortestSeconds_)) {
            ++leftOut_;
            return;
        }
        const double ms = seconds * 1000;
        sumMs_ += ms;
        ++count_;
        if (ms_.size() < ms_.capacity()) ms_.push_back(ms);
    }

    [[nodiscard]] double meanMs() const { return count_ ? sumMs_ / static_cast<double>(count_) : kNone; }
    [[nodiscard]] double leastMs() const { return ms_.empty() ? kNone : *std::min_element(ms_.begin(), ms_.end()); }
    [[nodiscard]] double medianMs() const { return ms_.empty() ? kNone : median(ms_); }
    // The round that `percent` of the rounds are at most (0 to 100).
    [[nodiscard]] double percentileMs(double percent) const {
        if (ms_.empty()) return kNone;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(at, 1, sorted.size()) - 1];
    }
    // Rounds too short for the clock, in no figure.
    [[nodiscard]] size_t leftOut() const { return leftOut_; }
    // The least a round must last to count.
    [[nodiscard]] double shortestMs() const { return shortestSeconds_ * 1000; }

private:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    std::vector<double> ms_;
    double shortestSeconds_;
    double sumMs_ = 0;
    size_t count_ = 0;
    size_t leftOut_ = 0;
};

}  // namespace bench
