#include "Run.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Hostile.h"
#include "Registry.h"
#include "finch/FinState.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "finch/util/_FinSignal/FinSignalHandler.h"
#include "game/GameHarness.h"
#include "heron/display/Application.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Stage.h"
#include "heron/events/EventDispatcher.h"
#include "heron/geom/Rectangle.h"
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
        case Source::Listed: return Value::array(std::vector<Value>{hostileValue(s.index)});
        // Made for the member written, where its class is known (Run::step).
        case Source::Unusable: return Value();
        case Source::Result: {
            auto it = results_.find(s.index);
            return it == results_.end() ? Value() : it->second;
        }
        case Source::Pooled: break;
        case Source::Releasing: return releasing(s);
        default: return shown(s).value;
    }
    if (s.index < pool_.staticEnd) return pool_.entries[s.index].value;
    return fresh(pool_.entries[s.index].value.asClass());
}

Shown Run::shown(const Source& s) {
    if (s.kind == Source::Hostile || s.kind == Source::Pooled || s.kind == Source::Result || s.kind == Source::Listed ||
        s.kind == Source::Unusable || s.kind == Source::Releasing)
        return {resolve(s), text(s)};
    return Relatives(pool_, here_, held_).find(s);
}

// The listener lets go of the result when it is called, perhaps ending it first; it lets go of
// nothing once the result is gone. The run outlives every call of it: the process ends with it.
Value Run::releasing(const Source& s) {
    const size_t made = s.index;
    const uint32_t draw = s.draw;
    return Value(runtime::DynamicFunction([this, made, draw](runtime::Args) {
        auto it = results_.find(made);
        if (it == results_.end()) return Value();
        const Value gone = std::move(it->second);
        results_.erase(it);
        if (const ClassInfo* c = gone.classOf(); c && (draw & 1)) {
            std::vector<const char*> ends;
            for (const char* end : kEnds) {
                if (c->findMethod(end) && !testsupport::endsTheRun(c, end)) ends.push_back(end);
            }
            if (!ends.empty()) c->findMethod(ends[(draw >> 1) % ends.size()])->call(*gone.asObject(), runtime::Args());
        }
        return Value();
    }));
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
        case Source::Pooled: return pool_.entries[s.index].name;
        case Source::Listed: return "[" + hostileText(s.index) + "]";
        case Source::Unusable: return "null";
        case Source::Releasing:
            return std::string("a listener that lets go of r") + std::to_string(s.index) + ((s.draw & 1) ? " after its end" : "");
        default: return "a value found when it runs";
    }
}

// `draw` picks among the members the operation's aim takes (half of the time among those it
// prefers), or among all of them when it takes none of the class's.
std::string Run::member(const Operation& op, const ClassInfo* c, Object& o) const {
    const Members& m = membersOf(c);
    const std::vector<std::string>& all = op.kind == Operation::Call   ? m.methods
                                          : op.kind == Operation::Read ? m.readable
                                                                       : m.writable;
    if (all.empty()) return {};
    std::vector<std::string> aimed, preferred;
    for (const std::string& name : op.aim == Operation::Any ? std::vector<std::string>() : all) {
        if (op.kind == Operation::Call) {
            if ((op.aim == Operation::Link && linksTo(name)) || (op.aim == Operation::Callback && storesFunctions(name)) ||
                (op.aim == Operation::Change && changes(name)) || (op.aim == Operation::Dispatch && callsBack(name)))
                aimed.push_back(name);
            continue;
        }
        const Value now = heldBy(c, o, name);
        switch (op.aim) {
            case Operation::Link:
                // Half of the time one that holds the kin of the object now (another display object,
                // say), which is what the stage and its relatives are.
                if (now.classOf() && now.asObject().get() != &o && sharesABase(now.classOf(), c))
                    preferred.push_back(name);
                if (now.isNull() || now.classOf()) aimed.push_back(name);
                break;
            case Operation::OtherClass:
                // A read takes a part of the object (one holding an object); a write may meet null.
                if (now.classOf() || (now.isNull() && op.kind == Operation::Write)) aimed.push_back(name);
                break;
            case Operation::Number:
                if (now.isNumber()) aimed.push_back(name);
                break;
            case Operation::Text:
                // Half of the time a text that is laid out (a field's text), not a name.
                if (now.isString()) aimed.push_back(name);
                if (now.isString() && lowered(name).find("text") != std::string::npos) preferred.push_back(name);
                break;
            case Operation::State:
                // Half of the time one whose name says a method steps from it.
                if (now.isNumber()) aimed.push_back(name);
                if (now.isNumber() && holdsAState(name)) preferred.push_back(name);
                break;
            case Operation::FixedList:
                if (const ClassInfo* held = now.classOf(); held && held->findField("fixed")) aimed.push_back(name);
                break;
            default:
                if (now.isNull() || now.isFunction()) aimed.push_back(name);
                break;
        }
    }
    const std::vector<std::string>& from = !preferred.empty() && (op.draw >> 24) % 2 != 0 ? preferred
                                           : aimed.empty()                                ? all
                                                                                          : aimed;
    return from[op.draw % from.size()];
}

// Into a new bitmap of 16 to 256 pixels a side: a readable one draws through the software
// renderer, one that is not through the GPU's.
void Run::render(const Operation& op, size_t index, const std::function<void(std::string)>& enter) {
    const Shown target = Relatives(pool_, here_).drawable();
    const bool gpu = op.count == 1;
    const int32_t side = 16 << (op.draw % 5);
    enter("heron.display.BitmapData.draw");
    write("op " + std::to_string(index) + " render(" + target.text + ") " + (gpu ? "on the GPU" : "in software") +
          " into " + std::to_string(side) + " x " + std::to_string(side));
    const auto bitmap = runtime::make<heron::display::BitmapData>(side, side, true, 0u);
    if (gpu) bitmap->readable = false;
    bitmap->draw(dynamic_cast<heron::display::IBitmapDrawable*>(target.value.asObject().get()));
}

// Over the receiver, when it is on the stage, half of the time; else where `draw` says.
void Run::pointer(const Operation& op, size_t index, const std::function<void(std::string)>& enter) {
    using testsupport::GameHarness;
    int32_t x = static_cast<int32_t>(op.draw % GameHarness::kWidth);
    int32_t y = static_cast<int32_t>(op.draw / GameHarness::kWidth % GameHarness::kHeight);
    std::string over;
    auto* object = dynamic_cast<heron::display::DisplayObject*>(here_.value.asObject().get());
    if (object && object->stage && (op.draw & 1)) {
        enter("heron.display.DisplayObject.getBounds");
        const runtime::Ref<heron::geom::Rectangle> bounds = object->getBounds(object->stage.get());
        const double middleX = bounds->x + bounds->width / 2, middleY = bounds->y + bounds->height / 2;
        if (std::isfinite(middleX) && std::isfinite(middleY)) {
            x = static_cast<int32_t>(std::clamp(middleX, 0.0, GameHarness::kWidth - 1.0));
            y = static_cast<int32_t>(std::clamp(middleY, 0.0, GameHarness::kHeight - 1.0));
            over = " over " + here_.text;
        }
    }
    const bool click = (op.draw >> 30) & 1;
    // The pointer moves in the application's window; one written away has none to move in.
    const bool window = game_.application().__window != nullptr;
    enter("a frame");
    write("op " + std::to_string(index) +
          (window ? " pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ")" + over +
                        (click ? ", a click" : "")
                  : " no window for the pointer") +
          ", frames(" + std::to_string(op.count) + ")");
    if (window) {
        game_.mouseMove(x, y);
        if (click) {
            game_.mouseDown();
            game_.mouseUp();
        }
    }
    game_.frames(op.count);
}

std::string Run::call(const std::vector<std::string>& shown) {
    std::string out = "(";
    for (size_t k = 0; k < shown.size(); ++k) out += (k ? ", " : "") + shown[k];
    return out + ")";
}

// The links of a chain made one after another, from new objects of the chain's class, each below
// the one before (top down) or above it (bottom up); a link refused (a nesting limit) ends the
// chain where it is. The top then goes under the stage or the state: a display object on the
// stage, a group into the state, a sub-state opened on it, a tile container as the group of a new
// tile map on the stage.
void Run::chain(const Operation& op, size_t index, const std::function<void(std::string)>& enter) {
    const auto* kind = std::find_if(std::begin(kChains), std::end(kChains),
                                    [&](const ChainKind& k) { return op.member == k.name; });
    const ClassInfo* c = kind == std::end(kChains) ? nullptr : ClassInfo::forName(kind->linkClass);
    if (!c) {
        write("op " + std::to_string(index) + " no chain of " + op.member);
        return;
    }
    const bool bottomUp = (op.draw & 1) != 0;
    const Value stage = pool_.entries[Pool::kStage].value;
    const Value state = pool_.entries[Pool::kState].value;
    const ClassInfo* tilemap = ClassInfo::forName("heron.display.Tilemap");
    const std::string under = std::string(kind->name) == "display objects" ? pool_.entries[Pool::kStage].name
                              : std::string(kind->name) == "tile containers"
                                  ? "a new heron.display.Tilemap(64, 64) on " + pool_.entries[Pool::kStage].name
                                  : pool_.entries[Pool::kState].name;
    enter(c->name() + "." + kind->link);
    write("op " + std::to_string(index) + " r" + std::to_string(index) + " = a chain of " + std::to_string(op.count) + " " +
          kind->name + " linked by " + kind->link + ", built " + (bottomUp ? "bottom up" : "top down") + ", put under " +
          under);
    const auto invoke = [](const Value& on, const std::string& method, const Value& given) {
        const ClassInfo* k = on.classOf();
        const runtime::MethodInfo* m = k ? k->findMethod(method) : nullptr;
        if (!m) throw runtime::Exception("no " + method);
        const Value args[] = {given};
        return m->call(*on.asObject(), runtime::Args(args, 1));
    };
    const auto link = [&](const Value& holder, const Value& next) {
        if (kind->listMember) {
            c->setField(*holder.asObject(), kind->link, Value::array(std::vector<Value>{next}));
        } else {
            invoke(holder, kind->link, next);
        }
    };
    Value top(c->create({}));
    Value bottom = top;
    try {
        for (int32_t made = 1; made < op.count; ++made) {
            const Value next(c->create({}));
            if (bottomUp) {
                link(next, top);
                top = next;
            } else {
                link(bottom, next);
                bottom = next;
            }
        }
    } catch (const runtime::Exception&) {
    }
    results_[index] = top;
    if (kind->listMember) {
        const Value args[] = {Value(64), Value(64)};
        const Value map(tilemap->create(runtime::Args(args, 2)));
        tilemap->setField(*map.asObject(), "__group", top);
        invoke(stage, "addChild", map);
    } else if (std::string(kind->name) == "display objects") {
        invoke(stage, "addChild", top);
    } else {
        invoke(state, kind->link, top);
    }
}

// The dispatchers of the pool that hold a listener bound to the receiver: a signal among its
// handlers, a display dispatcher under an event type (not in the capture phase, which a dispatch
// on the dispatcher itself does not reach). Each gets a releasing listener ahead of the receiver's
// own, written by name as a caller would (a handler first in the signal's list, a listener of the
// highest priority), and then dispatches: the listener ahead lets the receiver go before its own
// is called.
void Run::ahead(const Operation& op, size_t index, const std::function<void(std::string)>& enter) {
    using finch::util::_FinSignal::FinBaseSignal;
    const std::string head = "op " + std::to_string(index) + " ";
    enter("a listener ahead of " + text(op.receiver) + "'s own");
    // Not held here: the listener ahead lets go of what the run holds of it.
    const Object* o = nullptr;
    const void* whole = nullptr;
    {
        const Value receiver = resolve(op.receiver);
        o = receiver.classOf() ? receiver.asObject().get() : nullptr;
        whole = o ? dynamic_cast<const void*>(o) : nullptr;
    }
    if (!o) {
        write(head + text(op.receiver) + " is no object to let go of");
        return;
    }
    const auto boundToIt = [&](const void* target) { return target && (target == o || target == whole); };
    struct Found {
        uint32_t entry;
        std::string type;  // empty for a signal
    };
    std::vector<Found> found;
    for (uint32_t i = 0; i < pool_.staticEnd && found.size() < 8; ++i) {
        Object* d = pool_.entries[i].value.asObject().get();
        if (auto* signal = dynamic_cast<FinBaseSignal*>(d)) {
            if (!signal->handlers) continue;
            for (const auto& h : signal->handlers->items) {
                if (h && h->listener && boundToIt(h->listener->function.target())) {
                    found.push_back({i, {}});
                    break;
                }
            }
        } else if (auto* dispatcher = dynamic_cast<heron::events::EventDispatcher*>(d); dispatcher && dispatcher->__eventMap) {
            std::vector<std::string> types;
            for (const auto& [type, listeners] : *dispatcher->__eventMap) {
                if (!listeners || !listeners->list) continue;
                for (const auto& l : listeners->list->items) {
                    if (l && !l->useCapture && boundToIt(l->callback.target())) {
                        types.push_back(type);
                        break;
                    }
                }
            }
            std::sort(types.begin(), types.end());
            for (const std::string& type : types) found.push_back({i, type});
        }
    }
    if (found.empty()) {
        write(head + "no pooled dispatcher holds a listener bound to " + text(op.receiver));
        return;
    }
    const Value releasing = this->releasing({Source::Releasing, op.receiver.index, op.draw});
    const std::string listener = text({Source::Releasing, op.receiver.index, op.draw});
    const ClassInfo* handlerClass = ClassInfo::forName("finch.util._FinSignal.FinSignalHandler");
    const ClassInfo* eventClass = ClassInfo::forName("heron.events.Event");
    for (const Found& f : found) {
        const Value dispatcher = pool_.entries[f.entry].value;
        const std::string& name = pool_.entries[f.entry].name;
        const ClassInfo* c = dispatcher.classOf();
        try {
            if (f.type.empty()) {
                write(head + name + ".handlers = [new " + handlerClass->name() + "(" + listener + ", false)] + " + name + ".handlers");
                const Value given[] = {releasing, Value(false)};
                std::vector<Value> handlers{Value(handlerClass->create(runtime::Args(given, 2)))};
                const Value now = c->getField(*dispatcher.asObject(), "handlers");
                if (const runtime::Array* listed = now.asArray()) handlers.insert(handlers.end(), listed->items.begin(), listed->items.end());
                c->setField(*dispatcher.asObject(), "handlers", Value::array(std::move(handlers)));
                write(head + name + ".dispatch()");
                c->getField(*dispatcher.asObject(), "dispatch").call({});
            } else {
                write(head + name + ".addEventListener(\"" + f.type + "\", " + listener + ", false, 2^31-1)");
                const Value added[] = {Value(f.type), releasing, Value(false), Value(INT32_MAX)};
                c->method(*dispatcher.asObject(), "addEventListener").call(added);
                write(head + name + ".dispatchEvent(new " + eventClass->name() + "(\"" + f.type + "\"))");
                const Value type[] = {Value(f.type)};
                const Value event[] = {Value(eventClass->create(runtime::Args(type, 1)))};
                c->method(*dispatcher.asObject(), "dispatchEvent").call(event);
            }
        } catch (const runtime::Exception&) {
        }
    }
}

const ClassInfo* Run::takenBy(const ClassInfo* c, Object& o, const std::string& name) {
    Watch watch;
    {
        struct Unwatch {
            ~Unwatch() { runtime::setKindWatch(nullptr); }
        } unwatch;
        runtime::setKindWatch(&watch);
        try {
            c->setField(o, name, hostileValue(hostileIndex("kite.geom.Vec3")));
        } catch (const runtime::Exception&) {
        }
    }
    for (const Watch::Miss& miss : watch.misses) {
        if (const ClassInfo* k = makers_.classFor(*miss.type, miss.accepts)) return k;
    }
    return nullptr;
}

Shown Run::unusable(const ClassInfo* wanted, uint32_t draw) {
    enum How : uint8_t { Empty, Unreadable, Ended };
    struct State {
        How how;
        const char* end;
    };
    const ClassInfo* c = makers_.selfFor(wanted);
    const ClassInfo* shape = c ? c : wanted;
    const ClassInfo* display = ClassInfo::forName("heron.display.DisplayObject");
    std::vector<State> states;
    // Made with two sizes of 0: a display object takes its size otherwise.
    if (c && c->findField("width") && c->findField("height") && !c->isSubclassOf(display)) states.push_back({Empty, ""});
    if (const runtime::FieldInfo* f = shape->findField("readable"); f && (f->set || f->setter))
        states.push_back({Unreadable, ""});
    for (const char* end : {"dispose", "close", "stop", "destroy", "kill"}) {
        if (shape->findMethod(end) && !testsupport::endsTheRun(shape, end)) states.push_back({Ended, end});
    }
    if (states.empty()) return {Value(), "null"};
    const State state = states[draw % states.size()];
    testsupport::ByNameSweepNote note("making an unusable " + shape->name());
    Value made;
    std::string text;
    if (c) {
        try {
            const Value sizes[] = {Value(0), Value(0)};
            made = Value(c->create(state.how == Empty ? runtime::Args(sizes, 2) : runtime::Args()));
            text = "new " + c->name() + (state.how == Empty ? "(0, 0)" : "()");
        } catch (const runtime::Exception&) {
        }
    }
    if (!made.classOf() && state.how != Empty) {
        // A class that cannot be made by name (a context's texture, say): a pooled one.
        for (size_t k = 0; k < pool_.staticEnd && !made.classOf(); ++k) {
            const Entry& e = pool_.entries[(draw + k) % pool_.staticEnd];
            if (e.value.classOf() && e.value.classOf()->isSubclassOf(wanted)) {
                made = e.value;
                text = e.name;
            }
        }
    }
    const ClassInfo* mc = made.classOf();
    if (!mc) return {Value(), "null"};
    try {
        if (state.how == Unreadable) {
            text += " with readable = false";
            mc->setField(*made.asObject(), "readable", Value(false));
        } else if (state.how == Ended) {
            text += std::string(" after ") + state.end + "()";
            if (const runtime::MethodInfo* m = mc->findMethod(state.end)) m->call(*made.asObject(), runtime::Args());
        }
    } catch (const runtime::Exception&) {
    }
    return {made, text};
}

// A call with its arguments; one refused because an argument was not of a kind it takes is made
// again, when the operation says so, with values of that kind in those places.
Value Run::callFitting(const Operation& op, size_t index, const std::string& head,
                       const std::function<Value(runtime::Args)>& entry, int32_t arity) {
    const size_t n = std::min(kArguments, static_cast<size_t>(op.count >= 0 ? op.count
                                                              : arity >= 0  ? arity
                                                                            : (op.draw >> 8) % 5));
    std::vector<Value> args;
    std::vector<std::string> shown;
    for (size_t k = 0; k < n; ++k) {
        Shown given = this->shown(op.args[k]);
        args.push_back(std::move(given.value));
        shown.push_back(std::move(given.text));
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
            std::tie(args[k], shown[k]) = fitting(*miss.type, miss.accepts, op.draw + static_cast<uint32_t>(k), op.unusable);
            break;
        }
    }
    if (std::find(fitted.begin(), fitted.end(), true) == fitted.end()) throw runtime::Exception("refused");
    write("op " + std::to_string(index) + " refused, then " + head + call(shown));
    return entry(args);
}

// A value of the kind a call wanted: a pooled object it takes, else a new object of a class whose
// instances it takes.
std::pair<Value, std::string> Run::fitting(const std::type_info& type, bool (*accepts)(const Object*), uint32_t draw,
                                          bool unusable) {
    if (type == typeid(runtime::Array)) return {Value::array(), "[]"};
    if (type == typeid(runtime::DynamicObject)) return {Value::object(), "{}"};
    if (type == typeid(runtime::FunctionObject)) return {hostileValue(kFunction), hostileText(kFunction)};
    if (unusable) {
        if (const ClassInfo* c = makers_.classFor(type, accepts)) {
            Shown made = this->unusable(c, draw);
            if (made.value.classOf()) return {made.value, made.text};
        }
    }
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
        // What related values are found from: the receiver, or the stage for an operation without one.
        const bool received = op.kind == Operation::Call || op.kind == Operation::Read || op.kind == Operation::Write ||
                              op.kind == Operation::Render || op.kind == Operation::Pointer;
        here_ = received ? Shown{resolve(op.receiver), text(op.receiver)}
                         : Shown{pool_.entries[Pool::kStage].value, pool_.entries[Pool::kStage].name};
        held_ = Value();
        switch (op.kind) {
            case Operation::Call: {
                const Value self = here_.value;
                const ClassInfo* c = self.classOf();
                std::string name = op.member;
                if (c && name == kEnd) {
                    std::vector<std::string> ends;
                    for (const char* end : kEnds) {
                        if (c->findMethod(end)) ends.push_back(end);
                    }
                    name = ends.empty() ? "" : ends[op.draw % ends.size()];
                } else if (c && name.empty()) {
                    name = member(op, c, *self.asObject());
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
                const ClassInfo* c =
                    op.member.empty() ? classes[op.draw % classes.size()] : ClassInfo::forName(op.member);
                enter(c->name() + ".new");
                results_[index] = callFitting(op, index, result + "new " + c->name(),
                                              [&](runtime::Args a) { return Value(c->create(a)); }, -1);
                break;
            }
            case Operation::Read:
            case Operation::Write: {
                const Value self = here_.value;
                const ClassInfo* c = self.classOf();
                // A member the operation names, when the class has it; else one `draw` picks.
                const std::string name = !c                   ? std::string()
                                         : !op.member.empty() ? (c->findField(op.member) ? op.member : std::string())
                                                              : member(op, c, *self.asObject());
                if (name.empty()) {
                    write(head + text(op.receiver) + " has no such member");
                    return true;
                }
                const std::string how = op.property ? " (property)" : "";
                enter(c->name() + "." + name);
                Object& o = *self.asObject();
                if (op.kind == Operation::Read) {
                    write(head + result + text(op.receiver) + "." + name + how);
                    results_[index] = op.property ? c->getProperty(o, name) : c->getField(o, name);
                } else {
                    if (op.aim != Operation::Any) held_ = heldBy(c, o, name);
                    Shown v;
                    if (op.args[0].kind == Source::Unusable) {
                        // Of the class the member holds now, else of the class it takes.
                        write(head + "an unusable object for " + text(op.receiver) + "." + name);
                        const ClassInfo* kind = held_.classOf() ? held_.classOf() : takenBy(c, o, name);
                        v = kind ? unusable(kind, op.args[0].draw) : Shown{Value(), "null"};
                    } else {
                        v = shown(op.args[0]);
                    }
                    write(head + text(op.receiver) + "." + name + " = " + v.text + how);
                    op.property ? c->setProperty(o, name, v.value) : c->setField(o, name, v.value);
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
                    const Shown v = shown(op.args[0]);
                    write(head + entry + " = " + v.text);
                    s.c->setStatic(s.name, v.value);
                }
                break;
            }
            case Operation::Frames:
                enter("a frame");
                write(head + "frames(" + std::to_string(op.count) + ")");
                game_.frames(op.count);
                break;
            case Operation::Render:
                render(op, index, enter);
                break;
            case Operation::Pointer:
                pointer(op, index, enter);
                break;
            case Operation::Chain:
                chain(op, index, enter);
                break;
            case Operation::Ahead:
                ahead(op, index, enter);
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
