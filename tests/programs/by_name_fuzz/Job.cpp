#include "Job.h"

#include <cstdlib>
#include <sstream>

namespace by_name_fuzz {

std::string keptText(const Job& job) {
    if (!job.some) return "all";
    std::string out;
    for (size_t i : job.kept) {
        if (!out.empty()) out += ',';
        out += std::to_string(i);
    }
    return out.empty() ? "none" : out;
}

std::optional<Job> parseJob(const std::string& seed, const std::string& kept) {
    Job job;
    char* end = nullptr;
    job.seed = std::strtoull(seed.c_str(), &end, 10);
    if (seed.empty() || *end) return std::nullopt;
    if (kept == "all") return job;
    job.some = true;
    if (kept == "none") return job;
    std::stringstream in(kept);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t i = std::strtoul(item.c_str(), &end, 10);
        if (item.empty() || *end) return std::nullopt;
        job.kept.push_back(i);
    }
    return job;
}

}  // namespace by_name_fuzz
