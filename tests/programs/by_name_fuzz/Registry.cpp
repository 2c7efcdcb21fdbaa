#include "Registry.h"

#include <algorithm>
#include <exception>
#include <map>

#include "game/ByNameSweep.h"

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

}  // namespace by_name_fuzz
