#include "Relatives.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "Hostile.h"
#include "Registry.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Object;
using runtime::Value;

namespace {

// Children or members looked at for a sibling, and steps up for an ancestor.
constexpr int32_t kMostBeside = 64;
constexpr uint32_t kMostUp = 3;

// The pool entry that holds entry `index` as a member, past the arrays and anonymous objects
// between them.
uint32_t holderOf(const Pool& pool, uint32_t index) {
    uint32_t owner = pool.entries[index].owner;
    while (owner != Entry::kNone && !pool.entries[owner].value.classOf()) owner = pool.entries[owner].owner;
    return owner;
}

}  // namespace

Relatives::Relatives(const Pool& pool, Shown receiver, Value member)
    : pool_(pool), receiver_(std::move(receiver)), member_(std::move(member)) {}

Shown Relatives::entry(uint32_t index) const { return {pool_.entries[index].value, pool_.entries[index].name}; }

Shown Relatives::named(const Value& value, const std::string& path) const {
    if (const std::optional<uint32_t> at = pool_.find(value)) return entry(*at);
    return {value, path};
}

std::vector<Shown> Relatives::ancestors(size_t most) const {
    std::vector<Shown> chain;
    std::set<const Object*> met{receiver_.value.asObject().get()};
    Shown at = receiver_;
    while (chain.size() < most) {
        std::optional<Shown> next;
        if (const ClassInfo* c = at.value.classOf()) {
            for (const char* link : kUpLinks) {
                const Value up = heldBy(c, *at.value.asObject(), link);
                if (up.classOf() && !met.contains(up.asObject().get())) {
                    next = named(up, at.text + "." + link);
                    break;
                }
            }
        }
        if (!next) {
            const std::optional<uint32_t> index = pool_.find(at.value);
            const uint32_t owner = index ? holderOf(pool_, *index) : Entry::kNone;
            if (owner != Entry::kNone && !met.contains(pool_.entries[owner].value.asObject().get()))
                next = entry(owner);
        }
        if (!next) break;
        met.insert(next->value.asObject().get());
        chain.push_back(*next);
        at = *next;
    }
    return chain;
}

Shown Relatives::up(uint32_t draw) const {
    const std::vector<Shown> chain = ancestors(1 + draw % kMostUp);
    return chain.empty() ? entry(Pool::kStage) : chain.back();
}

Shown Relatives::sibling(uint32_t draw) const {
    const std::vector<Shown> chain = ancestors(1);
    const Shown holder = chain.empty() ? entry(Pool::kStage) : chain.front();
    const Object* self = receiver_.value.asObject().get();
    std::vector<Shown> beside;
    if (auto* container = dynamic_cast<heron::display::DisplayObjectContainer*>(holder.value.asObject().get())) {
        for (int32_t k = 0, n = std::min(container->get_numChildren(), kMostBeside); k < n; ++k) {
            heron::display::DisplayObject* child = container->getChildAt(k);
            if (child && child != self)
                beside.push_back(named(Value(child), holder.text + ".getChildAt(" + std::to_string(k) + ")"));
        }
    } else if (const ClassInfo* c = holder.value.classOf()) {
        const Value held = heldBy(c, *holder.value.asObject(), "members");
        if (const runtime::Array* members = held.asArray()) {
            for (size_t k = 0; k < std::min(members->items.size(), size_t{kMostBeside}); ++k) {
                const Value& member = members->items[k];
                if (member.classOf() && member.asObject().get() != self)
                    beside.push_back(named(member, holder.text + ".members[" + std::to_string(k) + "]"));
            }
        }
    }
    if (beside.empty()) {
        if (const std::optional<uint32_t> at = pool_.find(holder.value)) {
            for (uint32_t i = 0; i < pool_.staticEnd; ++i) {
                const Value& v = pool_.entries[i].value;
                if (v.classOf() && v.asObject().get() != self && holderOf(pool_, i) == *at) beside.push_back(entry(i));
            }
        }
    }
    return beside.empty() ? holder : beside[draw % beside.size()];
}

Shown Relatives::otherClass(uint32_t draw) const {
    const ClassInfo* kept = member_.classOf() ? member_.classOf() : receiver_.value.classOf();
    const Object* self = receiver_.value.asObject().get();
    const size_t n = pool_.staticEnd;
    // Half of the time one of a class that shares a base with what the member keeps.
    for (const bool near : {(draw & 1) != 0, false}) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (draw / 2 + k) % n;
            const Value& v = pool_.entries[i].value;
            const ClassInfo* c = v.classOf();
            if (!c || v.asObject().get() == self) continue;
            if (kept && (c->isSubclassOf(kept) || kept->isSubclassOf(c))) continue;
            if (near && kept && !sharesABase(c, kept)) continue;
            return entry(static_cast<uint32_t>(i));
        }
    }
    return {};
}

Shown Relatives::bound(const Source& s) const {
    const Shown target = s.index == Source::Itself  ? receiver_
                         : s.index == Source::Stage ? entry(Pool::kStage)
                         : s.index == Source::State ? entry(Pool::kState)
                                                    : up(s.draw);
    const ClassInfo* c = target.value.classOf();
    const std::vector<std::string>& methods = c ? membersOf(c).methods : std::vector<std::string>();
    // Most of the time what calls the functions it keeps: a dispatch, an update (a method, or a
    // function it holds, as a signal holds its dispatch).
    std::vector<std::string> calling;
    for (const std::string& name : methods) {
        if (callsBack(name)) calling.push_back(name);
    }
    if (c) {
        for (const std::string& name : membersOf(c).readable) {
            if (!c->findMethod(name) && callsBack(name) && heldBy(c, *target.value.asObject(), name).isFunction())
                calling.push_back(name);
        }
    }
    const bool back = !calling.empty() && (s.draw % 100 < 70 || methods.empty());
    if (!back && methods.empty()) return {hostileValue(kFunction), hostileText(kFunction)};
    const std::string& name =
        back ? calling[(s.draw / 100) % calling.size()] : methods[(s.draw / 100) % methods.size()];
    Object& o = *target.value.asObject();
    return {c->findMethod(name) ? c->method(o, name) : heldBy(c, o, name), target.text + "." + name};
}

Shown Relatives::find(const Source& s) const {
    switch (s.kind) {
        case Source::Related:
            switch (s.index) {
                case Source::Itself: return receiver_;
                case Source::Stage: return entry(Pool::kStage);
                case Source::State: return entry(Pool::kState);
                case Source::Up: return up(s.draw);
                case Source::Sibling: return sibling(s.draw);
                default: return otherClass(s.draw);
            }
        case Source::Bound: return bound(s);
        case Source::Options: {
            // The callbacks a tween and the like take in their options.
            const Shown callback = bound(s);
            const Value options = Value::object();
            for (const char* name : {"onStart", "onUpdate", "onComplete"})
                options.asAnonymous()->set(name, callback.value);
            return {options, "{onStart, onUpdate, onComplete: " + callback.text + "}"};
        }
        case Source::EventType: return {Value(kEventTypes[s.index]), std::string("\"") + kEventTypes[s.index] + "\""};
        default: return {};
    }
}

Shown Relatives::drawable() const {
    const auto drawn = [](const Value& v) {
        const Object* o = v.asObject().get();
        return dynamic_cast<const heron::display::DisplayObject*>(o) ||
               dynamic_cast<const heron::display::BitmapData*>(o);
    };
    if (drawn(receiver_.value)) return receiver_;
    for (const Shown& above : ancestors(4)) {
        if (drawn(above.value)) return above;
    }
    return entry(Pool::kStage);
}

}  // namespace by_name_fuzz
