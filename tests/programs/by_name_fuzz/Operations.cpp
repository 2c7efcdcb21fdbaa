#include "Operations.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "game/GameHarness.h"
#include "heron/display/Application.h"
#include "heron/display/Stage.h"
#include "kite/phys/Body.h"
#include "kite/shape/ShapeList.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "source/play/PlayState.h"
#include "source/play/Terrain.h"
#include "wren/ui/Window.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Value;

namespace {

constexpr size_t kArguments = 8;
// Elements of an array taken into the pool, spread over it.
constexpr size_t kElements = 8;
constexpr size_t kCells = 12;
// Entries reached from the live roots, and as many from the statics.
constexpr size_t kMostFromRoots = 2500;

// ---- values ------------------------------------------------------------------------------------

struct Hostile {
    const char* text;
    Value (*make)();
};

Value foreignObject() { return Value(ClassInfo::forName("kite.geom.Vec3")->create({})); }

constexpr Hostile kHostile[] = {
    {"null", [] { return Value(); }},
    {"NaN", [] { return Value(std::nan("")); }},
    {"Infinity", [] { return Value(HUGE_VAL); }},
    {"-Infinity", [] { return Value(-HUGE_VAL); }},
    {"2^31", [] { return Value(2147483648.0); }},
    {"-2^31", [] { return Value(static_cast<int32_t>(-2147483647 - 1)); }},
    {"2^31-1", [] { return Value(static_cast<int32_t>(2147483647)); }},
    {"2^32+1", [] { return Value(4294967297.0); }},
    {"-1", [] { return Value(-1); }},
    {"0", [] { return Value(0); }},
    {"1", [] { return Value(1); }},
    {"100", [] { return Value(100); }},
    {"0.5", [] { return Value(0.5); }},
    {"1e300", [] { return Value(1e300); }},
    {"-0", [] { return Value(-0.0); }},
    {"true", [] { return Value(true); }},
    {"\"\"", [] { return Value(std::string()); }},
    {"\"a\"", [] { return Value(std::string("a")); }},
    {"<invalid UTF-8>", [] { return Value(std::string("\xC3\x28\xFF\xFE\xED\xA0\x80")); }},
    {"\"x\"*65536", [] { return Value(std::string(65536, 'x')); }},
    {"[]", [] { return Value::array(); }},
    {"[null]", [] { return Value::array(std::vector<Value>{Value()}); }},
    {"[kite.geom.Vec3]", [] { return Value::array(std::vector<Value>{foreignObject()}); }},
    {"kite.geom.Vec3", foreignObject},
    {"{}", [] { return Value::object(); }},
    {"function", [] { return Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })); }},  // kFunction
    {"function throwing",
     [] {
         return Value(runtime::DynamicFunction([](runtime::Args) -> Value { throw runtime::Exception("thrown by a function given by name"); }));
     }},
    {"finch.util.FinVerticalAlign.TOP", [] { return Value(runtime::EnumInfo::forName("finch.util.FinVerticalAlign")->singleton(0)); }},
    {"class heron.geom.Point", [] { return Value(ClassInfo::forName("heron.geom.Point")); }},
};

constexpr size_t kFunction = 25;
static_assert(std::string_view(kHostile[kFunction].text) == "function");

// Identity for a value met again by the kind watch: the same object, or the same scalar.
bool sameValue(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    if (a.isObject()) return a.asObject() == b.asObject();
    if (a.isNumber()) return a.toFloat() == b.toFloat() || (std::isnan(a.toFloat()) && std::isnan(b.toFloat()));
    return a.isNull() || a.toString() == b.toString();
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// ---- what the registry offers ------------------------------------------------------------------

// What a class answers by name, sorted, the entries that end the run left out.
struct Members {
    std::vector<std::string> methods, readable, writable;
};

const Members& membersOf(const ClassInfo* c) {
    static std::map<const ClassInfo*, Members> known;
    auto [it, added] = known.try_emplace(c);
    if (!added) return it->second;
    Members& m = it->second;
    for (const std::string& name : c->methodNames()) {
        if (!testsupport::endsTheRun(c, name)) m.methods.push_back(name);
    }
    for (const std::string& name : c->fieldNames()) {
        const runtime::FieldInfo* f = c->findField(name);
        if (!f) continue;
        if (f->get || f->getter) m.readable.push_back(name);
        if (f->set || f->setter) m.writable.push_back(name);
    }
    for (auto* list : {&m.methods, &m.readable, &m.writable}) std::sort(list->begin(), list->end());
    return m;
}

struct ClassMember {
    const ClassInfo* c;
    std::string name;
};

// The registry's class-level entries, in a fixed order.
struct ClassLevel {
    std::vector<const ClassInfo*> constructible;
    std::vector<ClassMember> functions, readable, writable;
};

const ClassLevel& classLevel() {
    static const ClassLevel level = [] {
        ClassLevel l;
        for (const ClassInfo* c : testsupport::registeredClasses()) {
            if (c->canCreate() && !testsupport::endsTheRun(c, "new")) l.constructible.push_back(c);
            for (const std::string& name : c->staticNames()) {
                const runtime::StaticInfo* s = c->findStatic(name);
                if (!s || testsupport::endsTheRun(c, name)) continue;
                Value now;
                try {
                    now = s->get();
                } catch (const std::exception&) {
                    continue;
                }
                if (now.isFunction() && !s->set) {
                    l.functions.push_back({c, name});
                } else {
                    l.readable.push_back({c, name});
                    if (s->set) l.writable.push_back({c, name});
                }
            }
        }
        return l;
    }();
    return level;
}

// The ends an object may be given by name before it is used again; kEnd draws one of them.
const char* const kEnds[] = {"destroy", "dispose", "kill", "close"};
const char* const kEnd = "*end";

// Finds out which arguments of a call were taken as objects of a kind they are not.
class Watch final : public runtime::KindWatch {
public:
    struct Miss {
        Value value;
        const std::type_info* type;
        bool (*accepts)(const Object*);
    };
    void missed(const Value& value, const std::type_info& type, bool (*accepts)(const Object*)) noexcept override {
        if (misses.size() < 64) misses.push_back({value, &type, accepts});
    }
    std::vector<Miss> misses;
};

// ---- drawing -----------------------------------------------------------------------------------

class Draw {
public:
    explicit Draw(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint64_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

private:
    uint64_t state_;
};

}  // namespace

size_t hostileCount() { return std::size(kHostile); }
std::string hostileText(size_t index) { return kHostile[index].text; }

// ---- the pool ----------------------------------------------------------------------------------

void Pool::add(const Value& value, const std::string& name, int depth) {
    if (!(value.isObject() || value.isClass()) || entries.size() >= limit_) return;
    const void* identity = value.isClass() ? static_cast<const void*>(value.asClass()) : value.asObject().get();
    if (!seen_.insert(identity).second) return;
    entries.push_back({value, name});
    if (depth < fields_ - 1 && !nearEnd) nearEnd = entries.size() - 1;
    if (depth > 0 && !value.isFunction() && !value.isEnum() && !value.isClass()) pending_.emplace_back(entries.size() - 1, depth);
}

// Breadth first below what was added, so that what lies nearest a root is taken first.
void Pool::expand() {
    for (size_t next = 0; next < pending_.size() && entries.size() < limit_; ++next) {
        const auto [at, depth] = pending_[next];
        const Value value = entries[at].value;
        const std::string name = entries[at].name;
        if (const runtime::Array* a = value.asArray()) {
            const size_t n = a->items.size();
            for (size_t k = 0; k < std::min(n, kElements); ++k) {
                const size_t i = n <= kElements ? k : k * n / kElements;
                add(a->items[i], name + "[" + std::to_string(i) + "]", depth - 1);
            }
        } else if (const runtime::DynamicObject* d = value.asAnonymous()) {
            for (const auto& [key, item] : d->fields()) add(item, name + "." + key, depth - 1);
        } else if (const ClassInfo* c = value.classOf()) {
            for (const std::string& field : membersOf(c).readable) {
                if (c->findMethod(field)) continue;
                testsupport::ByNameSweepNote note("reading " + name + "." + field);
                try {
                    add(c->getProperty(*value.asObject(), field), name + "." + field, depth - 1);
                } catch (const std::exception&) {
                }
            }
        }
    }
    pending_.clear();
}

bool Pool::build(testsupport::GameHarness& game, int fields) {
    auto* state = dynamic_cast<play::PlayState*>(finch::FinG::get_state());
    if (!state) return false;
    limit_ = kMostFromRoots;
    fields_ = fields;
    add(Value(state), "state", fields);
    add(Value(game.stage()), "stage", fields);
    add(Value(&game.window()), "window", fields);
    add(Value(&game.application()), "application", fields);
    add(Value(game.game()), "game", fields);
    // The ground's cells that hold ground, spread over the map.
    if (state->terrain) {
        std::vector<size_t> solid;
        const auto& cells = state->terrain->cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] && cells[i]->get_shapes()->get_length() > 0) solid.push_back(i);
        }
        const size_t taken = std::min(solid.size(), kCells);
        for (size_t k = 0; k < taken; ++k) {
            const size_t i = solid[k * solid.size() / taken];
            add(Value(cells[i]), "state.terrain.cells[" + std::to_string(i) + "]", fields);
        }
    }
    expand();
    liveEnd = entries.size();
    if (!nearEnd) nearEnd = liveEnd;

    limit_ = liveEnd + kMostFromRoots;
    for (const ClassMember& s : classLevel().readable) {
        try {
            add(s.c->getStatic(s.name), s.c->name() + "." + s.name, fields - 1);
        } catch (const std::exception&) {
        }
    }
    expand();
    staticEnd = entries.size();

    // Fresh objects are made when a run first uses them, in the run's own process.
    for (const ClassInfo* c : testsupport::registeredClasses()) {
        if (testsupport::makesAGame(c) || !c->canCreate() || testsupport::endsTheRun(c, "new")) continue;
        entries.push_back({Value(c), "new " + c->name() + "()"});
    }

    const ClassInfo* display = ClassInfo::forName("heron.display.DisplayObject");
    const ClassInfo* basic = ClassInfo::forName("finch.FinBasic");
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ClassInfo* c = i < staticEnd ? entries[i].value.classOf() : entries[i].value.asClass();
        if (!c) continue;
        if (c->isSubclassOf(display)) displayed.push_back(i);
        if (c->isSubclassOf(basic)) basics.push_back(i);
        const Members& m = membersOf(c);
        if (!m.methods.empty()) callable.push_back(i);
        if (!m.readable.empty()) readable.push_back(i);
        if (!m.writable.empty()) writable.push_back(i);
        if (std::any_of(std::begin(kEnds), std::end(kEnds), [c](const char* end) { return c->findMethod(end) != nullptr; }))
            ending.push_back(i);
    }
    return true;
}

// ---- drawing a sequence ------------------------------------------------------------------------

std::vector<Operation> generate(uint64_t seed, size_t length, const Pool& pool) {
    Draw draw(seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull);
    std::vector<Operation> ops;
    std::vector<uint32_t> producers;  // operations whose result may be used
    // A pool entry among `some` (all when null): one of the live roots or what their fields hold a
    // quarter of the time, any live one another quarter, else one reached from the statics or a
    // fresh one.
    const auto pooled = [&](const std::vector<uint32_t>* some) -> Source {
        const int roll = static_cast<int>(draw.below(100));
        const size_t bounds[] = {0, roll < 25 ? pool.nearEnd : pool.liveEnd, pool.staticEnd, pool.entries.size()};
        const size_t group = roll < 50 ? 0 : roll < 75 ? 1 : 2;
        const uint32_t from = static_cast<uint32_t>(bounds[group]), to = static_cast<uint32_t>(bounds[group + 1]);
        if (!some) return {Source::Pooled, from < to ? from + draw.below(to - from) : draw.below(pool.entries.size())};
        auto first = std::lower_bound(some->begin(), some->end(), from), last = std::lower_bound(some->begin(), some->end(), to);
        if (first == last) first = some->begin(), last = some->end();
        return {Source::Pooled, first[draw.below(static_cast<uint64_t>(last - first))]};
    };
    const auto result = [&]() -> Source { return {Source::Result, producers[draw.below(producers.size())]}; };
    const auto value = [&]() -> Source {
        const int roll = static_cast<int>(draw.below(100));
        if (roll < 45) return {Source::Hostile, draw.below(hostileCount())};
        if (roll < 85 || producers.empty()) return pooled(nullptr);
        return result();
    };
    const auto receiver = [&](const std::vector<uint32_t>& some) -> Source {
        return producers.empty() || draw.chance(80) ? pooled(&some) : result();
    };
    const auto from = [&](const std::vector<uint32_t>& some) -> Source {
        if (some.empty() || (!producers.empty() && draw.chance(20))) return value();
        return {Source::Pooled, some[draw.below(some.size())]};
    };
    const Source stage{Source::Pooled, Pool::kStage}, state{Source::Pooled, Pool::kState};

    Source ended;
    bool useEnded = false;
    for (size_t i = 0; i < length; ++i) {
        Operation op;
        op.draw = static_cast<uint32_t>(draw.next());
        op.property = draw.chance(50);
        op.fit = draw.chance(50);
        op.count = draw.chance(75) ? -1 : static_cast<int32_t>(draw.below(5));
        for (size_t k = 0; k < kArguments; ++k) op.args.push_back(value());
        const int roll = static_cast<int>(draw.below(100));
        if (useEnded) {
            op.kind = Operation::Call;
            op.receiver = ended;
        } else if (roll < 32) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool.callable);
        } else if (roll < 39) {
            op.kind = Operation::StaticCall;
        } else if (roll < 46) {
            op.kind = Operation::Construct;
        } else if (roll < 57) {
            op.kind = Operation::Read;
            op.receiver = receiver(pool.readable);
        } else if (roll < 71) {
            op.kind = Operation::Write;
            op.receiver = receiver(pool.writable);
        } else if (roll < 74) {
            op.kind = Operation::StaticRead;
        } else if (roll < 78) {
            op.kind = Operation::StaticWrite;
        } else if (roll < 86) {
            // Onto the stage or the state, or off it.
            const bool onStage = draw.chance(50);
            const bool adding = draw.chance(60);
            op.kind = Operation::Call;
            op.receiver = onStage ? stage : state;
            op.member = onStage ? (adding ? "addChild" : "removeChild") : (adding ? "add" : "remove");
            op.args[0] = from(onStage ? pool.displayed : pool.basics);
            op.count = -1;
        } else if (roll < 90) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool.ending);
            op.member = kEnd;
            op.count = 0;
        } else {
            op.kind = Operation::Frames;
            op.count = 1 + static_cast<int32_t>(draw.below(3));
        }
        useEnded = op.member == kEnd && draw.chance(60);
        ended = op.receiver;
        if (op.kind != Operation::Write && op.kind != Operation::StaticWrite && op.kind != Operation::Frames) {
            producers.push_back(static_cast<uint32_t>(i));
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

// ---- running it --------------------------------------------------------------------------------

Run::Run(testsupport::GameHarness& game, const Pool& pool, std::vector<Operation> operations, int log)
    : game_(game), pool_(pool), operations_(std::move(operations)), log_(log) {}

void Run::write(const std::string& line) const {
    const std::string out = line + "\n";
    for (size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(log_, out.data() + done, out.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

Value Run::resolve(const Source& s) {
    switch (s.kind) {
        case Source::Hostile: return kHostile[s.index].make();
        case Source::Result: {
            auto it = results_.find(s.index);
            return it == results_.end() ? Value() : it->second;
        }
        case Source::Pooled: break;
    }
    if (s.index < pool_.staticEnd) return pool_.entries[s.index].value;
    return fresh(pool_.entries[s.index].value.asClass());
}

Value Run::fresh(const ClassInfo* c) {
    // Made at its first use, and the same one after that.
    auto [it, added] = fresh_.try_emplace(c);
    if (added) {
        testsupport::ByNameSweepNote note("making a new " + c->name());
        try {
            it->second = Value(c->create({}));
        } catch (const runtime::Exception&) {
        }
    }
    return it->second;
}

std::string Run::text(const Source& s) const {
    switch (s.kind) {
        case Source::Hostile: return kHostile[s.index].text;
        case Source::Result: return "r" + std::to_string(s.index);
        case Source::Pooled: break;
    }
    return pool_.entries[s.index].name;
}

std::string Run::call(const std::vector<std::string>& shown) {
    std::string out = "(";
    for (size_t k = 0; k < shown.size(); ++k) out += (k ? ", " : "") + shown[k];
    return out + ")";
}

// A call with its arguments; one refused because an argument was not of a kind it takes is made
// again, when the operation says so, with values of that kind in those places.
Value Run::callFitting(const Operation& op, size_t index, const std::string& head,
                       const std::function<Value(runtime::Args)>& entry, int32_t arity) {
    const size_t n = std::min(kArguments, static_cast<size_t>(op.count >= 0 ? op.count : arity >= 0 ? arity : (op.draw >> 8) % 5));
    std::vector<Value> args;
    std::vector<std::string> shown;
    for (size_t k = 0; k < n; ++k) {
        args.push_back(resolve(op.args[k]));
        shown.push_back(text(op.args[k]));
    }
    write("op " + std::to_string(index) + " " + head + call(shown));
    Watch watch;
    {
        struct Unwatch {
            ~Unwatch() { runtime::setKindWatch(nullptr); }
        } unwatch;
        runtime::setKindWatch(op.fit ? &watch : nullptr);
        try {
            return entry(args);
        } catch (const runtime::Exception&) {
            if (!op.fit || watch.misses.empty()) throw;
        }
    }
    std::vector<bool> fitted(n, false);
    for (const Watch::Miss& miss : watch.misses) {
        for (size_t k = 0; k < n; ++k) {
            if (fitted[k] || !sameValue(args[k], miss.value)) continue;
            fitted[k] = true;
            std::tie(args[k], shown[k]) = fitting(*miss.type, miss.accepts, op.draw + static_cast<uint32_t>(k));
            break;
        }
    }
    if (std::find(fitted.begin(), fitted.end(), true) == fitted.end()) throw runtime::Exception("refused");
    write("op " + std::to_string(index) + " refused, then " + head + call(shown));
    return entry(args);
}

// A value of the kind a call wanted: a pooled object it takes, else a new object of a class whose
// instances it takes.
std::pair<Value, std::string> Run::fitting(const std::type_info& type, bool (*accepts)(const Object*), uint32_t draw) {
    if (type == typeid(runtime::Array)) return {Value::array(), "[]"};
    if (type == typeid(runtime::DynamicObject)) return {Value::object(), "{}"};
    if (type == typeid(runtime::FunctionObject)) return {kHostile[kFunction].make(), kHostile[kFunction].text};
    const size_t n = pool_.staticEnd;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (draw + k) % n;
        const Object* o = pool_.entries[i].value.asObject().get();
        if (o && accepts(o)) return {pool_.entries[i].value, pool_.entries[i].name};
    }
    if (const ClassInfo* c = makers_.classFor(type, accepts)) return {fresh(c), "new " + c->name() + "()"};
    return {Value(), "null"};
}

bool Run::step(size_t index, Escape& escape) {
    const Operation& op = operations_[index];
    const std::string head = "op " + std::to_string(index) + " ";
    const std::string result = "r" + std::to_string(index) + " = ";
    std::string entry;
    // The entry an operation goes into, for what is found there.
    const auto enter = [&](std::string name) {
        entry = std::move(name);
        write("entry " + std::to_string(index) + " " + entry);
    };
    testsupport::ByNameSweepNote note("operation " + std::to_string(index));
    try {
        switch (op.kind) {
            case Operation::Call: {
                const Value self = resolve(op.receiver);
                const ClassInfo* c = self.classOf();
                std::string name = op.member;
                if (c && name == kEnd) {
                    std::vector<std::string> ends;
                    for (const char* end : kEnds) {
                        if (c->findMethod(end)) ends.push_back(end);
                    }
                    name = ends.empty() ? "" : ends[op.draw % ends.size()];
                } else if (c && name.empty() && !membersOf(c).methods.empty()) {
                    name = membersOf(c).methods[op.draw % membersOf(c).methods.size()];
                }
                const runtime::MethodInfo* method = c && !name.empty() ? c->findMethod(name) : nullptr;
                if (!method) {
                    write(head + text(op.receiver) + " has no such method");
                    return true;
                }
                enter(c->name() + "." + name);
                results_[index] = callFitting(op, index, result + text(op.receiver) + "." + name,
                                              [&](runtime::Args a) { return method->call(*self.asObject(), a); }, method->arity);
                break;
            }
            case Operation::StaticCall: {
                const auto& functions = classLevel().functions;
                const ClassMember& f = functions[op.draw % functions.size()];
                enter(f.c->name() + "." + f.name);
                const Value fn = f.c->getStatic(f.name);
                results_[index] = callFitting(op, index, result + entry, [&](runtime::Args a) { return fn.call(a); },
                                              f.c->findStatic(f.name)->arity);
                break;
            }
            case Operation::Construct: {
                const auto& classes = classLevel().constructible;
                const ClassInfo* c = classes[op.draw % classes.size()];
                enter(c->name() + ".new");
                results_[index] = callFitting(op, index, result + "new " + c->name(),
                                              [&](runtime::Args a) { return Value(c->create(a)); }, -1);
                break;
            }
            case Operation::Read:
            case Operation::Write: {
                const Value self = resolve(op.receiver);
                const ClassInfo* c = self.classOf();
                const auto& names = c ? (op.kind == Operation::Read ? membersOf(c).readable : membersOf(c).writable)
                                      : std::vector<std::string>();
                if (names.empty()) {
                    write(head + text(op.receiver) + " has no such member");
                    return true;
                }
                const std::string& name = names[op.draw % names.size()];
                const std::string how = op.property ? " (property)" : "";
                enter(c->name() + "." + name);
                Object& o = *self.asObject();
                if (op.kind == Operation::Read) {
                    write(head + result + text(op.receiver) + "." + name + how);
                    results_[index] = op.property ? c->getProperty(o, name) : c->getField(o, name);
                } else {
                    const Value v = resolve(op.args[0]);
                    write(head + text(op.receiver) + "." + name + " = " + text(op.args[0]) + how);
                    op.property ? c->setProperty(o, name, v) : c->setField(o, name, v);
                }
                break;
            }
            case Operation::StaticRead:
            case Operation::StaticWrite: {
                const auto& statics = op.kind == Operation::StaticRead ? classLevel().readable : classLevel().writable;
                const ClassMember& s = statics[op.draw % statics.size()];
                enter(s.c->name() + "." + s.name);
                if (op.kind == Operation::StaticRead) {
                    write(head + result + entry);
                    results_[index] = s.c->getStatic(s.name);
                } else {
                    const Value v = resolve(op.args[0]);
                    write(head + entry + " = " + text(op.args[0]));
                    s.c->setStatic(s.name, v);
                }
                break;
            }
            case Operation::Frames:
                enter("a frame");
                write(head + "frames(" + std::to_string(op.count) + ")");
                game_.frames(op.count);
                break;
        }
    } catch (const runtime::Exception&) {
    } catch (const std::exception& x) {
        escape = {entry, typeName(typeid(x)) + ": " + x.what()};
        return false;
    } catch (...) {
        escape = {entry, "a thrown value that is no exception"};
        return false;
    }
    return true;
}

bool Run::finish(Escape& escape) {
    testsupport::ByNameSweepNote note("the end of the sequence");
    write("op end frames(" + std::to_string(kFinishFrames - 1) + "), then the stage switched away");
    for (const bool away : {false, true}) {
        try {
            away ? game_.switchTo(Value(runtime::make<finch::FinState>())) : game_.frames(kFinishFrames - 1);
        } catch (const runtime::Exception&) {
        } catch (const std::exception& x) {
            escape = {away ? "the switch away" : "a frame", typeName(typeid(x)) + ": " + x.what()};
            return false;
        } catch (...) {
            escape = {away ? "the switch away" : "a frame", "a thrown value that is no exception"};
            return false;
        }
    }
    return true;
}

}  // namespace by_name_fuzz
