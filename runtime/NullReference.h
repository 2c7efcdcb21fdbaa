// The runtime's null-reference error: what an access through a null reference, or into a nullable
// member that holds nothing, was for the system's callers, an error they can catch, never the end
// of the process.
#pragma once

namespace runtime {

// Throws runtime::Exception("Null Object Reference"). Out of line so that the check each
// dereference makes stays one branch.
[[noreturn]] void throwNullReference();

}  // namespace runtime
