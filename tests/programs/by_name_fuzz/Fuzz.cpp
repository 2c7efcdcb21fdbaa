#include "Fuzz.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Outcome.h"
#include "Shrink.h"
#include "TempDir.h"
#include "Workers.h"

namespace by_name_fuzz {
namespace {

struct Finding {
    Outcome first;  // of the sequence that failed soonest
    uint64_t shortestSeed = 0;
    std::vector<uint64_t> seeds;
};

void printSequence(const Outcome& o) {
    for (const std::string& line : o.operations) std::printf("     %s\n", line.c_str());
}

// The folder of a run's logs; the workers work in a folder inside it, since entries by name
// write files and folders where the process stands (a shared object's folder named by its text).
class RunFolder {
public:
    RunFolder() {
        const std::filesystem::path work = std::filesystem::path(folder_.path()) / "work";
        std::filesystem::create_directory(work);
        std::filesystem::current_path(work);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    }
    [[nodiscard]] const std::string& path() const { return folder_.path(); }

private:
    testsupport::TempDir folder_;
};

}  // namespace

int fuzz(const Settings& settings) {
    const RunFolder folder;
    Workers workers(settings, folder.path());
    std::map<std::string, Finding> findings;
    size_t sequences = 0, failed = 0, ended = 0;
    double seconds = 0;
    std::map<std::string, size_t> kinds;
    uint64_t nextSeed = settings.firstSeed;
    size_t given = 0;
    workers.run(
        [&]() -> std::optional<Job> {
            if (!settings.seeds.empty()) {
                if (given >= settings.seeds.size()) return std::nullopt;
                return Job{settings.seeds[given++], false, {}, 0};
            }
            if (settings.sequences ? given >= settings.sequences : seconds >= settings.seconds) return std::nullopt;
            ++given;
            return Job{nextSeed++, false, {}, 0};
        },
        [&](const Job& job, const Outcome& o) {
            ++sequences;
            seconds += o.seconds;
            if (o.ended) ++ended;
            if (!o.failed) return;
            if (o.kind != kRunsOnKind) ++failed;
            ++kinds[o.kind];
            Finding& f = findings[o.signature];
            if (f.seeds.empty() || o.operations.size() < f.first.operations.size()) {
                f.first = o;
                f.shortestSeed = job.seed;
            }
            f.seeds.push_back(job.seed);
            std::printf("seed %llu: %s: %s%s%s\n", static_cast<unsigned long long>(job.seed), o.kind.c_str(), o.detail.c_str(),
                        o.top.function.empty() ? "" : " at ", o.top.function.empty() ? "" : shown(o.top).c_str());
            std::fflush(stdout);
        },
        settings.fresh);

    std::printf("\n%zu sequences of %zu operations in %.0f processor seconds%s: %zu failed", sequences, settings.length, seconds,
                settings.fresh ? "" : " (forked)", failed);
    const char* open = " (";
    for (const auto& [kind, n] : kinds) {
        if (kind == kRunsOnKind) continue;
        std::printf("%s%zu %s", open, n, kind.c_str());
        open = ", ";
    }
    std::printf("%s; %zu went on with their window past the frames asked for and %zu ended the program, which is no fault; "
                "%zu distinct findings\n",
                *open == ',' ? ")" : "", kinds[kRunsOnKind], ended, findings.size());

    size_t number = 0;
    for (auto& [signature, f] : findings) {
        std::sort(f.seeds.begin(), f.seeds.end());
        std::printf("\n%zu. %s: %s\n", ++number, f.first.kind.c_str(), f.first.detail.c_str());
        if (!f.first.top.function.empty()) std::printf("   at %s\n", shown(f.first.top).c_str());
        std::printf("   seeds (%zu):", f.seeds.size());
        for (size_t k = 0; k < f.seeds.size() && k < 12; ++k) std::printf(" %llu", static_cast<unsigned long long>(f.seeds[k]));
        std::printf("%s\n%s", f.seeds.size() > 12 ? " ..." : "", f.first.report.c_str());
        if (!settings.shrink) continue;
        // The sequence that failed soonest, shrunk, then run once more in a new process.
        const Job failing{f.shortestSeed, false, {}, 0};
        const Outcome again = workers.runEach({failing}, settings.fresh).front();
        if (again.signature != signature) {
            std::printf("   seed %llu did not fail the same way a second time\n", static_cast<unsigned long long>(failing.seed));
            continue;
        }
        const Job fewest = shrink(workers, failing, again, settings.length, settings.fresh);
        Outcome last = workers.runEach({fewest}, true).front();
        const bool fresh = last.signature == signature;
        if (!fresh) last = workers.runEach({fewest}, settings.fresh).front();
        std::printf("   the fewest operations that fail so (%zu), --replay %llu:%s%s:\n", fewest.kept.size(),
                    static_cast<unsigned long long>(fewest.seed), keptText(fewest).c_str(),
                    fresh ? "" : "; seen only in children forked from a ready game, not in a new process");
        printSequence(last);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}

int replay(const Settings& settings, const Job& job) {
    const RunFolder folder;
    Workers workers(settings, folder.path());
    const Outcome o = workers.runEach({job}, true).front();
    printSequence(o);
    if (!o.failed) {
        std::printf("%s\n", o.ended ? "the program ended by itself" : "clean");
        return 0;
    }
    std::printf("%s: %s%s%s\n%s", o.kind.c_str(), o.detail.c_str(), o.top.function.empty() ? "" : " at ",
                o.top.function.empty() ? "" : shown(o.top).c_str(), o.report.c_str());
    return 1;
}

}  // namespace by_name_fuzz
