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

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Eventually.h"
#include "game/ByNameShards.h"
#include "game/ByNameSweep.h"
#include "game/GameOnStage.h"
#include "game/PlayStageFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Ref;
using runtime::Value;
using testsupport::ByNameOutcome;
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

struct Counts {
    size_t classes = 0, entries = 0, calls = 0, writes = 0, statics = 0;
};

// One child's share of the sweep, every class of its shard from a given one on.
class Sweep {
public:
    Sweep(testsupport::GameHarness& game, testsupport::ShardLog& log)
        : log_(log), use_(game, [this](const std::string& what) { problem(what); }, counts.calls) {}

    void sweepClass(const ClassInfo* c) {
        if (testsupport::makesAGame(c)) makers_.late = true;
        ++counts.classes;
        sweepCalls(c);
        sweepWrites(c);
        sweepStatics(c);
    }

    Counts counts;

private:
    ByNameOutcome run(const std::function<Value(runtime::Args)>& call, const std::vector<Value>& args, std::string& what) {
        ++counts.calls;
        return testsupport::callByName(call, args, what);
    }

    void problem(const std::string& what) { log_.problem(what); }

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
        ByNameOutcome filled = ByNameOutcome::Returned;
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
            if (run(call, args, what) == ByNameOutcome::OtherError && filled != ByNameOutcome::OtherError) problem(what);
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
    void use(const ClassInfo* c, const Ref<Object>& object) { use_.use(c, object); }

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
                    const ByNameOutcome written = run(
                        [&](runtime::Args) {
                            property ? c->setProperty(*object, name, value) : c->setField(*object, name, value);
                            return Value();
                        },
                        {}, what);
                    if (written == ByNameOutcome::OtherError) problem(what);
                    if (written == ByNameOutcome::Returned) use(self, object);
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
                const ByNameOutcome written = run([&](runtime::Args) { s->set(value); return Value(); }, {}, what);
                if (written == ByNameOutcome::OtherError) problem(what);
                if (written == ByNameOutcome::Returned) {
                    // The class used: its functions called without arguments, a fresh instance used.
                    for (const std::string& other : c->staticNames()) {
                        const runtime::StaticInfo* fn = c->findStatic(other);
                        if (testsupport::endsTheRun(c, other) || fn->set) continue;
                        ByNameSweepNote then(std::string(ByNameSweepNote::current()) + ", then " + other);
                        if (run([&](runtime::Args a) { return fn->get().call(a); }, {}, what) == ByNameOutcome::OtherError) problem(what);
                    }
                    const ClassInfo* self = makers_.selfFor(c);
                    Ref<Object> object;
                    if (self) {
                        ByNameSweepNote made(std::string(ByNameSweepNote::current()) + ", then new");
                        if (run([&](runtime::Args) { object = self->create({}); return Value(); }, {}, what) == ByNameOutcome::OtherError) problem(what);
                    }
                    if (object) use(self, object);
                    use_.frame();
                }
                ByNameSweepNote restored(c->name() + "." + name + " (static) given back");
                if (run([&](runtime::Args) { s->set(before); return Value(); }, {}, what) == ByNameOutcome::OtherError) problem(what);
            }
        }
    }

    testsupport::ShardLog& log_;
    testsupport::OwnerUse use_;
    testsupport::ByNameMakers makers_;
    Watch watch_;
};

// The child of the sweep below (testsupport::ShardJob): every class of its shard after the one
// the last child died in.
TEST(ByNameSweepChild, SweepsItsShard) {
    const auto job = testsupport::ShardJob::ofThisProcess();
    if (!job) GTEST_SKIP() << "a child of ByNameSweep";
    testsupport::ShardLog log(*job);
    ASSERT_TRUE(log.open());
    testsupport::PlayStageFixture stage;
    ASSERT_TRUE(stage.ready());
    stage.game.switchTo(runtime::Value(runtime::make<finch::FinState>()));
    stage.game.readBack(false);
    const testsupport::DecodeOnce decodeOnce;
    Sweep sweep(stage.game, log);
    const std::vector<const ClassInfo*> order = testsupport::sweepOrder();
    // One class alone, to look at its crash in a debugger: QUOBBLER_BY_NAME_SWEEP_ONLY=<class name>.
    const char* only = std::getenv("QUOBBLER_BY_NAME_SWEEP_ONLY");
    const size_t from = job->after.empty() ? 0 : std::stoul(job->after) + 1;
    for (size_t i = from; i < order.size(); ++i) {
        if (only ? order[i]->name() != only : static_cast<int>(i % kShards) != job->shard) continue;
        log.unit(order[i]->name(), kProcessorSecondsAClass);
        log.at(std::to_string(i));
        ByNameSweepNote note(order[i]->name());
        const auto processorBefore = testsupport::processorTime();
        sweep.sweepClass(order[i]);
        log.counts({sweep.counts.classes, sweep.counts.entries, sweep.counts.calls, sweep.counts.writes, sweep.counts.statics},
                   std::chrono::duration<double>(testsupport::processorTime() - processorBefore).count());
    }
    log.finished();
}

TEST(ByNameSweep, EveryEntryAndEveryWriteIsTheRuntimesErrorOrHarmless) {
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter.rfind("ByNameSweep.", 0) != 0) GTEST_SKIP() << "sweeps in children of its own; run as its own entry";
    const size_t classes = testsupport::sweepOrder().size();
    const testsupport::ShardOutcome outcome = testsupport::runShards("ByNameSweepChild.*", kShards, kProcessorSecondsAClass);
    for (const std::string& p : outcome.problems) ADD_FAILURE() << p;
    for (const std::string& c : outcome.crashes) ADD_FAILURE() << "crashed in " << c;
    std::vector<size_t> total = outcome.counts;
    total.resize(5);
    std::printf("swept %zu classes: %zu entries in %zu calls, %zu writes of fields and properties, %zu of statics; "
                "%zu crashes, %zu other errors; the longest class, %s, took %.1f s of processor time (budget %ld s)\n",
                total[0], total[1], total[2], total[3], total[4], outcome.crashes.size(), outcome.problems.size(),
                outcome.longestUnit.c_str(), outcome.longestSeconds, kProcessorSecondsAClass);
    EXPECT_EQ(outcome.units, classes) << "every class is swept or crashed in";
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
