// Shrinking a failing sequence of the by-name fuzzer to the fewest operations that still fail the
// same way (the same signature), running the candidates of each round on all workers at once.
#pragma once

#include <cstddef>

#include "Job.h"
#include "Outcome.h"
#include "Workers.h"

namespace by_name_fuzz {

// Halves, quarters and so on of the operations left out while the failure stays, then one at a
// time; `found` is the failing job's outcome, `length` the operations a sequence has.
[[nodiscard]] Job shrink(Workers& workers, const Job& failing, const Outcome& found, size_t length, bool fresh);

}  // namespace by_name_fuzz
