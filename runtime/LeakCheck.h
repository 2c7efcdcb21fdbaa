// The leak check of a build with the address sanitizer, run at once. Such a build checks for
// leaks when the process ends normally; a process ended through std::_Exit skips that, so what
// ends it that way calls this first. Elsewhere it does nothing.
#pragma once

namespace runtime {

// Reports every block nothing reaches any more and, when there is one, ends the process with the
// sanitizer's error status; otherwise returns. The sanitizer's options (detect_leaks, the
// suppressions) apply as at a normal end.
void checkLeaksNow();

}  // namespace runtime
