#include "Operations.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "Hostile.h"
#include "Registry.h"

namespace by_name_fuzz {
namespace {

// The share of draws, in percent, that begin a run aimed at a kind of fault; a run is a few
// operations long, so about two thirds of the operations of a sequence belong to one.
constexpr int kAimedShare = 40;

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
    uint32_t word() { return static_cast<uint32_t>(next()); }

private:
    uint64_t state_;
};

bool holds(const std::vector<uint32_t>& sorted, uint32_t index) {
    return std::binary_search(sorted.begin(), sorted.end(), index);
}

// A sequence as it is drawn: where its values come from, the operations drawn one by one, and the
// runs aimed at a kind of fault.
class Drawing {
public:
    Drawing(uint64_t seed, size_t length, const Pool& pool)
        : draw_(seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull), length_(length), pool_(pool) {}

    std::vector<Operation> sequence() {
        while (ops_.size() < length_) {
            if (!useEnded_ && draw_.chance(kAimedShare)) {
                aimed();
            } else {
                single();
            }
        }
        return std::move(ops_);
    }

private:
    // ---- where values come from

    // A pool entry among `some` (all when null): one of the live roots or what their fields hold a
    // quarter of the time, any live one another quarter, else one reached from the statics or a
    // fresh one.
    Source pooled(const std::vector<uint32_t>* some) {
        const int roll = static_cast<int>(draw_.below(100));
        const size_t bounds[] = {0, roll < 25 ? pool_.nearEnd : pool_.liveEnd, pool_.staticEnd, pool_.entries.size()};
        const size_t group = roll < 50 ? 0 : roll < 75 ? 1 : 2;
        const uint32_t from = static_cast<uint32_t>(bounds[group]), to = static_cast<uint32_t>(bounds[group + 1]);
        if (!some)
            return {Source::Pooled, from < to ? from + draw_.below(to - from) : draw_.below(pool_.entries.size())};
        auto first = std::lower_bound(some->begin(), some->end(), from),
             last = std::lower_bound(some->begin(), some->end(), to);
        if (first == last) first = some->begin(), last = some->end();
        return {Source::Pooled, first[draw_.below(static_cast<uint64_t>(last - first))]};
    }
    Source result() { return {Source::Result, producers_[draw_.below(producers_.size())]}; }
    Source value() {
        const int roll = static_cast<int>(draw_.below(100));
        if (roll < 45) return {Source::Hostile, draw_.below(hostileCount())};
        if (roll < 85 || producers_.empty()) return pooled(nullptr);
        return result();
    }
    Source receiver(const std::vector<uint32_t>& some) {
        return producers_.empty() || draw_.chance(80) ? pooled(&some) : result();
    }
    Source from(const std::vector<uint32_t>& some) {
        if (some.empty() || (!producers_.empty() && draw_.chance(20))) return value();
        return {Source::Pooled, some[draw_.below(some.size())]};
    }
    // The receiver of an aimed run: a live one `live` percent of the time, more often than a single
    // operation's, since the frames walk those.
    Source aimedAt(const std::vector<uint32_t>& some, int live = 65) {
        if (!producers_.empty() && draw_.chance(15)) return result();
        live = draw_.chance(live);
        const uint32_t from = live ? 0 : static_cast<uint32_t>(pool_.liveEnd);
        const uint32_t to = static_cast<uint32_t>(live ? pool_.liveEnd : pool_.entries.size());
        auto first = std::lower_bound(some.begin(), some.end(), from),
             last = std::lower_bound(some.begin(), some.end(), to);
        if (first == last) first = some.begin(), last = some.end();
        if (first == last) return pooled(nullptr);
        return {Source::Pooled, first[draw_.below(static_cast<uint64_t>(last - first))]};
    }
    Source number() {
        const std::vector<uint32_t>& numbers = hostileNumbers();
        return {Source::Hostile, numbers[draw_.below(numbers.size())]};
    }
    // A number where a size or a count may be: one that reads as a large int, one that reads as
    // none, one that no int is (NaN, the infinities: -2^31 and 0 once converted), or any other; so
    // that a product of sizes meets one huge factor and one that is zero.
    Source size() {
        static const auto sorted = [] {
            std::vector<uint32_t> large, none;
            for (uint32_t i : hostileNumbers()) {
                const int32_t n = hostileValue(i).toInt32();
                if (n >= 65536) large.push_back(i);
                if (n == 0) none.push_back(i);
            }
            return std::pair(large, none);
        }();
        const int roll = static_cast<int>(draw_.below(100));
        if (roll >= 50 && roll < 70) return notAnInt();
        const std::vector<uint32_t>& from = roll < 30 ? sorted.first : sorted.second;
        if (roll >= 70 || from.empty()) return number();
        return {Source::Hostile, from[draw_.below(from.size())]};
    }
    Source notAnInt() {
        static const std::vector<uint32_t> numbers = {hostileIndex("NaN"), hostileIndex("Infinity"),
                                                      hostileIndex("-Infinity")};
        return {Source::Hostile, numbers[draw_.below(numbers.size())]};
    }
    // A number that reads as a small positive int: a width, a size.
    Source small() {
        static const std::vector<uint32_t> smalls = [] {
            std::vector<uint32_t> out;
            for (uint32_t i : hostileNumbers()) {
                const int32_t n = hostileValue(i).toInt32();
                if (n >= 1 && n <= 1000) out.push_back(i);
            }
            return out;
        }();
        return smalls.empty() ? number() : Source{Source::Hostile, smalls[draw_.below(smalls.size())]};
    }
    Source longText() {
        const std::vector<uint32_t>& texts = hostileLongTexts();
        return {Source::Hostile, texts[draw_.below(texts.size())]};
    }
    // A bound of a range or a draw; a list of one of them (an excluded value), most often one of
    // the bounds already given, which a draw between them may be all that it can give.
    Source bound() {
        const std::vector<uint32_t>& bounds = hostileBounds();
        return {Source::Hostile, bounds[draw_.below(bounds.size())]};
    }
    Source listed(const std::vector<Source>& given) {
        std::vector<uint32_t> numbers;
        for (const Source& g : given) {
            if (g.kind == Source::Hostile && hostileValue(g.index).isNumber()) numbers.push_back(g.index);
        }
        if (numbers.empty() || draw_.chance(25)) return {Source::Listed, bound().index};
        return {Source::Listed, numbers[draw_.below(numbers.size())]};
    }
    Source state() {
        const std::vector<uint32_t>& states = hostileStates();
        return {Source::Hostile, states[draw_.below(states.size())]};
    }
    Source related(uint32_t relation) { return {Source::Related, relation, draw_.word()}; }
    // What a link is pointed at: the object itself, the stage, what holds it, what is held beside
    // it, the state, or an object of another class.
    Source relative() {
        const int roll = static_cast<int>(draw_.below(100));
        return related(roll < 30   ? Source::Itself
                       : roll < 55 ? Source::Stage
                       : roll < 80 ? Source::Up
                       : roll < 90 ? Source::Sibling
                       : roll < 95 ? Source::State
                                   : Source::OtherClass);
    }
    // A function of the receiver, or of what holds it, the stage or the state.
    Source bound(Source::Kind kind) {
        const int roll = static_cast<int>(draw_.below(100));
        const uint32_t relation = roll < 60   ? Source::Itself
                                  : roll < 85 ? Source::Up
                                  : roll < 95 ? Source::Stage
                                              : Source::State;
        return {kind, relation, draw_.word()};
    }
    Source eventType() { return {Source::EventType, draw_.below(std::size(kEventTypes))}; }

    // ---- operations

    void emit(Operation op) {
        if (ops_.size() >= length_) return;
        if (op.kind == Operation::Call || op.kind == Operation::StaticCall || op.kind == Operation::Construct ||
            op.kind == Operation::Read || op.kind == Operation::Chain) {
            producers_.push_back(static_cast<uint32_t>(ops_.size()));
        }
        ops_.push_back(std::move(op));
    }
    [[nodiscard]] uint32_t next() const { return static_cast<uint32_t>(ops_.size()); }

    // One operation drawn on its own.
    void single() {
        Operation op;
        op.draw = draw_.word();
        op.property = draw_.chance(50);
        op.fit = draw_.chance(50);
        op.count = draw_.chance(75) ? -1 : static_cast<int32_t>(draw_.below(5));
        for (size_t k = 0; k < kArguments; ++k) op.args.push_back(value());
        const int roll = static_cast<int>(draw_.below(100));
        if (useEnded_) {
            op.kind = Operation::Call;
            op.receiver = ended_;
        } else if (roll < 32) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool_.callable);
        } else if (roll < 39) {
            op.kind = Operation::StaticCall;
        } else if (roll < 46) {
            op.kind = Operation::Construct;
        } else if (roll < 57) {
            op.kind = Operation::Read;
            op.receiver = receiver(pool_.readable);
        } else if (roll < 71) {
            op.kind = Operation::Write;
            op.receiver = receiver(pool_.writable);
        } else if (roll < 74) {
            op.kind = Operation::StaticRead;
        } else if (roll < 78) {
            op.kind = Operation::StaticWrite;
        } else if (roll < 86) {
            // Onto the stage or the state, or off it.
            const bool onStage = draw_.chance(50);
            const bool adding = draw_.chance(60);
            op.kind = Operation::Call;
            op.receiver = onStage ? stage_ : state_;
            op.member = onStage ? (adding ? "addChild" : "removeChild") : (adding ? "add" : "remove");
            op.args[0] = from(onStage ? pool_.displayed : pool_.basics);
            op.count = -1;
        } else if (roll < 90) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool_.ending);
            op.member = kEnd;
            op.count = 0;
        } else {
            op.kind = Operation::Frames;
            op.count = 1 + static_cast<int32_t>(draw_.below(3));
        }
        useEnded_ = op.member == kEnd && draw_.chance(60);
        ended_ = op.receiver;
        emit(std::move(op));
    }

    // An operation of an aimed run, its arguments drawn as a single one's are.
    Operation drawn(Operation::Kind kind, Source on, Operation::Aim aim = Operation::Any) {
        Operation op;
        op.kind = kind;
        op.aim = aim;
        op.receiver = on;
        op.draw = draw_.word();
        op.property = draw_.chance(50);
        op.fit = draw_.chance(50);
        for (size_t k = 0; k < kArguments; ++k) op.args.push_back(value());
        return op;
    }
    Operation frames(int count) {
        Operation op;
        op.kind = Operation::Frames;
        op.count = count;
        return op;
    }
    Operation render(Source on) {
        Operation op = drawn(Operation::Render, on);
        op.count = draw_.chance(80) ? 0 : 1;
        return op;
    }
    Operation pointer(Source on) {
        Operation op = drawn(Operation::Pointer, on);
        op.count = 1;
        return op;
    }
    // What walks what a run changed: frames (update, draw on the GPU, dispatch), a render in
    // software or on the GPU, the pointer over it (hit tests), or a call of its own (a camera
    // lookup, say).
    Operation use(Source on) {
        const int roll = static_cast<int>(draw_.below(100));
        if (roll < 35) return frames(1 + static_cast<int32_t>(draw_.below(2)));
        if (roll < 80) return roll < 60 ? render(on) : pointer(on);
        return drawn(Operation::Call, on);
    }

    void aimed() {
        const int roll = static_cast<int>(draw_.below(100));
        if (roll < 22) {
            aimAtLink();
        } else if (roll < 33) {
            aimAtOtherClass();
        } else if (roll < 46) {
            aimAtUnusable();
        } else if (roll < 59) {
            aimAtNumbers();
        } else if (roll < 66) {
            aimAtBounds();
        } else if (roll < 73) {
            aimAtState();
        } else if (roll < 76) {
            aimAtChain();
        } else if (roll < 80) {
            aimAtFixedList();
        } else if (roll < 87) {
            aimAtCallback();
        } else if (roll < 88) {
            aimAtReleasingListener();
        } else if (roll < 91) {
            aimAtListenerAhead();
        } else {
            aimAtText();
        }
    }

    // Adds an object that is not yet live to the stage, when it is a display object, else to the
    // state; `display` says which for what an operation makes, as it is not known before it runs.
    void putOn(Source on, std::optional<bool> display = std::nullopt) {
        if (on.kind == Source::Pooled && on.index < pool_.liveEnd) return;
        if (!display) display = on.kind == Source::Pooled ? holds(pool_.displayed, on.index) : draw_.chance(50);
        Operation add = drawn(Operation::Call, *display ? stage_ : state_);
        add.member = *display ? "addChild" : "add";
        add.args[0] = on;
        add.fit = false;
        emit(std::move(add));
    }

    // A link pointed back at the stage, what holds the object, what is held beside it or itself:
    // written by name or handed to a hook, then walked. One not yet on the stage or the state is put
    // there first, half of the time.
    void aimAtLink() {
        const Source on = aimedAt(draw_.chance(70) ? pool_.walked : pool_.linking);
        if (draw_.chance(50)) putOn(on);
        const bool write = draw_.chance(60);
        Operation link = drawn(write ? Operation::Write : Operation::Call, on, Operation::Link);
        if (write) {
            link.args[0] = relative();
        } else {
            for (Source& a : link.args) a = relative();
        }
        emit(std::move(link));
        if (draw_.chance(80)) emit(use(on));
    }

    // A member holding an object (or null) written with one of another class, then used: the member
    // of the object itself or, more often, of a part of it (a display object's drawing, say, read
    // from it), changed (drawn into, with small numbers) and rendered before and after the write,
    // which replaces what the render kept (the drawing's raster).
    void aimAtOtherClass() {
        const Source owner = aimedAt(draw_.chance(60) ? pool_.walked : pool_.linking);
        Source on = owner;
        if (draw_.chance(70)) {
            on = {Source::Result, next()};
            emit(drawn(Operation::Read, owner, Operation::OtherClass));
        }
        const auto change = [&] {
            Operation call = drawn(Operation::Call, on, Operation::Change);
            for (Source& a : call.args) a = small();
            emit(std::move(call));
        };
        change();
        emit(render(owner));
        Operation write = drawn(Operation::Write, on, Operation::OtherClass);
        write.args[0] = related(Source::OtherClass);
        emit(std::move(write));
        for (int k = 0; k < 2; ++k) {
            change();
            emit(draw_.chance(70) ? render(owner) : frames(1 + static_cast<int32_t>(draw_.below(2))));
        }
    }

    // A member holding an object (or null), of the object itself or of a part read from it,
    // written with an object of the class it holds in a state its use cannot take, then changed
    // and drawn; or a call whose objects refused as of another kind are given so, then used.
    void aimAtUnusable() {
        const Source owner = aimedAt(draw_.chance(60) ? pool_.walked : pool_.linking);
        Source on = owner;
        if (draw_.chance(60)) {
            on = {Source::Result, next()};
            emit(drawn(Operation::Read, owner, Operation::OtherClass));
        }
        if (draw_.chance(30)) {
            Operation call = drawn(Operation::Call, on, draw_.chance(50) ? Operation::Change : Operation::Any);
            call.fit = true;
            call.unusable = true;
            emit(std::move(call));
            emit(use(owner));
            return;
        }
        emit(render(owner));
        Operation write = drawn(Operation::Write, on, Operation::OtherClass);
        write.args[0] = {Source::Unusable, 0, draw_.word()};
        emit(std::move(write));
        for (int k = 0; k < 2; ++k) {
            Operation call = drawn(Operation::Call, on, Operation::Change);
            for (Source& a : call.args) a = small();
            emit(std::move(call));
            emit(draw_.chance(70) ? render(owner) : frames(1 + static_cast<int32_t>(draw_.below(2))));
        }
    }

    // Calls with bounds in their numeric places and, beside them, a list of one of them: a draw
    // between infinite or overflowing bounds, or one that skips the only values it can give.
    void aimAtBounds() {
        const Source on = aimedAt(pool_.callable);
        for (uint32_t k = 0, n = 1 + draw_.below(3); k < n; ++k) {
            Operation call = drawn(Operation::Call, on);
            std::vector<Source> given;
            for (size_t a = 0; a < kArguments; ++a) {
                const int pick = static_cast<int>(draw_.below(100));
                given.push_back(pick < 65 || given.empty() ? bound() : pick < 85 ? listed(given) : value());
            }
            call.args = std::move(given);
            emit(std::move(call));
        }
        if (draw_.chance(40)) emit(use(on));
    }

    // A state a method steps from (a seed, a counter, an index) written 0, an end of the int, NaN or
    // an infinity, then the object's methods called, with bounds and lists of them, and used.
    void aimAtState() {
        const Source on = aimedAt(pool_.numbering, 40);
        Operation write = drawn(Operation::Write, on, Operation::State);
        write.args[0] = state();
        emit(std::move(write));
        for (uint32_t k = 0, n = 1 + draw_.below(3); k < n; ++k) {
            Operation call = drawn(Operation::Call, on);
            std::vector<Source> given;
            for (size_t a = 0; a < kArguments; ++a) {
                const int pick = static_cast<int>(draw_.below(100));
                given.push_back(pick < 45 ? small() : pick < 70 ? bound() : pick < 90 ? listed(given) : value());
            }
            call.args = std::move(given);
            emit(std::move(call));
        }
        if (draw_.chance(50)) emit(use(on));
    }

    // A list the object holds, written fixed, so that it ignores what is pushed onto it; then the
    // object changed, called and used, which may push onto it what nothing else then holds.
    void aimAtFixedList() {
        const Source owner = aimedAt(pool_.listing.empty() ? pool_.linking : pool_.listing);
        const Source list{Source::Result, next()};
        emit(drawn(Operation::Read, owner, Operation::FixedList));
        Operation fix = drawn(Operation::Write, list);
        fix.member = "fixed";
        fix.property = false;
        fix.args[0] = {Source::Hostile, hostileIndex("true")};
        emit(std::move(fix));
        for (uint32_t k = 0, n = 1 + draw_.below(3); k < n; ++k) {
            Operation call = drawn(Operation::Call, owner, draw_.chance(50) ? Operation::Change : Operation::Any);
            for (Source& a : call.args) {
                if (draw_.chance(50)) a = draw_.chance(50) ? relative() : small();
            }
            emit(std::move(call));
        }
        emit(use(owner));
    }

    // A chain of several thousand links of one kind made in one operation and put on the stage or
    // the state, then walked: frames, renders, the pointer over it.
    void aimAtChain() {
        Operation chain;
        chain.kind = Operation::Chain;
        chain.member = kChains[draw_.below(std::size(kChains))].name;
        chain.count = static_cast<int32_t>(1000u << draw_.below(4));  // 1,000 to 8,000
        chain.draw = draw_.word();
        const Source top{Source::Result, next()};
        emit(std::move(chain));
        for (uint32_t k = 0, n = 1 + draw_.below(2); k < n; ++k) emit(use(top));
    }

    // Hostile numbers in every numeric position: a construction and calls on what it made, calls,
    // or a number written into a member, then used.
    void aimAtNumbers() {
        const auto numbers = [this](Operation& op) {
            for (Source& a : op.args) a = size();
        };
        const int roll = static_cast<int>(draw_.below(100));
        if (roll < 45) {
            Operation made = drawn(Operation::Construct, {});
            numbers(made);
            made.count = 1 + static_cast<int32_t>(draw_.below(4));
            const Source it{Source::Result, next()};
            emit(std::move(made));
            for (uint32_t k = 0, n = 1 + draw_.below(2); k < n; ++k) {
                Operation call = drawn(Operation::Call, it);
                numbers(call);
                emit(std::move(call));
            }
            if (draw_.chance(40)) emit(use(it));
        } else if (roll < 85) {
            const Source on = aimedAt(pool_.callable);
            for (int k = 0; k < 2; ++k) {
                Operation call = drawn(Operation::Call, on);
                numbers(call);
                emit(std::move(call));
            }
            if (draw_.chance(50)) emit(use(on));
        } else {
            const Source on = aimedAt(pool_.numbering);
            Operation write = drawn(Operation::Write, on, Operation::Number);
            write.args[0] = size();
            emit(std::move(write));
            if (draw_.chance(50)) {
                Operation call = drawn(Operation::Call, on);
                numbers(call);
                emit(std::move(call));
            }
            emit(use(on));
        }
    }

    // A function stored where it is called from, pointed at its caller's own dispatch: handed to a
    // method that stores functions, with its arguments laid out as such methods take them (the
    // function alone; an event's type, then the function; a time, the function and a count; an
    // object, its values, a time and options with callbacks; any), or written into a member that
    // holds one; then frames, which dispatch.
    void aimAtCallback() {
        const Source on = aimedAt(pool_.storing, 50);
        if (draw_.chance(65)) {
            Operation call = drawn(Operation::Call, on, Operation::Callback);
            const int roll = static_cast<int>(draw_.below(100));
            std::vector<Source> given;
            if (roll < 35) {
                given = {bound(Source::Bound)};
            } else if (roll < 60) {
                given = {eventType(), bound(Source::Bound), value(), number()};
            } else if (roll < 75) {
                given = {number(), bound(Source::Bound), number()};
            } else if (roll < 85) {
                given = {related(Source::Itself), value(), number(), bound(Source::Options)};
            } else {
                for (size_t k = 0; k < kArguments; ++k) {
                    const int pick = static_cast<int>(draw_.below(100));
                    given.push_back(pick < 55   ? bound(Source::Bound)
                                    : pick < 75 ? eventType()
                                    : pick < 85 ? bound(Source::Options)
                                                : number());
                }
            }
            std::copy(given.begin(), given.end(), call.args.begin());
            emit(std::move(call));
        } else {
            Operation write = drawn(Operation::Write, on, Operation::Callback);
            write.args[0] = bound(draw_.chance(80) ? Source::Bound : Source::Options);
            emit(std::move(write));
        }
        if (draw_.chance(85)) emit(frames(1 + static_cast<int32_t>(draw_.below(2))));
    }

    // A listener that lets go of an object, added to a dispatcher ahead of the object's own: the
    // object is made next (a class whose name says it listens, half of the time, as a mouse or a
    // key manager puts its listeners on the game's signals and the stage as it is made), called
    // once perhaps (which may put them there), and the dispatcher then runs a pass, directly or in
    // the frames, in which the listener ahead lets the object go before its own are called. Given
    // later, the listener asks to go first (a high priority), where the dispatcher orders by one.
    void aimAtReleasingListener() {
        const Source on = aimedAt(pool_.storing, 50);
        const bool first = draw_.chance(60);
        const uint32_t made = first ? next() + 1 : next();
        const auto listen = [&] {
            Operation add = drawn(Operation::Call, on, Operation::Callback);
            const Source releasing{Source::Releasing, made, draw_.word()};
            // Not once, not in the capture phase; first, or with the highest priority.
            const Source no{Source::Hostile, hostileIndex("null")};
            const Source ahead = first ? number() : Source{Source::Hostile, hostileIndex("2^31-1")};
            const int roll = static_cast<int>(draw_.below(100));
            const std::vector<Source> given = roll < 40   ? std::vector<Source>{releasing}
                                              : roll < 70 ? std::vector<Source>{releasing, no, ahead}
                                                          : std::vector<Source>{eventType(), releasing, no, ahead};
            std::copy(given.begin(), given.end(), add.args.begin());
            emit(std::move(add));
        };
        if (first) listen();
        Operation make = drawn(Operation::Construct, {});
        if (!listeningClasses_.empty() && draw_.chance(50)) make.member = listeningClasses_[draw_.below(listeningClasses_.size())]->name();
        emit(std::move(make));
        if (draw_.chance(40)) emit(drawn(Operation::Call, {Source::Result, made}));
        if (!first) listen();
        emit(draw_.chance(60) ? drawn(Operation::Call, on, Operation::Dispatch) : frames(1 + static_cast<int32_t>(draw_.below(2))));
        if (draw_.chance(50)) emit(frames(1));
    }

    // An object made (of a class whose name says it listens, most of the time) and perhaps called
    // once, then a listener that lets it go put ahead of each of its own bound on the signals and
    // the display dispatchers of the pool, which then dispatch.
    void aimAtListenerAhead() {
        const uint32_t made = next();
        Operation make = drawn(Operation::Construct, {});
        if (!listeningClasses_.empty() && draw_.chance(75)) make.member = listeningClasses_[draw_.below(listeningClasses_.size())]->name();
        emit(std::move(make));
        if (draw_.chance(30)) emit(drawn(Operation::Call, {Source::Result, made}));
        Operation ahead = drawn(Operation::Ahead, {Source::Result, made});
        emit(std::move(ahead));
        if (draw_.chance(50)) emit(frames(1));
    }

    // Long texts where texts are laid out: a text class made with long texts and small numbers
    // (a width to wrap at) in its arguments, or a text member of an object written with one; put on
    // the stage or the state, then called with long texts and drawn. Or long texts as the
    // arguments of any call.
    void aimAtText() {
        const auto texts = [this](Operation& op) {
            for (Source& a : op.args) a = draw_.chance(60) ? longText() : small();
        };
        const int roll = static_cast<int>(draw_.below(100));
        Source on;
        std::optional<bool> display;
        if (roll < 40 && !textClasses_.empty()) {
            Operation made = drawn(Operation::Construct, {});
            const runtime::ClassInfo* c = textClasses_[draw_.below(textClasses_.size())];
            made.member = c->name();
            texts(made);
            made.count = 1 + static_cast<int32_t>(draw_.below(5));
            on = {Source::Result, next()};
            display = c->isSubclassOf(runtime::ClassInfo::forName("heron.display.DisplayObject"));
            emit(std::move(made));
        } else if (roll < 75) {
            on = aimedAt(draw_.chance(70) ? pool_.texts : pool_.texting, 35);
            Operation write = drawn(Operation::Write, on, Operation::Text);
            write.args[0] = longText();
            emit(std::move(write));
        } else {
            on = aimedAt(pool_.callable);
            Operation call = drawn(Operation::Call, on);
            texts(call);
            emit(std::move(call));
            if (draw_.chance(60)) emit(use(on));
            return;
        }
        if (draw_.chance(70)) putOn(on, display);
        if (draw_.chance(40)) {
            Operation call = drawn(Operation::Call, on);
            texts(call);
            emit(std::move(call));
        }
        emit(draw_.chance(60) ? frames(1 + static_cast<int32_t>(draw_.below(2))) : render(on));
    }

    Draw draw_;
    size_t length_;
    const Pool& pool_;
    // The classes that can be made whose name says they hold text (a text field, a framework's
    // text), in a fixed order.
    const std::vector<const runtime::ClassInfo*> textClasses_ = [] {
        std::vector<const runtime::ClassInfo*> out;
        for (const runtime::ClassInfo* c : classLevel().constructible) {
            if (c->shortName().find("Text") != std::string::npos) out.push_back(c);
        }
        return out;
    }();
    // The classes that can be made whose name says they listen to what happens as they are made
    // (an input's manager, a mouse, a button, a stage, an application, a sound), in a fixed order.
    const std::vector<const runtime::ClassInfo*> listeningClasses_ = [] {
        std::vector<const runtime::ClassInfo*> out;
        for (const runtime::ClassInfo* c : classLevel().constructible) {
            for (const char* part : {"Manager", "Mouse", "Key", "Button", "Stage", "Application", "Preloader", "Sound",
                                     "Input", "Game", "Path", "Splash", "Emitter"}) {
                if (c->shortName().find(part) != std::string::npos) {
                    out.push_back(c);
                    break;
                }
            }
        }
        return out;
    }();
    std::vector<Operation> ops_;
    std::vector<uint32_t> producers_;  // operations whose result may be used
    const Source stage_{Source::Pooled, Pool::kStage}, state_{Source::Pooled, Pool::kState};
    Source ended_;
    bool useEnded_ = false;
};

}  // namespace

std::vector<Operation> generate(uint64_t seed, size_t length, const Pool& pool) {
    return Drawing(seed, length, pool).sequence();
}

}  // namespace by_name_fuzz
