// What the by-name fuzzer is asked to run: the settings of a run, and a job, one sequence (a seed
// and the operations of it kept) in the text form that goes to a worker and into a replay
// ("17:3,8,20", "17:all", "17:none").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace by_name_fuzz {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Processor seconds an operation may take before it counts as a hang.
constexpr double kOpSeconds = kSanitized ? 30 : 10;
// One allocation larger than every limit the layers state (the bitmap limit is 256 MB of pixels).
constexpr size_t kLargestAllocation = size_t{512} << 20;

struct Settings {
    size_t length = 40;
    int jobs = 3;
    uint64_t firstSeed = 1;
    size_t sequences = 0;
    double seconds = 0;
    std::vector<uint64_t> seeds;
    bool fresh = false;
    bool shrink = true;
    double opSeconds = kOpSeconds;
};

// A sequence to run: its seed and the operations kept (all of them when empty and !some).
struct Job {
    uint64_t seed = 0;
    bool some = false;
    std::vector<size_t> kept;
    size_t tag = 0;  // where a batch wants its outcome
};

// The operations kept, as a job's text gives them: "all", "none" or their indexes.
[[nodiscard]] std::string keptText(const Job& job);
// A job from a seed's and its operations' text; none when either does not read.
[[nodiscard]] std::optional<Job> parseJob(const std::string& seed, const std::string& kept);

}  // namespace by_name_fuzz
