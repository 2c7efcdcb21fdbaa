// Heap-allocation counter for benchmarks: every operator new in the benchmark program counts.
// Read it around the measured loop and report allocations per iteration as a counter.
#pragma once

#include <cstdint>

namespace bench {

[[nodiscard]] uint64_t allocationCount() noexcept;

// Allocations made while this scope lived.
class AllocScope {
public:
    AllocScope() noexcept : start_(allocationCount()) {}
    [[nodiscard]] uint64_t count() const noexcept { return allocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace bench
