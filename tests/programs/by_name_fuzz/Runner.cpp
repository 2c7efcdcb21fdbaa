// The by-name fuzzer: random sequences of operations by name (Operations.h) on the game while it
// plays the hills map, each sequence in a process of its own. A process that dies of a signal,
// that a sanitizer stops, that an exception other than the runtime's error leaves, that asks for
// more memory in one piece than any stated limit allows, or that hangs, is a finding: it is
// counted with its seed, shrunk to the fewest operations that fail the same way, and printed as
// one line an operation with the arguments that replay it.
//
//   by_name_fuzz --sequences 2000 --jobs 3      seeds 1 to 2000
//   by_name_fuzz --seconds 3600                 until the children have used an hour of processor time
//   by_name_fuzz --seeds 5,9,12                 these seeds (the smoke run of the tests)
//   by_name_fuzz --replay 17:3,8,20             seed 17 with only those operations, in a new process
//
// A hang is measured in processor time, never on the wall clock: an operation that uses more than
// --op-seconds of it is stopped where it is, and a process whose main thread sleeps without using
// any for a long while waits for something that will not come.
//
// Each worker starts the game once and forks a child for every sequence from it, ready on the
// stage: a sequence costs its own operations only. Threads do not survive a fork, so the game runs
// with Mesa's rasteriser on the calling thread and the audio device paused while a child is made
// (each child starts its own mixer); what a child cannot have (a worker thread made before the
// fork) could still make it wait, so a finding from forked children is run again in a new process
// before it is reported as reproduced there (--fresh runs every sequence so).
//
// Each job has its files: Pool (the values operations start from, with Registry and Hostile),
// Operations (drawing a sequence), Run (running it, with Relatives), Child (the worker and its
// children), ProcessWatch, Outcome (what a child found), Workers, Shrink and Fuzz (the runs and
// their reports).
#include <execinfo.h>
#include <sys/personality.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Child.h"
#include "Fuzz.h"
#include "Job.h"

#if !defined(__SANITIZE_ADDRESS__)
// One piece larger than any stated limit is a finding; the sanitizer build says so through
// max_allocation_size_mb.
// The standard library's operator delete gives the memory back with free(), as it pairs with this;
// malloc is reached through a pointer the compiler does not follow, or it would take every delete
// for a mismatch.
void* (*volatile allocate)(size_t) = std::malloc;
void* operator new(size_t size) {
    if (size > by_name_fuzz::kLargestAllocation) by_name_fuzz::tooLarge(size);
    if (void* p = allocate(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
#endif

int main(int argc, char** argv) {
    using namespace by_name_fuzz;
    // The same addresses in every run: nothing a sequence does may depend on where the system
    // placed the program.
    if (personality(0xffffffff) != -1 && !(personality(0xffffffff) & ADDR_NO_RANDOMIZE) && !std::getenv("QUOBBLER_BY_NAME_FUZZ_PLACED")) {
        personality(personality(0xffffffff) | ADDR_NO_RANDOMIZE);
        setenv("QUOBBLER_BY_NAME_FUZZ_PLACED", "1", 1);
        execv("/proc/self/exe", argv);
    }
    findProgram();
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before a signal handler needs it

    Settings settings;
    std::string mode = "fuzz";
    std::vector<std::string> rest;
    std::optional<Job> job;
    std::string logPath;
    const auto usage = [] {
        std::fprintf(stderr,
                     "by_name_fuzz [--sequences N | --seconds S | --seeds A,B,...] [--first-seed N] [--jobs J] [--length L]\n"
                     "             [--op-seconds S] [--fresh] [--no-shrink]\n"
                     "by_name_fuzz --replay SEED[:I,J,...]\n");
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--sequences") settings.sequences = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--seconds") settings.seconds = std::atof(value().c_str());
        else if (a == "--first-seed") settings.firstSeed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--jobs") settings.jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--length") settings.length = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--op-seconds") settings.opSeconds = std::atof(value().c_str());
        else if (a == "--fresh") settings.fresh = true;
        else if (a == "--no-shrink") settings.shrink = false;
        else if (a == "--seeds") {
            std::stringstream in(value());
            for (std::string s; std::getline(in, s, ',');) settings.seeds.push_back(std::strtoull(s.c_str(), nullptr, 10));
        } else if (a == "--replay") {
            mode = "replay";
            const std::string replay = value();
            const size_t colon = replay.find(':');
            job = parseJob(replay.substr(0, colon), colon == std::string::npos ? "all" : replay.substr(colon + 1));
        } else if (a == "--serve") {
            mode = "serve";
        } else if (a == "--once") {
            mode = "once";
            const std::string seed = value(), kept = value();
            job = parseJob(seed, kept);
            logPath = value();
        } else {
            return usage();
        }
    }
    if ((mode == "replay" || mode == "once") && !job) return usage();
    if (mode == "fuzz" && settings.seeds.empty() && !settings.sequences && !(settings.seconds > 0)) settings.sequences = 100;
    try {
        if (mode == "serve") return serve(settings);
        if (mode == "once") return once(settings, *job, logPath);
        if (mode == "replay") return replay(settings, *job);
        return fuzz(settings);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "by_name_fuzz: %s\n", x.what());
        return 2;
    }
}
