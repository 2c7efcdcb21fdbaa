// Runs the project's pixel loops and their anchors interleaved, repeated, and prints one table of
// medians and lowest thread CPU times with the project-to-anchor ratios of every operation. Without
// options it repeats each benchmark 9 times in random order; any --benchmark_* option given
// replaces those defaults.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string_view>

#include "PixelBench.h"

namespace pixel_bench {

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

std::vector<uint8_t> randomBytes(uint32_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(kPixels) * 4);
    std::mt19937 random(seed);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

std::vector<uint8_t> premultipliedBytes(uint32_t seed) {
    auto bytes = randomBytes(seed);
    // Alpha is byte 3 in every layout measured here.
    for (size_t i = 0; i < bytes.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) bytes[i + k] = static_cast<uint8_t>(bytes[i + k] * bytes[i + 3] / 255);
    }
    return bytes;
}

void report(benchmark::State& state, uint64_t allocations) {
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

namespace {

double lowest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Keeps the console output and remembers, per benchmark, the median wall-clock time and the median
// and lowest thread CPU time when repeated (the one time of a single run otherwise). The CPU times
// count only this thread's work, which a busy machine disturbs less than the wall clock.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            const bool median = aggregate && run.aggregate_name == "median";
            const bool least = aggregate && run.aggregate_name == "min";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !least && !single) continue;
            const std::string name = run.run_name.function_name;
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            Figure& f = figures_[name.substr(0, slash)][name.substr(slash + 1)];
            if (least || single) f.cpuLowest = run.GetAdjustedCPUTime();
            if (least) continue;
            f.milliseconds = run.GetAdjustedRealTime();
            f.cpuMilliseconds = run.GetAdjustedCPUTime();
            const auto allocs = run.counters.find("allocs/call");
            f.allocations = allocs == run.counters.end() ? -1 : allocs->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-26s %-19s %9s %9s %9s %7s %10s %10s\n", "operation", "who", "wall ms", "cpu ms",
                    "cpu min", "allocs", "wall ÷", "cpu min ÷");
        for (const auto& [operation, figures] : figures_) {
            const auto project = figures.find("project");
            for (const auto& [who, f] : figures) {
                std::printf("%-26s %-19s %9.3f %9.3f %9.3f %7.1f", operation.c_str(), who.c_str(), f.milliseconds,
                            f.cpuMilliseconds, f.cpuLowest, f.allocations);
                if (who != "project" && project != figures.end() && f.milliseconds > 0 && f.cpuLowest > 0) {
                    std::printf(" %9.2f× %9.2f×", project->second.milliseconds / f.milliseconds,
                                project->second.cpuLowest / f.cpuLowest);
                }
                std::printf("\n");
            }
        }
        std::printf("(wall and cpu: medians of the repetitions; project ÷ anchor)\n");
    }

private:
    struct Figure {
        double milliseconds = 0;
        double cpuMilliseconds = 0;
        double cpuLowest = 0;
        double allocations = -1;
    };
    std::map<std::string, std::map<std::string, Figure>> figures_;
};

}  // namespace
}  // namespace pixel_bench

int main(int argc, char** argv) {
    using namespace pixel_bench;
    addProjectBenchmarks();
    addAnchorBenchmarks();
    for (Entry& e : entries()) {
        benchmark::RegisterBenchmark((e.operation + "/" + e.who).c_str(), e.run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("min", lowest);
    }
    std::vector<char*> args(argv, argv + argc);
    bool ownOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a.starts_with("--benchmark_repetitions") || a.starts_with("--benchmark_enable_random_interleaving")) {
            ownOptions = true;
        }
    }
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!ownOptions) args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
