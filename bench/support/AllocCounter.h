// Heap-allocation counter for benchmarks: every operator new in the benchmark program counts, on
// the thread that calls it. Read it around the measured loop and report allocations per iteration
// as a counter. Other threads' allocations (the sound mixer's, a transfer worker's, a test server's)
// are theirs: on a busy machine they fell inside a measured blast at times, one in 36.
#pragma once

#include <cstdint>

namespace bench {

// This thread's allocations so far.
[[nodiscard]] uint64_t allocationCount() noexcept;

// Allocations this thread made while this scope lived.
class AllocScope {
public:
    AllocScope() noexcept : start_(allocationCount()) {}
    [[nodiscard]] uint64_t count() const noexcept { return allocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace bench
