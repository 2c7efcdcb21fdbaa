#include "Pool.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "Registry.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "game/ByNameSweep.h"
#include "game/GameHarness.h"
#include "heron/display/Application.h"
#include "heron/display/Stage.h"
#include "kite/phys/Body.h"
#include "kite/shape/ShapeList.h"
#include "source/play/PlayState.h"
#include "source/play/Terrain.h"
#include "wren/ui/Window.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Value;

namespace {

// Elements of an array taken into the pool, spread over it.
constexpr size_t kElements = 8;
constexpr size_t kCells = 12;
// Entries reached from the live roots, and as many from the statics.
constexpr size_t kMostFromRoots = 2500;

const void* identityOf(const Value& value) {
    return value.isClass() ? static_cast<const void*>(value.asClass()) : value.asObject().get();
}

}  // namespace

void Pool::add(const Value& value, const std::string& name, int depth, uint32_t owner) {
    if (!(value.isObject() || value.isClass()) || entries.size() >= limit_) return;
    if (!seen_.try_emplace(identityOf(value), static_cast<uint32_t>(entries.size())).second) return;
    entries.push_back({value, name, owner});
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
                add(a->items[i], name + "[" + std::to_string(i) + "]", depth - 1, static_cast<uint32_t>(at));
            }
        } else if (const runtime::DynamicObject* d = value.asAnonymous()) {
            for (const auto& [key, item] : d->fields()) add(item, name + "." + key, depth - 1, static_cast<uint32_t>(at));
        } else if (const ClassInfo* c = value.classOf()) {
            for (const std::string& field : membersOf(c).readable) {
                if (c->findMethod(field)) continue;
                testsupport::ByNameSweepNote note("reading " + name + "." + field);
                try {
                    const Value held = c->getProperty(*value.asObject(), field);
                    noteHeld(c, field, held);
                    add(held, name + "." + field, depth - 1, static_cast<uint32_t>(at));
                } catch (const std::exception&) {
                }
            }
        }
    }
    pending_.clear();
}

void Pool::noteHeld(const ClassInfo* c, const std::string& field, const Value& value) {
    uint8_t& held = held_[c];
    if (const ClassInfo* list = value.classOf(); list && list->findField("fixed")) held |= kList;
    const runtime::FieldInfo* f = c->findField(field);
    if (!f || !(f->set || f->setter)) return;
    if (value.isFunction()) held |= kFunction;
    else if (value.classOf()) held |= kObject;
    else if (value.isString()) held |= kText;
    else if (value.isNumber()) held |= kNumber;
}

std::optional<uint32_t> Pool::find(const Value& value) const {
    if (!(value.isObject() || value.isClass())) return std::nullopt;
    const auto it = seen_.find(identityOf(value));
    if (it == seen_.end()) return std::nullopt;
    return it->second;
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
        if (c->isSubclassOf(display) || c->isSubclassOf(basic)) walked.push_back(i);
        const Members& m = membersOf(c);
        if (!m.methods.empty()) callable.push_back(i);
        if (!m.readable.empty()) readable.push_back(i);
        if (!m.writable.empty()) writable.push_back(i);
        if (std::any_of(std::begin(kEnds), std::end(kEnds), [c](const char* end) { return c->findMethod(end) != nullptr; }))
            ending.push_back(i);
        const auto seen = held_.find(c);
        const uint8_t held = seen == held_.end() ? 0 : seen->second;
        if ((held & kObject) || c->isSubclassOf(display) || c->isSubclassOf(basic)) linking.push_back(i);
        if ((held & kFunction) || std::any_of(m.methods.begin(), m.methods.end(), storesFunctions)) storing.push_back(i);
        if (held & kText) texting.push_back(i);
        if (c->shortName().find("Text") != std::string::npos) texts.push_back(i);
        if (held & kNumber) numbering.push_back(i);
        if (held & kList) listing.push_back(i);
    }
    return true;
}

}  // namespace by_name_fuzz
