// The middle of a set of timed rounds: a round that lost the processor, or one that ran on a fresh
// heap, moves a mean or a minimum but leaves the median where most rounds are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The median of `values` (the mean of the two middle ones for an even count); 0 when empty.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half), values.end());
    const double upper = values[half];
    if (values.size() % 2 != 0) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half));
    return (lower + upper) / 2;
}

}  // namespace bench
