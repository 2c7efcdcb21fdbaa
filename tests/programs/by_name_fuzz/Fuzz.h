// The by-name fuzzer's runs: a run of many sequences on the workers, each finding counted with its
// seeds, its sequence that failed soonest shrunk and checked in a new process, and the summary; and
// the replay of one job in a new process.
#pragma once

#include "Job.h"

namespace by_name_fuzz {

// 1 when a sequence failed.
int fuzz(const Settings& settings);
// Prints the job's operations and what it found; 1 when it failed.
int replay(const Settings& settings, const Job& job);

}  // namespace by_name_fuzz
