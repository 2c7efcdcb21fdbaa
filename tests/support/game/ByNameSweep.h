// What the tests that go over the whole by-name registry share: instances of every class that can
// be made, made the way a caller by name makes them, and the note of what the sweep is doing, which
// is written out if the process dies in it.
#pragma once

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace testsupport {

// The program's start: the entry class, which makes a game, and the start-up that makes one on a
// stage.
[[nodiscard]] bool startsTheProgram(const runtime::ClassInfo* c);
// A new game takes the framework over from the running one, and its end takes the framework down.
[[nodiscard]] bool makesAGame(const runtime::ClassInfo* c);
// Entries of `c` (its own or a base's; "new" for its constructor) whose call ends the process or
// never returns, whatever their arguments.
[[nodiscard]] bool endsTheRun(const runtime::ClassInfo* c, const std::string& name);

// Every registered class, by name.
[[nodiscard]] const std::vector<const runtime::ClassInfo*>& registeredClasses();
// The order sweeps go through the classes in: games late, and last of all the program's start,
// which takes the framework down with it.
[[nodiscard]] std::vector<const runtime::ClassInfo*> sweepOrder();

// How each registered class is made fresh for a call: its constructor with no arguments (an object
// made empty is no object in use). One instance of each is kept to find the classes an argument
// takes.
class ByNameMakers {
public:
    // A fresh instance, or null when the class cannot be made.
    runtime::Ref<runtime::Object> make(const runtime::ClassInfo* c);
    // Games are kept to the end of the sweep: the framework lives as long as one does.
    runtime::Ref<runtime::Object> keep(runtime::Ref<runtime::Object> made);
    const runtime::Ref<runtime::Object>& sample(const runtime::ClassInfo* c);
    // A class whose instances are `type` (and pass `accepts`): exactly that type first, else the
    // first by name; null when none can be made.
    const runtime::ClassInfo* classFor(const std::type_info& type, bool (*accepts)(const runtime::Object*));
    // A class whose instances have the methods of `c`: itself, else a subclass that can be made.
    const runtime::ClassInfo* selfFor(const runtime::ClassInfo* c);

    // Whether games may be made: only once everything else is done.
    bool late = false;

private:
    std::map<const runtime::ClassInfo*, runtime::Ref<runtime::Object>> samples_;
    std::vector<runtime::Ref<runtime::Object>> kept_;
    std::map<const std::type_info*, const runtime::ClassInfo*> forType_;
};

// Installs handlers that write the current note to standard error (and to `alsoTo`, an open file
// descriptor, when given) when the process dies.
void tellWhereTheProcessDies(int alsoTo = -1);

// The entry the sweep is in, for as long as the note lives; the previous note comes back after.
class ByNameSweepNote {
public:
    explicit ByNameSweepNote(const std::string& what);
    ~ByNameSweepNote();
    ByNameSweepNote(const ByNameSweepNote&) = delete;
    ByNameSweepNote& operator=(const ByNameSweepNote&) = delete;

    [[nodiscard]] static const char* current();
    // Keeps the note in the file at `path`, mapped, so that another process can read where this one
    // was when it died (a sanitizer ends a process without a signal a handler would see).
    static bool share(const std::string& path);
    [[nodiscard]] static std::string readShared(const std::string& path);

private:
    std::string previous_;
};

}  // namespace testsupport
