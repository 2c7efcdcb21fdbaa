// A benchmark's goal and whether this run met it: `goal("TerrainCraters/allocs_per_crater", 0, 0)`
// records the figure against its limit (met when the figure is at most the limit), and when the
// program ends every goal it recorded prints one line
//
//   goal <name>: <figure> <limit> met|missed
//
// in the order first recorded. A benchmark function runs several times while its iteration count
// is found; the last run's figure stands. A missed goal does not change the exit status: the
// machines are shared and noisy, and `make bench` gathers the lines into one table.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class Goals {
public:
    static Goals& instance() {
        static Goals goals;
        return goals;
    }
    Goals(const Goals&) = delete;
    Goals& operator=(const Goals&) = delete;
    ~Goals() { print(); }

    void record(const std::string& name, double figure, double limit) {
        for (Entry& e : entries_)
            if (e.name == name) {
                e.figure = figure;
                e.limit = limit;
                return;
            }
        entries_.push_back({name, figure, limit});
    }

    // Prints and forgets every goal recorded so far.
    void print() {
        for (const Entry& e : entries_)
            std::printf("goal %s: %.4g %.4g %s\n", e.name.c_str(), e.figure, e.limit,
                        e.figure <= e.limit ? "met" : "missed");
        std::fflush(stdout);
        entries_.clear();
    }

private:
    Goals() = default;
    struct Entry {
        std::string name;
        double figure;
        double limit;
    };
    std::vector<Entry> entries_;
};

inline void goal(const std::string& name, double figure, double limit) {
    Goals::instance().record(name, figure, limit);
}

}  // namespace bench
