// The whole by-name registry driven as a caller by name would drive it, on a running game: every
// constructor, static function and method (a base's on every subclass too) called with null, with
// nothing and with an array holding null where it takes an object, and with its arguments missing;
// every field, property and static written with null, with an object of an unrelated class, with
// an array holding null and, where it holds a number, with NaN, the infinities and 2^31, and its
// owner then used (its methods called, a display object drawn in a frame). Each case is the
// runtime's error or harmless, never the end of the process.
//
// Calls may open windows, play sounds or change the game, and a crash must not end the sweep: the
// classes are swept in child processes, several at once, and a child that dies is counted and
// replaced by one that goes on from the next class.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include "Eventually.h"
#include "TempDir.h"
#include "game/ByNameSweep.h"
#include "game/GameOnStage.h"
#include "game/PlayStageFixture.h"
#include "heron/_Vector/ObjectVector.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/utils/Bytes.h"

extern char** environ;

namespace {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;
using runtime::Value;
using testsupport::ByNameSweepNote;

constexpr size_t kArguments = 16;
constexpr int kShards = 4;
// The watchdog's budget for one class, in the child's processor time (all its threads): a busy
// machine, which stretches a class's wall time, spends none of it. Far above what the longest class
// takes, so that only a class stuck in a loop runs it out.
constexpr long kProcessorSecondsAClass = 300;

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

// What an argument position takes: an instance of a registered class, or a value of a runtime kind.
struct Filler {
    const ClassInfo* made = nullptr;
    Value (*kind)() = nullptr;
    bool array = false;
};

Value arrayHoldingNull() { return Value::array(std::vector<Value>{Value()}); }

enum class Outcome { Returned, RuntimeError, OtherError };

struct Counts {
    size_t classes = 0, entries = 0, calls = 0, writes = 0, statics = 0;
};

// One child's share of the sweep, every class of its shard from a given one on.
class Sweep {
public:
    Sweep(testsupport::GameHarness& game, FILE* log) : game_(game), log_(log) {}

    void sweepClass(const ClassInfo* c) {
        if (testsupport::makesAGame(c)) makers_.late = true;
        ++counts.classes;
        sweepCalls(c);
        sweepWrites(c);
        sweepStatics(c);
    }

    Counts counts;

private:
    Outcome run(const std::function<Value(runtime::Args)>& call, const std::vector<Value>& args, std::string& what) {
        ++counts.calls;
        try {
            call(args);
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

    void problem(const std::string& what) {
        std::fprintf(log_, "problem %s: %s\n", ByNameSweepNote::current(), what.c_str());
        std::fflush(log_);
    }

    std::optional<Filler> fillerFor(const Wanted& w) {
        if (*w.type == typeid(runtime::Array)) return Filler{nullptr, [] { return Value::array(); }, true};
        if (*w.type == typeid(runtime::DynamicObject)) return Filler{nullptr, [] { return Value::object(); }};
        if (*w.type == typeid(runtime::FunctionObject)) {
            return Filler{nullptr, [] { return Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })); }};
        }
        if (const ClassInfo* c = makers_.classFor(*w.type, w.accepts)) return Filler{c, nullptr};
        return std::nullopt;
    }

    std::vector<Value> arguments(const std::map<size_t, Filler>& positions, size_t count) {
        std::vector<Value> args;
        for (size_t k = 0; k < count; ++k) {
            auto it = positions.find(k);
            if (it == positions.end()) args.push_back(marker(k));
            else if (it->second.made) args.push_back(Value(makers_.make(it->second.made)));
            else args.push_back(it->second.kind());
        }
        return args;
    }

    // One entry: found out which positions it takes as objects, then called with null, nothing and
    // an array holding null there, and with no arguments at all.
    void sweepEntry(const std::string& name, const std::function<Value(runtime::Args)>& call) {
        ++counts.entries;
        ByNameSweepNote note(name);
        std::map<size_t, Filler> positions;
        std::set<size_t> unfilled;
        Outcome filled = Outcome::Returned;
        for (size_t round = 0; round <= kArguments; ++round) {
            watch_.wanted.clear();
            std::string what;
            runtime::setKindWatch(&watch_);
            filled = run(call, arguments(positions, kArguments), what);
            runtime::setKindWatch(nullptr);
            bool learned = false;
            for (const auto& [k, wanted] : watch_.wanted) {
                if (positions.contains(k) || unfilled.contains(k)) continue;
                if (auto filler = fillerFor(wanted)) {
                    positions.emplace(k, *filler);
                    learned = true;
                } else {
                    unfilled.insert(k);
                }
            }
            if (!learned) break;
        }
        for (size_t k : unfilled) positions.emplace(k, Filler{nullptr, [] { return Value(); }});
        const auto attempt = [&](const std::vector<Value>& args, const std::string& form) {
            ByNameSweepNote with(name + " with " + form);
            std::string what;
            if (run(call, args, what) == Outcome::OtherError && filled != Outcome::OtherError) problem(what);
        };
        attempt({}, "no arguments");
        for (const auto& [k, filler] : positions) {
            std::vector<Value> withNull = arguments(positions, kArguments);
            withNull[k] = Value();
            attempt(withNull, "null at " + std::to_string(k));
            attempt(arguments(positions, k), "nothing from " + std::to_string(k));
            if (filler.array) {
                std::vector<Value> holdingNull = arguments(positions, kArguments);
                holdingNull[k] = arrayHoldingNull();
                attempt(holdingNull, "an array holding null at " + std::to_string(k));
            }
        }
    }

    void sweepCalls(const ClassInfo* c) {
        if (c->canCreate() && !testsupport::endsTheRun(c, "new")) {
            sweepEntry(c->name() + ".new", [this, c](runtime::Args a) { return Value(makers_.keep(c->create(a))); });
        }
        for (const std::string& name : c->staticNames()) {
            if (testsupport::endsTheRun(c, name)) continue;
            Value member;
            try {
                member = c->getStatic(name);
            } catch (const std::exception&) {
                continue;
            }
            if (member.isFunction()) sweepEntry(c->name() + "." + name, [member](runtime::Args a) { return member.call(a); });
        }
        // Every method the class answers, its bases' too: a base's entry runs the subclass's override.
        const ClassInfo* self = makers_.selfFor(c);
        if (!self) return;
        for (const std::string& name : c->methodNames()) {
            if (testsupport::endsTheRun(c, name)) continue;
            const runtime::MethodInfo* m = c->findMethod(name);
            sweepEntry(c->name() + "." + name, [this, self, m](runtime::Args a) {
                Ref<Object> object = makers_.make(self);
                if (!object) throw runtime::Exception("Null Object Reference");
                return m->call(*object, a);
            });
        }
    }

    // What a caller may write into a member that reads `before`.
    std::vector<std::pair<Value, std::string>> hostileValues(const Value& before) {
        std::vector<std::pair<Value, std::string>> values = {{Value(), "null"}, {arrayHoldingNull(), "an array holding null"}};
        const Ref<Object> held = before.asObject();
        const char* foreignClass = held && held->getClass() && held->getClass()->name().rfind("heron.geom.", 0) == 0 ? "kite.geom.Vec3" : "heron.geom.Point";
        if (const ClassInfo* f = ClassInfo::forName(foreignClass)) {
            if (Ref<Object> foreign = makers_.make(f)) values.emplace_back(Value(foreign), std::string("a ") + foreignClass);
        }
        if (before.isNumber() && !before.asEnum()) {
            values.emplace_back(Value(std::nan("")), "NaN");
            values.emplace_back(Value(HUGE_VAL), "Infinity");
            values.emplace_back(Value(-HUGE_VAL), "-Infinity");
            values.emplace_back(Value(2147483648.0), "2^31");
        }
        return values;
    }

    // The owner after a write: every method called without arguments, and a display object drawn.
    void use(const ClassInfo* c, const Ref<Object>& object) {
        for (const std::string& name : c->methodNames()) {
            if (testsupport::endsTheRun(c, name)) continue;
            const runtime::MethodInfo* m = c->findMethod(name);
            ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", then " + name);
            std::string what;
            if (run([&](runtime::Args a) { return m->call(*object, a); }, {}, what) == Outcome::OtherError) problem(what);
        }
        draw(object);
    }

    void draw(const Ref<Object>& object) {
        auto* shown = dynamic_cast<heron::display::DisplayObject*>(object.get());
        if (!shown || dynamic_cast<heron::display::Stage*>(shown)) return;
        // Nothing is drawn once a call closed the window.
        heron::display::Stage* stage = game_.stage();
        if (!stage) return;
        ByNameSweepNote note(std::string(ByNameSweepNote::current()) + ", drawn");
        const Ref<heron::display::DisplayObject> keep(shown);
        try {
            stage->addChild(shown);
        } catch (const runtime::Exception&) {
            return;
        }
        bool rendered = true;
        try {
            game_.frames(1);
        } catch (const runtime::Exception&) {
            rendered = false;
        }
        try {
            if (shown->parent) shown->parent->removeChild(shown);
        } catch (const runtime::Exception&) {
        }
        // The stage lets go of a child removed from it when it next renders. A frame that failed
        // did not render, and what made it fail (the object drawn, still listening to every frame)
        // would fail every frame after it: nothing removed would be let go again, and the child
        // would hold every object drawn from then on. The stage lets go at once instead; what the
        // object holds for drawing goes with it.
        if (!rendered) stage->__removedChildren->set_length(0);
    }

    void sweepWrites(const ClassInfo* c) {
        const ClassInfo* self = makers_.selfFor(c);
        if (!self) return;
        for (const std::string& name : c->fieldNames()) {
            const runtime::FieldInfo* f = c->findField(name);
            if (!f || (!f->set && !f->setter)) continue;
            Value before;
            {
                Ref<Object> sample = makers_.make(self);
                if (!sample) return;
                try {
                    before = c->getField(*sample, name);
                } catch (const std::exception&) {
                }
            }
            for (const bool property : {false, true}) {
                if (property ? !f->setter : !(f->set || !f->get)) continue;
                for (const auto& hostile : hostileValues(before)) {
                    const Value& value = hostile.first;
                    const std::string& form = hostile.second;
                    // The note outlives the object: its release runs destructors, which must not fail either.
                    ByNameSweepNote note(c->name() + "." + name + (property ? " as a property" : "") + " = " + form);
                    Ref<Object> object = makers_.make(self);
                    if (!object) return;
                    ++counts.writes;
                    std::string what;
                    const Outcome written = run(
                        [&](runtime::Args) {
                            property ? c->setProperty(*object, name, value) : c->setField(*object, name, value);
                            return Value();
                        },
                        {}, what);
                    if (written == Outcome::OtherError) problem(what);
                    if (written == Outcome::Returned) use(self, object);
                }
            }
        }
    }

    void sweepStatics(const ClassInfo* c) {
        for (const std::string& name : c->staticNames()) {
            const runtime::StaticInfo* s = c->findStatic(name);
            if (!s || !s->set) continue;
            Value before;
            try {
                before = s->get();
            } catch (const std::exception&) {
                continue;
            }
            for (const auto& hostile : hostileValues(before)) {
                const Value& value = hostile.first;
                const std::string& form = hostile.second;
                ++counts.statics;
                ByNameSweepNote note(c->name() + "." + name + " (static) = " + form);
                std::string what;
                const Outcome written = run([&](runtime::Args) { s->set(value); return Value(); }, {}, what);
                if (written == Outcome::OtherError) problem(what);
                if (written == Outcome::Returned) {
                    // The class used: its functions called without arguments, a fresh instance used.
                    for (const std::string& other : c->staticNames()) {
                        const runtime::StaticInfo* fn = c->findStatic(other);
                        if (testsupport::endsTheRun(c, other) || fn->set) continue;
                        ByNameSweepNote then(std::string(ByNameSweepNote::current()) + ", then " + other);
                        if (run([&](runtime::Args a) { return fn->get().call(a); }, {}, what) == Outcome::OtherError) problem(what);
                    }
                    const ClassInfo* self = makers_.selfFor(c);
                    Ref<Object> object;
                    if (self) {
                        ByNameSweepNote made(std::string(ByNameSweepNote::current()) + ", then new");
                        if (run([&](runtime::Args) { object = self->create({}); return Value(); }, {}, what) == Outcome::OtherError) problem(what);
                    }
                    if (object) use(self, object);
                    ByNameSweepNote drawn(std::string(ByNameSweepNote::current()) + ", then a frame");
                    try {
                        game_.frames(1);
                    } catch (const runtime::Exception&) {
                    }
                }
                ByNameSweepNote restored(c->name() + "." + name + " (static) given back");
                if (run([&](runtime::Args) { s->set(before); return Value(); }, {}, what) == Outcome::OtherError) problem(what);
            }
        }
    }

    testsupport::GameHarness& game_;
    FILE* log_;
    testsupport::ByNameMakers makers_;
    Watch watch_;
};

// Pictures decode once for the whole sweep: a class that decodes a stored picture whenever it is
// made (the preloader's two sprites, on every call of onInit) is made thousands of times here,
// where the program makes it once. Each decode of bytes seen before gives a copy of what they
// decoded to.
class DecodeOnce {
public:
    DecodeOnce() : real_(CFFI::wren_image_load_bytes) {
        self_ = this;
        CFFI::wren_image_load_bytes = &decode;
    }
    ~DecodeOnce() {
        CFFI::wren_image_load_bytes = real_;
        self_ = nullptr;
    }
    DecodeOnce(const DecodeOnce&) = delete;
    DecodeOnce& operator=(const DecodeOnce&) = delete;

private:
    using CFFI = wren::_internal::backend::native::NativeCFFI;

    static Value decode(const Value& bytes, const Value& buffer) {
        const auto held = bytes.as<wren::utils::Bytes>();
        if (!held || !held->getData()) return self_->real_(bytes, buffer);
        std::string key(reinterpret_cast<const char*>(held->getData()), held->blockLength());
        auto found = self_->decoded_.find(key);
        if (found == self_->decoded_.end()) {
            const Value result = self_->real_(bytes, buffer);
            const auto picture = result.as<wren::graphics::ImageBuffer>();
            if (!picture) return result;
            found = self_->decoded_.emplace(std::move(key), picture->clone()).first;
        }
        return Value(found->second->clone());
    }

    static inline DecodeOnce* self_ = nullptr;
    decltype(CFFI::wren_image_load_bytes) real_;
    std::map<std::string, Ref<wren::graphics::ImageBuffer>> decoded_;
};

// The order classes are swept in: games late, and last of all the program's start, which takes
// the framework down with it.
std::vector<const ClassInfo*> sweepOrder() {
    std::vector<const ClassInfo*> order;
    const auto& all = testsupport::registeredClasses();
    for (const ClassInfo* c : all) {
        if (!testsupport::makesAGame(c)) order.push_back(c);
    }
    for (const ClassInfo* c : all) {
        if (testsupport::makesAGame(c) && !testsupport::startsTheProgram(c)) order.push_back(c);
    }
    for (const char* name : {"Main", "DocumentClass", "ApplicationMain"}) order.push_back(ClassInfo::forName(name));
    return order;
}

// The child: environment QUOBBLER_BY_NAME_SWEEP = "<shard> <from> <log path>".
TEST(ByNameSweepChild, SweepsItsShard) {
    const char* job = std::getenv("QUOBBLER_BY_NAME_SWEEP");
    if (!job) GTEST_SKIP() << "a child of ByNameSweep";
    int shard = 0;
    size_t from = 0;
    char logPath[4096] = "";
    ASSERT_EQ(std::sscanf(job, "%d %zu %4095s", &shard, &from, logPath), 3);
    FILE* log = std::fopen(logPath, "a");
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(ByNameSweepNote::share(std::string(logPath) + ".note"));
    testsupport::PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
    stage.game.readBack(false);
    const DecodeOnce decodeOnce;
    Sweep sweep(stage.game, log);
    const std::vector<const ClassInfo*> order = sweepOrder();
    // One class alone, to look at its crash in a debugger: QUOBBLER_BY_NAME_SWEEP_ONLY=<class name>.
    const char* only = std::getenv("QUOBBLER_BY_NAME_SWEEP_ONLY");
    for (size_t i = from; i < order.size(); ++i) {
        if (only ? order[i]->name() != only : static_cast<int>(i % kShards) != shard) continue;
        std::fprintf(log, "class %zu %s\n", i, order[i]->name().c_str());
        std::fflush(log);
        ByNameSweepNote note(order[i]->name());
        // A class that takes longer is stuck: the watchdog ends the child (SIGPROF), naming where.
        const itimerval budget{{0, 0}, {kProcessorSecondsAClass, 0}};
        setitimer(ITIMER_PROF, &budget, nullptr);
        const auto processorBefore = testsupport::processorTime();
        sweep.sweepClass(order[i]);
        std::fprintf(log, "counts %zu %zu %zu %zu %zu %.1f\n", sweep.counts.classes, sweep.counts.entries, sweep.counts.calls,
                     sweep.counts.writes, sweep.counts.statics,
                     std::chrono::duration<double>(testsupport::processorTime() - processorBefore).count());
    }
    std::fprintf(log, "finished\n");
    std::fflush(log);
    std::_Exit(0);  // what the sweep left behind (games, windows) is not taken down
}

struct Shard {
    int index = 0;
    pid_t pid = 0;
    std::string log;
    std::string errors;
    size_t read = 0;  // lines of the log already taken
    std::streamoff errorsFrom = 0;  // where the running child's standard error starts
    size_t from = 0;
};

pid_t spawnChild(Shard& s) {
    {
        std::ifstream errors(s.errors, std::ios::ate);
        s.errorsFrom = errors ? static_cast<std::streamoff>(errors.tellg()) : 0;
    }
    const std::string job = "QUOBBLER_BY_NAME_SWEEP=" + std::to_string(s.index) + " " + std::to_string(s.from) + " " + s.log;
    std::vector<std::string> env{job};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QUOBBLER_BY_NAME_SWEEP=", 23) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=ByNameSweepChild.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s.errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The first line a sanitizer or the runtime wrote about the death, if any.
std::string causeIn(const std::string& errors, std::streamoff from) {
    std::ifstream in(errors);
    in.seekg(from);
    for (std::string line; std::getline(in, line);) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.find("terminate called") != std::string::npos || line.find("what():") != std::string::npos) {
            return line;
        }
    }
    return "";
}

TEST(ByNameSweep, EveryEntryAndEveryWriteIsTheRuntimesErrorOrHarmless) {
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter.rfind("ByNameSweep.", 0) != 0) GTEST_SKIP() << "sweeps in children of its own; run as its own entry";
    testsupport::TempDir dir;
    const size_t classes = sweepOrder().size();
    std::vector<Shard> shards(kShards);
    for (int k = 0; k < kShards; ++k) {
        shards[k].index = k;
        shards[k].log = dir.path() + "/shard" + std::to_string(k) + ".log";
        shards[k].errors = dir.path() + "/shard" + std::to_string(k) + ".err";
        shards[k].pid = spawnChild(shards[k]);
        ASSERT_GT(shards[k].pid, 0);
    }
    Counts total;
    size_t swept = 0;  // classes begun, each once: the child after a crash goes on from the next
    std::vector<std::string> problems, crashes;
    // The class that took the most processor time, against the watchdog's budget.
    std::string longestClass;
    double longestSeconds = 0;
    for (int running = kShards; running > 0;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        ASSERT_GT(pid, 0);
        auto it = std::find_if(shards.begin(), shards.end(), [pid](const Shard& s) { return s.pid == pid; });
        if (it == shards.end()) continue;
        Shard& s = *it;
        std::ifstream in(s.log);
        std::string line, lastClass;
        size_t lastIndex = 0, n = 0;
        bool finished = false;
        Counts last;  // the child's counts are its own, from its start
        for (; std::getline(in, line); ++n) {
            if (n < s.read) continue;
            if (line.rfind("class ", 0) == 0) {
                std::istringstream w(line.substr(6));
                w >> lastIndex >> lastClass;
                ++swept;
            } else if (line.rfind("problem ", 0) == 0) {
                problems.push_back(line.substr(8));
            } else if (line.rfind("counts ", 0) == 0) {
                std::istringstream w(line.substr(7));
                double seconds = 0;
                w >> last.classes >> last.entries >> last.calls >> last.writes >> last.statics >> seconds;
                if (seconds > longestSeconds) longestSeconds = seconds, longestClass = lastClass;
            } else if (line == "finished") {
                finished = true;
            }
        }
        total.classes += last.classes, total.entries += last.entries, total.calls += last.calls, total.writes += last.writes,
            total.statics += last.statics;
        s.read = n;
        const std::string died = ByNameSweepNote::readShared(s.log + ".note");
        if (finished && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            --running;
            continue;
        }
        const std::string how = !WIFSIGNALED(status)         ? "exit " + std::to_string(WEXITSTATUS(status))
                                : WTERMSIG(status) == SIGPROF ? "past its budget of " + std::to_string(kProcessorSecondsAClass) +
                                                                    " s of processor time"
                                                              : "signal " + std::to_string(WTERMSIG(status));
        crashes.push_back(lastClass + " (" + how + "): " + died + ": " + causeIn(s.errors, s.errorsFrom));
        s.from = lastIndex + 1;
        if (lastClass.empty() || s.from >= classes) {
            --running;
            continue;
        }
        s.pid = spawnChild(s);
        ASSERT_GT(s.pid, 0);
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
    for (const std::string& c : crashes) ADD_FAILURE() << "crashed in " << c;
    std::printf("swept %zu classes: %zu entries in %zu calls, %zu writes of fields and properties, %zu of statics; "
                "%zu crashes, %zu other errors; the longest class, %s, took %.1f s of processor time (budget %ld s)\n",
                total.classes, total.entries, total.calls, total.writes, total.statics, crashes.size(), problems.size(),
                longestClass.c_str(), longestSeconds, kProcessorSecondsAClass);
    EXPECT_EQ(swept, classes) << "every class is swept or crashed in";
}

// Every member of every class that reads as an enumeration value, written by name with a value of
// another enumeration, with text, with a fraction, a number past 32 bits or an index out of range:
// each is refused and the member kept.
class ByNameEnumerations : public testsupport::GameOnStage {};

TEST_F(ByNameEnumerations, EveryEnumerationMemberRefusesWhatIsNoneOfItsValues) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto sweep = [] {
        testsupport::tellWhereTheProcessDies();
        const runtime::EnumInfo& one = *runtime::EnumInfo::forName("finch.util.FinVerticalAlign");
        const runtime::EnumInfo& other = *runtime::EnumInfo::forName("finch.util.FinHorizontalAlign");
        testsupport::ByNameMakers makers;
        size_t members = 0;
        std::vector<std::string> problems;
        for (const bool games : {false, true}) {
            makers.late = games;
            for (const ClassInfo* c : testsupport::registeredClasses()) {
                if (testsupport::makesAGame(c) != games) continue;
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
                                           Value(static_cast<int32_t>(e->type->constructors().size())), Value(1.5),
                                           Value(4294967297.0), Value(-1)};
                    for (const bool property : {false, true}) {
                        for (const Value& v : wrong) {
                            const std::string what = c->name() + "." + name + (property ? " as a property" : "") + " = " + v.toString();
                            ByNameSweepNote note(what);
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
    EXPECT_EXIT(sweep(), ::testing::ExitedWithCode(0), "checked [0-9]+ members; 0 problems");
}

}  // namespace
