// A benchmark's goals and whether this run met them. Every goal is declared at namespace scope,
// beside its benchmark, so that the program knows all of them before any benchmark runs:
//
//   const bench::Goal kAllocsGoal("TerrainCraters/allocs_per_crater", 0);
//
// Each run of the benchmark begins its goals before its first step that can fail and records the
// figures at its end (met when the figure is at most the limit); when the program ends every goal
// prints one line
//
//   goal <name>: <figure> <limit> met|missed
//
// in the order declared. A benchmark function runs several times while its iteration count is
// found; the last run's figure stands. A missed goal does not change the exit status: the
// machines are shared and noisy, and `make bench` gathers the lines into one table.
//
// A figure that is NaN (a time whose every round was too short for its clock: see Rounds.h)
// prints `unreadable` for its figure and is missed.
//
// A goal begun but given no figure (its run skipped with `state.SkipWithError`) prints `skipped`
// for its figure and is missed; a run that skipped leaves the goal missed even when a later
// repetition gives it a figure. A goal whose benchmark never began (left out by a filter) prints
// nothing, unless the program ends on an exception: then every goal without a figure prints as
// skipped, so that a program that cannot run still has a line for each of its goals.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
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

    void declare(const std::string& name, double limit) {
        if (!find(name)) entries_.push_back({name, limit, std::nullopt, false, false});
    }

    [[nodiscard]] std::optional<double> limitOf(const std::string& name) {
        const Entry* e = find(name);
        return e ? std::optional<double>(e->limit) : std::nullopt;
    }

    // A run of the benchmark that owns `name` begins: the goal waits for this run's figure. One
    // that the run before never gave was skipped.
    void begin(const std::string& name) {
        Entry& e = entry(name);
        if (e.begun && !e.figure) e.skipped = true;
        e.begun = true;
        e.figure.reset();
    }

    void record(const std::string& name, double figure) {
        Entry& e = entry(name);
        e.begun = true;
        e.figure = figure;
    }

    // Prints and forgets every goal so far.
    void print() {
        for (const Entry& e : entries_) {
            if (e.figure && !e.skipped && std::isnan(*e.figure))
                std::printf("goal %s: unreadable %.4g missed\n", e.name.c_str(), e.limit);
            else if (e.figure && !e.skipped)
                std::printf("goal %s: %.4g %.4g %s\n", e.name.c_str(), *e.figure, e.limit,
                            *e.figure <= e.limit ? "met" : "missed");
            else if (e.begun || ended_)
                std::printf("goal %s: skipped %.4g missed\n", e.name.c_str(), e.limit);
        }
        std::fflush(stdout);
        entries_.clear();
    }

private:
    struct Entry {
        std::string name;
        double limit;
        std::optional<double> figure;
        bool begun;
        bool skipped;
    };

    // An exception out of a benchmark ends the program through std::terminate, past the
    // destructor above: the goals print first, every one without a figure as skipped.
    Goals() {
        previousTerminate_ = std::set_terminate([] {
            instance().ended_ = true;
            instance().print();
            if (previousTerminate_) previousTerminate_();
            std::abort();
        });
    }

    Entry* find(const std::string& name) {
        for (Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    Entry& entry(const std::string& name) {
        declare(name, 0);
        return *find(name);
    }

    static inline std::terminate_handler previousTerminate_ = nullptr;
    std::vector<Entry> entries_;
    bool ended_ = false;
};

// One goal, declared where it is made: at namespace scope, before any benchmark runs.
class Goal {
public:
    Goal(std::string name, double limit) : name_(std::move(name)), limit_(limit) {
        Goals::instance().declare(name_, limit_);
    }
    // The goal declared under `name`, for a benchmark that makes its goals' names from its
    // arguments. A name never declared is an error: it ends the program.
    static Goal declared(const std::string& name) {
        const std::optional<double> limit = Goals::instance().limitOf(name);
        if (!limit) throw std::logic_error("goal " + name + " was never declared");
        return {name, *limit};
    }

    // A run of its benchmark begins: the goal stands as missed until this run records a figure.
    void begin() const { Goals::instance().begin(name_); }
    void record(double figure) const { Goals::instance().record(name_, figure); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double limit() const { return limit_; }

private:
    std::string name_;
    double limit_;
};

}  // namespace bench
