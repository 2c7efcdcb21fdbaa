// What a child of the by-name fuzzer found, read from its exit, its log of operations and what it
// wrote on standard error (its own stack lines, a sanitizer's report): the kind of fault, where in
// the layers it happened, and the signature that tells one finding from another.
#pragma once

#include <string>
#include <vector>

#include "ProcessWatch.h"

namespace by_name_fuzz {

// The kind of an outcome that is no fault: the loop went on by itself with its window.
constexpr const char* kRunsOnKind = "runs on";

struct Frame {
    std::string function;
    std::string place;  // file:line, relative to the source folder
};

struct Outcome {
    bool failed = false;
    bool ended = false;   // the program ended by itself before the sequence did
    std::string kind;     // crash, sanitizer, exception, allocation, hang
    std::string detail;   // the signal, the report's kind, the exception's type
    Frame top;            // where: the first frame of the layers or the game
    std::string signature;
    std::string report;   // the lines worth reading
    std::string entry;    // of the operation that ran last
    std::vector<std::string> operations;  // the operations' lines
    long lastOperation = -1;  // the last operation begun; -1 none, -2 the end
    double seconds = 0;
};

// A frame as a line of the report: its function, shortened, and its place.
[[nodiscard]] std::string shown(const Frame& f);

// The outcome of a child that ended so, with its log of operations and its standard error.
[[nodiscard]] Outcome classify(const Ended& ended, const std::string& logPath, const std::string& errorPath);

}  // namespace by_name_fuzz
