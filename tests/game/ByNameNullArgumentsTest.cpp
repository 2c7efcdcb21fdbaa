// Every entry of the class registry that takes an object argument, called by name with null in
// that argument and with the argument left out, on a running game: each refuses with the runtime's
// error or goes on, and none crashes. The registry has every layer's classes here, as the program
// links them all. Calls may open windows, play sounds or change the game, so the sweep runs in a
// child process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include "game/GameOnStage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;
using runtime::Value;

// Entries whose call ends the process or never returns, whatever their arguments.
const std::set<std::string> kEnds = {
    "ApplicationMain.main",                                 // runs the program until it ends
    "ApplicationMain.create",                               // the same
    "wren.app.Application.exec",                            // runs the main loop until the program ends
    "heron.display.Application.exec",                       // the same
    "wren._internal.backend.native.NativeApplication.exec",  // the same
    "wren._internal.backend.native.NativeApplication.exit",  // ends the process
};

constexpr size_t kArguments = 16;

// The argument at position k while the sweep finds out what an entry takes: a number no call
// reads as an object, so each conversion to an object tells the watch which position it was.
Value marker(size_t k) { return Value(static_cast<double>(k) + 0.25); }

std::optional<size_t> markerPosition(const Value& v) {
    if (!v.isFloat()) return std::nullopt;
    const double k = v.toFloat() - 0.25;
    if (!(k >= 0 && k < kArguments) || k != static_cast<double>(static_cast<size_t>(k))) return std::nullopt;
    return static_cast<size_t>(k);
}

struct Wanted {
    const std::type_info* type;
    bool (*accepts)(const Object*);
};

class Watch final : public runtime::KindWatch {
public:
    void missed(const Value& value, const std::type_info& type, bool (*accepts)(const Object*)) noexcept override {
        if (auto k = markerPosition(value)) wanted.try_emplace(*k, Wanted{&type, accepts});
    }
    std::map<size_t, Wanted> wanted;
};

// The entry being called, written out if the process dies in it.
char current[512] = "";

// The program's start: the entry class, which makes a game, and the start-up that makes one on a
// stage.
bool startsTheProgram(const ClassInfo* c) {
    return c->isSubclassOf(ClassInfo::forName("Main")) || c->name() == "ApplicationMain";
}
// A new game takes the framework over from the running one, and its end takes the framework down.
bool makesAGame(const ClassInfo* c) { return c->isSubclassOf(ClassInfo::forName("finch.FinGame")) || startsTheProgram(c); }

// How each registered class is made fresh for a call: its constructor with no arguments (an object
// made empty is no object in use). One instance of each is kept to find the classes that an
// argument takes.
class Makers {
public:
    Ref<Object> make(const ClassInfo* c) {
        if (!sample(c)) return nullptr;
        try {
            return keep(c->create({}));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // Games are kept to the end of the sweep: the framework lives as long as one does.
    Ref<Object> keep(Ref<Object> made) {
        const ClassInfo* c = made ? made->getClass() : nullptr;
        if (c && makesAGame(c)) kept_.push_back(made);
        return made;
    }
    const Ref<Object>& sample(const ClassInfo* c) {
        static const Ref<Object> none;
        if (!late && makesAGame(c)) return none;
        auto [it, added] = samples_.try_emplace(c, nullptr);
        if (!added) return it->second;
        const std::string entry = current;
        std::snprintf(current, sizeof current, "%s, making %s", entry.c_str(), c->name().c_str());
        try {
            it->second = c->create({});
        } catch (const std::exception&) {
        }
        std::snprintf(current, sizeof current, "%s", entry.c_str());
        return it->second;
    }
    // Whether games may be made: only once everything else is done.
    bool late = false;
    // A class whose instances are `wanted`: the class of exactly that type first, else the first
    // by name that is one; null when none can be made.
    const ClassInfo* classFor(const Wanted& wanted, const std::vector<const ClassInfo*>& classes) {
        auto [it, added] = forType_.try_emplace(wanted.type, nullptr);
        if (!added) return it->second;
        const ClassInfo* any = nullptr;
        for (const ClassInfo* c : classes) {
            const Ref<Object>& made = sample(c);
            if (!made || !wanted.accepts(made.get())) continue;
            if (typeid(*made) == *wanted.type) return it->second = c;
            if (!any) any = c;
        }
        return it->second = any;
    }
    // A class whose instances have the methods of `c`: itself, else a subclass that can be made.
    const ClassInfo* selfFor(const ClassInfo* c, const std::vector<const ClassInfo*>& classes) {
        if (sample(c)) return c;
        for (const ClassInfo* sub : classes) {
            if (sub != c && sub->isSubclassOf(c) && sample(sub)) return sub;
        }
        return nullptr;
    }

private:
    std::map<const ClassInfo*, Ref<Object>> samples_;
    std::vector<Ref<Object>> kept_;
    std::map<const std::type_info*, const ClassInfo*> forType_;
};

// What an argument position takes: an instance of a registered class, or a value of a runtime kind.
struct Filler {
    const ClassInfo* made = nullptr;
    Value (*kind)() = nullptr;
};

std::optional<Filler> fillerFor(const Wanted& w, Makers& makers, const std::vector<const ClassInfo*>& classes) {
    if (*w.type == typeid(runtime::Array)) return Filler{nullptr, [] { return Value::array(); }};
    if (*w.type == typeid(runtime::DynamicObject)) return Filler{nullptr, [] { return Value::object(); }};
    if (*w.type == typeid(runtime::FunctionObject)) {
        return Filler{nullptr, [] { return Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })); }};
    }
    if (const ClassInfo* c = makers.classFor(w, classes)) return Filler{c, nullptr};
    return std::nullopt;
}

struct sigaction previous[32];

void onFatal(int signal) {
    const char prefix[] = "\ndied in ";
    [[maybe_unused]] ssize_t w = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    w = write(STDERR_FILENO, current, std::strlen(current));
    w = write(STDERR_FILENO, "\n", 1);
    sigaction(signal, &previous[signal], nullptr);  // the fault happens again, to the handler before
}

void tellWhereTheProcessDies() {
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action = {};
        action.sa_handler = onFatal;
        sigaction(s, &action, &previous[s]);
    }
}

struct Entry {
    std::string name;
    std::function<Value(runtime::Args)> call;  // null when the entry cannot be reached
};

enum class Outcome { Returned, RuntimeError, OtherError };

struct Sweep {
    std::vector<const ClassInfo*> classes;
    Makers makers;
    Watch watch;
    size_t entries = 0;
    size_t takingObjects = 0;
    size_t calls = 0;
    size_t unreachable = 0;  // methods of classes of which no instance can be made
    std::vector<std::string> problems;

    Outcome run(const Entry& e, const std::vector<Value>& args, std::string& what) {
        ++calls;
        try {
            e.call(args);
            return Outcome::Returned;
        } catch (const runtime::Exception&) {
            return Outcome::RuntimeError;
        } catch (const std::exception& x) {
            what = typeid(x).name() + std::string(": ") + x.what();
        } catch (...) {
            what = "a thrown value that is no exception";
        }
        return Outcome::OtherError;
    }

    std::vector<Value> arguments(const std::map<size_t, Filler>& positions, size_t count) {
        std::vector<Value> args;
        for (size_t k = 0; k < count; ++k) {
            auto it = positions.find(k);
            if (it == positions.end()) args.push_back(marker(k));
            else if (it->second.made) args.push_back(Value(makers.make(it->second.made)));
            else args.push_back(it->second.kind());
        }
        return args;
    }

    void sweep(const Entry& e) {
        ++entries;
        std::snprintf(current, sizeof current, "%s", e.name.c_str());
        // Find out, one call at a time, which positions the entry converts to objects, filling
        // each with an object of the class it asked for.
        std::map<size_t, Filler> positions;
        std::set<size_t> unfilled;
        Outcome filled = Outcome::Returned;
        for (size_t round = 0; round <= kArguments; ++round) {
            watch.wanted.clear();
            std::string what;
            runtime::setKindWatch(&watch);
            filled = run(e, arguments(positions, kArguments), what);
            runtime::setKindWatch(nullptr);
            bool learned = false;
            for (const auto& [k, wanted] : watch.wanted) {
                if (positions.contains(k) || unfilled.contains(k)) continue;
                if (auto filler = fillerFor(wanted, makers, classes)) {
                    positions.emplace(k, *filler);
                    learned = true;
                } else {
                    unfilled.insert(k);
                }
            }
            if (!learned) break;
        }
        for (size_t k : unfilled) positions.emplace(k, Filler{nullptr, [] { return Value(); }});
        if (positions.empty()) return;
        ++takingObjects;
        for (const auto& [k, filler] : positions) {
            std::vector<Value> withNull = arguments(positions, kArguments);
            withNull[k] = Value();
            for (const auto& [args, form] : {std::pair{withNull, "null"}, std::pair{arguments(positions, k), "nothing"}}) {
                std::snprintf(current, sizeof current, "%s with %s at %zu", e.name.c_str(), form, k);
                std::string what;
                if (run(e, args, what) == Outcome::OtherError && filled != Outcome::OtherError) {
                    problems.push_back(std::string(current) + ": " + what);
                }
            }
        }
    }

    void sweepAll() {
        classes = ClassInfo::all();
        std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        // Games last, and last of all the program's start, which takes the framework down with
        // it: the entry class, the document class that builds it on a stage, the start-up.
        for (const ClassInfo* c : classes) {
            if (!makesAGame(c)) sweepClass(c);
        }
        makers.late = true;
        for (const ClassInfo* c : classes) {
            if (makesAGame(c) && !startsTheProgram(c)) sweepClass(c);
        }
        for (const char* name : {"Main", "DocumentClass", "ApplicationMain"}) sweepClass(ClassInfo::forName(name));
    }

    void sweepClass(const ClassInfo* c) {
        {
            if (c->canCreate()) {
                Entry e{c->name() + ".new", [this, c](runtime::Args a) { return Value(makers.keep(c->create(a))); }};
                if (!kEnds.contains(e.name)) sweep(e);
            }
            for (const std::string& name : c->staticNames()) {
                const std::string full = c->name() + "." + name;
                if (kEnds.contains(full)) continue;
                Value member;
                try {
                    member = c->getStatic(name);
                } catch (const std::exception&) {
                    continue;
                }
                if (member.isFunction()) sweep({full, [member](runtime::Args a) { return member.call(a); }});
            }
            const ClassInfo* self = nullptr;
            for (const std::string& name : c->methodNames()) {
                const runtime::MethodInfo* m = c->findMethod(name);
                if (c->base() && c->base()->findMethod(name) == m) continue;  // swept with the base
                const std::string full = c->name() + "." + name;
                if (kEnds.contains(full)) continue;
                if (!self) self = makers.selfFor(c, classes);
                if (!self) {
                    ++unreachable;
                    continue;
                }
                sweep({full, [this, self, m](runtime::Args a) {
                           Ref<Object> object = makers.make(self);
                           if (!object) throw runtime::Exception("Null Object Reference");
                           return m->call(*object, a);
                       }});
            }
        }
    }
};

class ByNameNullArguments : public testsupport::GameOnStage {};

TEST_F(ByNameNullArguments, EveryEntryRefusesOrTakesANullObjectWithoutCrashing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto sweep = [] {
        tellWhereTheProcessDies();
        Sweep sweep;
        sweep.sweepAll();
        for (const std::string& p : sweep.problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "swept %zu entries, %zu taking objects, in %zu calls (%zu methods without an instance); %zu problems\n",
                     sweep.entries, sweep.takingObjects, sweep.calls, sweep.unreachable, sweep.problems.size());
        std::fflush(stderr);
        std::_Exit(sweep.problems.empty() ? 0 : 1);
    };
    EXPECT_EXIT(sweep(), ::testing::ExitedWithCode(0), "swept [0-9]+ entries, [0-9]+ taking objects");
}

// Every member of every class that reads as an enumeration value, written by name with a value of
// another enumeration, with text or with an index out of range: each is refused and the member kept.
TEST_F(ByNameNullArguments, EveryEnumerationMemberRefusesWhatIsNoneOfItsValues) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto sweep = [] {
        tellWhereTheProcessDies();
        std::vector<const ClassInfo*> classes = ClassInfo::all();
        std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        const runtime::EnumInfo& one = *runtime::EnumInfo::forName("finch.util.FinVerticalAlign");
        const runtime::EnumInfo& other = *runtime::EnumInfo::forName("finch.util.FinHorizontalAlign");
        Makers makers;
        size_t members = 0;
        std::vector<std::string> problems;
        for (const bool games : {false, true}) {
          makers.late = games;
          for (const ClassInfo* c : classes) {
            if (makesAGame(c) != games) continue;
            Ref<Object> object = makers.make(c);
            if (!object) continue;
            for (const std::string& name : c->instanceFields()) {
                const runtime::FieldInfo* f = c->findField(name);
                if (!f || (!f->set && !f->setter)) continue;
                Value before;
                try {
                    before = c->getField(*object, name);
                } catch (const std::exception&) {
                    continue;
                }
                const runtime::EnumValue* e = before.asEnum();
                if (!e || !e->type) continue;
                ++members;
                const runtime::EnumInfo& foreign = e->type == &one ? other : one;
                const Value wrong[] = {Value(foreign.singleton(0)), Value(e->constructorName()),
                                       Value(static_cast<int32_t>(e->type->constructors().size()))};
                for (const bool property : {false, true}) {
                    for (const Value& v : wrong) {
                        const std::string what = c->name() + "." + name + (property ? " as a property" : "") + " = " + v.toString();
                        std::snprintf(current, sizeof current, "%s", what.c_str());
                        bool refused = false;
                        try {
                            property ? c->setProperty(*object, name, v) : c->setField(*object, name, v);
                        } catch (const runtime::Exception&) {
                            refused = true;
                        }
                        if (!refused) problems.push_back(what + ": taken");
                        else if (!(c->getField(*object, name) == before)) problems.push_back(what + ": changed the member");
                    }
                }
            }
          }
        }
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "checked %zu members; %zu problems\n", members, problems.size());
        std::fflush(stderr);
        std::_Exit(problems.empty() && members > 0 ? 0 : 1);
    };
    EXPECT_EXIT(sweep(), ::testing::ExitedWithCode(0), "checked [0-9]+ members");
}

}  // namespace
