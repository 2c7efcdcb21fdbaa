// Sets a global (a class's static switch, a log level) for the length of a scope and puts the old
// value back at its end, so a test leaves the process as it found it whatever order tests run in.
#pragma once

#include <utility>

template <class T>
class ScopedAssign {
public:
    ScopedAssign(T& target, T value) : target_(target), saved_(std::move(target)) { target_ = std::move(value); }
    ~ScopedAssign() { target_ = std::move(saved_); }
    ScopedAssign(const ScopedAssign&) = delete;
    ScopedAssign& operator=(const ScopedAssign&) = delete;

private:
    T& target_;
    T saved_;
};
