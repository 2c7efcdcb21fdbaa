#include "game/ByNameSweep.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define QUOBBLER_SANITIZER_DEATH_CALLBACK 1
#endif

namespace testsupport {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;

namespace {
constexpr size_t kNoteSize = 1024;
char ownNote[kNoteSize] = "";
char* note = ownNote;
int alsoToFd = -1;
struct sigaction previous[32];

void onFatal(int signal) {
    for (const int fd : {STDERR_FILENO, alsoToFd}) {
        if (fd < 0) continue;
        const char prefix[] = "\ndied in ";
        [[maybe_unused]] ssize_t w = write(fd, prefix, sizeof prefix - 1);
        w = write(fd, note, std::strlen(note));
        w = write(fd, "\n", 1);
    }
    if (signal == SIGALRM) _exit(124);  // a watchdog: nothing happens again
    sigaction(signal, &previous[signal], nullptr);  // the fault happens again, to the handler before
}

#ifdef QUOBBLER_SANITIZER_DEATH_CALLBACK
// A sanitizer that stops the process exits without a signal: it reports through this instead.
void onSanitizerDeath() { onFatal(0); }
#endif
}  // namespace

bool startsTheProgram(const ClassInfo* c) {
    return c->isSubclassOf(ClassInfo::forName("Main")) || c->name() == "ApplicationMain";
}

bool makesAGame(const ClassInfo* c) { return c->isSubclassOf(ClassInfo::forName("finch.FinGame")) || startsTheProgram(c); }

bool endsTheRun(const ClassInfo* c, const std::string& name) {
    static const std::set<std::string> ends = {
        "ApplicationMain.main",                                 // runs the program until it ends
        "ApplicationMain.create",                               // the same
        "wren.app.Application.exec",                            // runs the main loop until the program ends
        "heron.display.Application.exec",                       // the same
        "wren._internal.backend.native.NativeApplication.exec",  // the same
        "wren._internal.backend.native.NativeApplication.exit",  // ends the process
    };
    for (const ClassInfo* k = c; k; k = k->base()) {
        if (ends.contains(k->name() + "." + name)) return true;
    }
    return false;
}

const std::vector<const ClassInfo*>& registeredClasses() {
    static const std::vector<const ClassInfo*> classes = [] {
        std::vector<const ClassInfo*> all = ClassInfo::all();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        return all;
    }();
    return classes;
}

std::vector<const ClassInfo*> sweepOrder() {
    std::vector<const ClassInfo*> order;
    const auto& all = registeredClasses();
    for (const ClassInfo* c : all) {
        if (!makesAGame(c)) order.push_back(c);
    }
    for (const ClassInfo* c : all) {
        if (makesAGame(c) && !startsTheProgram(c)) order.push_back(c);
    }
    for (const char* name : {"Main", "DocumentClass", "ApplicationMain"}) order.push_back(ClassInfo::forName(name));
    return order;
}

Ref<Object> ByNameMakers::make(const ClassInfo* c) {
    if (!sample(c)) return nullptr;
    try {
        return keep(c->create({}));
    } catch (const std::exception&) {
        return nullptr;
    }
}

Ref<Object> ByNameMakers::keep(Ref<Object> made) {
    const ClassInfo* c = made ? made->getClass() : nullptr;
    if (c && makesAGame(c)) kept_.push_back(made);
    return made;
}

const Ref<Object>& ByNameMakers::sample(const ClassInfo* c) {
    static const Ref<Object> none;
    if (!late && makesAGame(c)) return none;
    auto [it, added] = samples_.try_emplace(c, nullptr);
    if (!added) return it->second;
    ByNameSweepNote making(std::string(ByNameSweepNote::current()) + ", making " + c->name());
    try {
        it->second = c->create({});
    } catch (const std::exception&) {
    }
    return it->second;
}

const ClassInfo* ByNameMakers::classFor(const std::type_info& type, bool (*accepts)(const Object*)) {
    auto [it, added] = forType_.try_emplace(&type, nullptr);
    if (!added) return it->second;
    const ClassInfo* any = nullptr;
    for (const ClassInfo* c : registeredClasses()) {
        const Ref<Object>& made = sample(c);
        if (!made || !accepts(made.get())) continue;
        if (typeid(*made) == type) return it->second = c;
        if (!any) any = c;
    }
    return it->second = any;
}

const ClassInfo* ByNameMakers::selfFor(const ClassInfo* c) {
    if (sample(c)) return c;
    for (const ClassInfo* sub : registeredClasses()) {
        if (sub != c && sub->isSubclassOf(c) && sample(sub)) return sub;
    }
    return nullptr;
}

void tellWhereTheProcessDies(int alsoTo) {
    alsoToFd = alsoTo;
#ifdef QUOBBLER_SANITIZER_DEATH_CALLBACK
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) {
        struct sigaction action = {};
        action.sa_handler = onFatal;
        sigaction(s, &action, &previous[s]);
    }
}

ByNameSweepNote::ByNameSweepNote(const std::string& what) : previous_(note) {
    std::snprintf(note, kNoteSize, "%s", what.c_str());
}

ByNameSweepNote::~ByNameSweepNote() { std::snprintf(note, kNoteSize, "%s", previous_.c_str()); }

bool ByNameSweepNote::share(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    void* shared = MAP_FAILED;
    if (ftruncate(fd, kNoteSize) == 0) shared = mmap(nullptr, kNoteSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared == MAP_FAILED) return false;
    note = static_cast<char*>(shared);
    return true;
}

std::string ByNameSweepNote::readShared(const std::string& path) {
    char text[kNoteSize + 1] = "";
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "";
    const ssize_t n = read(fd, text, kNoteSize);
    close(fd);
    return std::string(text, n > 0 ? strnlen(text, static_cast<size_t>(n)) : 0);
}

const char* ByNameSweepNote::current() { return note; }

}  // namespace testsupport
