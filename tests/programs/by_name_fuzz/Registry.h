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
// What member `name` of `o` holds now, null when it cannot be read.
[[nodiscard]] runtime::Value heldBy(const runtime::ClassInfo* c, runtime::Object& o, const std::string& name);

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

// A name in lower case.
[[nodiscard]] std::string lowered(std::string name);

// Two classes of which one derives from the other or which share a registered base: an object of
// one where the other is kept passes a member declared as that base.
[[nodiscard]] bool sharesABase(const runtime::ClassInfo* a, const runtime::ClassInfo* b);

// What a method's name says it does, for the operations aimed at a kind of fault: it may be a hook
// that takes an object to link to (onMemberAdd, addChild, set_hitTestState), it may store a
// function it is given (a signal's or an event's add, addEventListener, a timer's start, a tween, a
// future's onComplete), or it may be what calls the functions stored (dispatch, update,
// __enterFrame).
[[nodiscard]] bool linksTo(const std::string& method);
[[nodiscard]] bool storesFunctions(const std::string& method);
[[nodiscard]] bool callsBack(const std::string& member);
// A method that changes what its object holds or shows: draws into it, moves it, sets a member.
[[nodiscard]] bool changes(const std::string& method);
// A member whose name says a method steps from it: a seed, a counter or count, an index, a cursor,
// a marker, a position in a list.
[[nodiscard]] bool holdsAState(const std::string& member);

// The members that lead up from an object to what holds it: a display object's parent, a
// drawing's owner, a framework object's container, a sub-state's parent state, a timer's manager.
inline constexpr const char* kUpLinks[] = {"parent", "__renderParent", "__owner", "__maskTarget", "container",
                                           "_parentState", "manager", "group", "owner", "__parent"};

// The ends an object may be given by name before it is used again; kEnd draws one of them.
inline constexpr const char* kEnds[] = {"destroy", "dispose", "kill", "close"};
inline constexpr const char* kEnd = "*end";

}  // namespace by_name_fuzz
