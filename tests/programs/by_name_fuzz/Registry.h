// What the class registry offers a by-name fuzzer: each class's methods and readable and writable
// members, and the class-level entries (constructors, static functions and members), in a fixed
// order and without the entries that end the run.
#pragma once

#include <string>
#include <vector>

#include "runtime/ClassInfo.h"

namespace by_name_fuzz {

// What a class answers by name, sorted, the entries that end the run left out.
struct Members {
    std::vector<std::string> methods, readable, writable;
};

[[nodiscard]] const Members& membersOf(const runtime::ClassInfo* c);

struct ClassMember {
    const runtime::ClassInfo* c;
    std::string name;
};

// The registry's class-level entries, in a fixed order.
struct ClassLevel {
    std::vector<const runtime::ClassInfo*> constructible;
    std::vector<ClassMember> functions, readable, writable;
};

[[nodiscard]] const ClassLevel& classLevel();

// The ends an object may be given by name before it is used again; kEnd draws one of them.
inline constexpr const char* kEnds[] = {"destroy", "dispose", "kill", "close"};
inline constexpr const char* kEnd = "*end";

}  // namespace by_name_fuzz
