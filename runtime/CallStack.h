// The calls active on the current thread, as text: one frame a line, innermost first. What a
// garbage-collected runtime would record with every exception; C++ has unwound the thrower's own
// frames by the time a handler runs, so a handler sees the calls that led to the failing call.
#pragma once

#include <string>

namespace runtime {

[[nodiscard]] std::string callStackText();

}  // namespace runtime
