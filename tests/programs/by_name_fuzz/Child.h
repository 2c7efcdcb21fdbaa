// The by-name fuzzer's side that plays: a worker process starts the game once and forks a child
// for every sequence it is given, ready on the stage, so that a sequence costs its own operations
// only; a check in a new process starts the game for its one sequence. A child writes each
// operation to its log before it runs it, and tells what it found itself by its exit code.
//
// Threads do not survive a fork, so the game runs with Mesa's rasteriser on the calling thread and
// the audio device paused while a child is made (each child starts its own mixer); a child makes
// the GL context current again, which the GL dispatcher lets go in a forked process.
#pragma once

#include <cstddef>
#include <string>

#include "Job.h"

namespace by_name_fuzz {

// What a child's exit code says it found itself.
constexpr int kEscaped = 70, kTooLarge = 71, kBusy = 72, kSleeping = 73, kRunsOn = 74, kWindowless = 75;

// Finds where the program lies, for the stacks a crashing child prints.
void findProgram();

// Serves jobs read from standard input, one a line ("<seed> <kept> <log> <errors>"), each in a
// child forked from the ready game, and answers each with "<wait status> <processor seconds>".
int serve(const Settings& settings);
// One job in this process, from a fresh start: what a finding from forked children is checked by.
int once(const Settings& settings, const Job& job, const std::string& logPath);

#if !defined(__SANITIZE_ADDRESS__)
// Ends the process on an allocation of one piece larger than any stated limit.
[[noreturn]] void tooLarge(size_t size);
#endif

}  // namespace by_name_fuzz
