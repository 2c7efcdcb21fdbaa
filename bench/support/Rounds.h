// The time of each round of a benchmark (the measured thread's processor time, or the wall time of
// what spans processes, such as a start-up), kept one by one so that a goal can read the round
// that tells the work's own cost rather than the sum that a busy machine inflates.
//
// Another program on the machine only ever adds to a round: it takes the shared caches, the
// memory bus and the clock's headroom, and every switch back to the measured thread finds its
// caches cold. It does so in bursts, so a busy machine spreads the rounds upward while the
// fastest ones stay where an idle machine puts them.
// - A round that repeats the same work (the same pictures decoded, a steady frame of the same
//   particles) reads the least round: that is the work's cost once nothing else is in the way.
// - Rounds whose work differs (each blast carves other ground) read the median, the typical
//   round, which a burst on a few rounds leaves alone.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "Median.h"
#include "ThreadClock.h"

namespace bench {

class Rounds {
public:
    // Room for `capacity` rounds is made now, so that keeping a round never allocates inside a
    // measured loop; rounds past it still count in the mean, not in the least or the median.
    explicit Rounds(size_t capacity = 1 << 16) { ms_.reserve(capacity); }

    void add(ThreadClock::duration round) { addSeconds(std::chrono::duration<double>(round).count()); }

    void addSeconds(double seconds) {
        const double ms = seconds * 1000;
        sumMs_ += ms;
        ++count_;
        if (ms_.size() < ms_.capacity()) ms_.push_back(ms);
    }

    [[nodiscard]] double meanMs() const { return count_ ? sumMs_ / static_cast<double>(count_) : 0; }
    [[nodiscard]] double leastMs() const { return ms_.empty() ? 0 : *std::min_element(ms_.begin(), ms_.end()); }
    [[nodiscard]] double medianMs() const { return median(ms_); }

private:
    std::vector<double> ms_;
    double sumMs_ = 0;
    size_t count_ = 0;
};

}  // namespace bench
