#include "Run.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <tuple>

#include "Hostile.h"
#include "Registry.h"
#include "finch/FinState.h"
#include "game/GameHarness.h"
#include "runtime/Exception.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Value;

namespace {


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

}  // namespace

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
        case Source::Hostile: return hostileValue(s.index);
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
        case Source::Hostile: return hostileText(s.index);
        case Source::Result: {
            const std::string number = std::to_string(s.index);
            return "r" + number;
        }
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
    if (type == typeid(runtime::FunctionObject)) return {hostileValue(kFunction), hostileText(kFunction)};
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
    const std::string number = std::to_string(index);
    const std::string head = "op " + number + " ";
    const std::string result = "r" + number + " = ";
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
