#include "Registry.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <string_view>

#include "game/ByNameSweep.h"
#include "runtime/Exception.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Value;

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

Value heldBy(const ClassInfo* c, runtime::Object& o, const std::string& name) {
    const runtime::FieldInfo* f = c->findField(name);
    if (!f || !(f->get || f->getter)) return {};
    try {
        return c->getField(o, name);
    } catch (const runtime::Exception&) {
        return {};
    }
}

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

std::string lowered(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool sharesABase(const ClassInfo* a, const ClassInfo* b) {
    for (const ClassInfo* base = a; base; base = base->base()) {
        if (b->isSubclassOf(base)) return true;
    }
    return false;
}

namespace {

bool startsWith(const std::string& name, std::string_view start) { return name.rfind(start, 0) == 0; }

}  // namespace

bool linksTo(const std::string& method) {
    for (std::string_view start : {"on", "__on", "add", "__add", "set", "__set", "open", "insert", "push", "follow",
                                   "swap", "replace", "attach", "focus", "request", "switch", "load"}) {
        if (startsWith(method, start)) return true;
    }
    return false;
}

bool storesFunctions(const std::string& method) {
    for (std::string_view name : {"add", "addOnce", "addEventListener", "__addListenerByPriority", "registerListener",
                                  "onComplete", "onError", "onProgress", "then", "start", "tween"}) {
        if (method == name) return true;
    }
    return false;
}

bool changes(const std::string& method) {
    for (std::string_view start : {"draw", "line", "curve", "cubic", "begin", "fill", "move", "set"}) {
        if (startsWith(method, start)) return true;
    }
    return false;
}

bool holdsAState(const std::string& member) {
    const std::string name = lowered(member);
    for (std::string_view part : {"seed", "count", "index", "cursor", "marker", "position", "pos", "iter", "current"}) {
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

bool callsBack(const std::string& member) {
    const std::string name = lowered(member);
    for (std::string_view part : {"dispatch", "update", "broadcast", "enterframe", "call", "run", "start", "complete",
                                  "finish", "trigger", "emit", "fire", "step", "tick", "play", "onend", "render"}) {
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace by_name_fuzz
