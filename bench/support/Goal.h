// A benchmark's goal and whether this run met it: `goal("TerrainCraters/allocs_per_crater", 0, 0)`
// records the figure against its limit (met when the figure is at most the limit), and when the
// program ends every goal it recorded prints one line
//
//   goal <name>: <figure> <limit> met|missed
//
// in the order first recorded. A benchmark function runs several times while its iteration count
// is found; the last run's figure stands. A missed goal does not change the exit status: the
// machines are shared and noisy, and `make bench` gathers the lines into one table.
//
// A benchmark that can skip (`state.SkipWithError`) makes its goals as `Goal` objects before its
// first step that can fail: a goal made but given no figure prints `skipped` for its figure and is
// missed, so a benchmark that could not run still has its line in the table. A run that skipped
// leaves the goal missed even when a later repetition gives it a figure. A program that ends on an
// exception still prints its goals.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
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
        Entry& e = entry(name, limit);
        e.figure = figure;
    }

    // A run of the benchmark that owns `name` begins: the goal waits for this run's figure. One
    // that the run before never gave was skipped.
    void expect(const std::string& name, double limit) {
        Entry& e = entry(name, limit);
        if (e.expected && !e.figure) e.skipped = true;
        e.expected = true;
        e.figure.reset();
    }

    // The figure's run failed, out of the benchmark function that owns the goal.
    void skip(const std::string& name, double limit) { entry(name, limit).skipped = true; }

    // Prints and forgets every goal recorded so far.
    void print() {
        for (const Entry& e : entries_) {
            if (e.skipped || !e.figure)
                std::printf("goal %s: skipped %.4g missed\n", e.name.c_str(), e.limit);
            else
                std::printf("goal %s: %.4g %.4g %s\n", e.name.c_str(), *e.figure, e.limit,
                            *e.figure <= e.limit ? "met" : "missed");
        }
        std::fflush(stdout);
        entries_.clear();
    }

private:
    // An exception out of a benchmark ends the program through std::terminate, past the
    // destructor above: the goals so far print first, the thrower's own as skipped.
    Goals() {
        previousTerminate_ = std::set_terminate([] {
            instance().print();
            if (previousTerminate_) previousTerminate_();
            std::abort();
        });
    }
    static inline std::terminate_handler previousTerminate_ = nullptr;
    struct Entry {
        std::string name;
        double limit;
        std::optional<double> figure;
        bool expected = false;
        bool skipped = false;
    };
    Entry& entry(const std::string& name, double limit) {
        for (Entry& e : entries_)
            if (e.name == name) {
                e.limit = limit;
                return e;
            }
        entries_.push_back({name, limit, std::nullopt, false, false});
        return entries_.back();
    }
    std::vector<Entry> entries_;
};

inline void goal(const std::string& name, double figure, double limit) {
    Goals::instance().record(name, figure, limit);
}

// A goal that stands as missed until this run of its benchmark records a figure.
class Goal {
public:
    Goal(std::string name, double limit) : name_(std::move(name)), limit_(limit) {
        Goals::instance().expect(name_, limit_);
    }
    void record(double figure) const { Goals::instance().record(name_, figure, limit_); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double limit() const { return limit_; }

private:
    std::string name_;
    double limit_;
};

}  // namespace bench
