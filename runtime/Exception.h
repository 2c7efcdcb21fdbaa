// What the system throws. A thrown string becomes a runtime::Exception with that text; the
// display layer's error classes derive from it. Exceptions are objects too, so a caught one can
// be kept (make<T>(caught) copies it).
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "runtime/Object.h"

namespace runtime {

class Exception : public Object, public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message) : message_(std::move(message)) {}

    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }
    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    // The text an uncaught exception shows; by default its message.
    [[nodiscard]] virtual std::string toString() const { return message_; }

protected:
    std::string message_;
};

// Shows the fatal-error report. Without one installed, the native layer's message box entry
// ("wren_system_show_message_box") shows it when the program links the native layer.
using FatalReporter = std::function<void(const std::string& title, const std::string& text)>;
void setFatalReporter(FatalReporter reporter);

// Reports an exception that reached the top: message box titled "Error", the text on standard
// error. Returns the process exit code for it (-1).
int reportUncaught(const std::string& text);

// Runs the program body; an exception that leaves it is reported and turns into exit code -1.
int runMain(const std::function<int()>& body);

}  // namespace runtime
