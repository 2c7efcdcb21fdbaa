// The by-name surface held against one table (support/ByNameTable.txt): every class reached by
// name, with each field, property, static, function and method it offers and the access each has.
// The registry must offer every listed name with that access, a listed write must read back, and a
// listed call must take every listed argument. Every name the registry offers that the table does
// not list is named there as the system's own, so that a new name is a decision, not a leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/ByNameSweep.h"
#include "game/GameOnStage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace {

using runtime::ClassInfo;
using runtime::Value;

struct Member {
    std::string kind;  // new, field, property, static, function, method, case
    std::string name;
    std::string access;              // r, w or rw for fields, properties and statics
    std::vector<std::string> args;   // of constructors, functions, methods and cases
    bool hasArgs = false;            // a case with arguments, even none
    std::vector<std::string> out;    // arguments a method fills in
    int line = 0;
};

struct Block {
    std::string kind;  // class, enum, own or refused
    std::string name;
    std::string base;
    std::vector<Member> members;
    int line = 0;
};

struct Table {
    std::vector<Block> blocks;
    std::vector<std::string> errors;
};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::string> splitArgs(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string a; std::getline(in, a, ',');) {
        if (!trim(a).empty()) out.push_back(trim(a));
    }
    return out;
}

Table readTable(const std::string& path) {
    Table t;
    std::ifstream in(path);
    if (!in) {
        t.errors.push_back("cannot read " + path);
        return t;
    }
    int n = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++n;
        const std::string line = raw.substr(0, raw.find('#'));
        if (trim(line).empty()) continue;
        std::istringstream words(line);
        if (line[0] != ' ') {
            Block b;
            std::string lt;
            words >> b.kind >> b.name >> lt >> b.base;
            b.line = n;
            if ((b.kind != "class" && b.kind != "enum" && b.kind != "own" && b.kind != "refused") || b.name.empty() ||
                (!lt.empty() && lt != "<")) {
                t.errors.push_back("line " + std::to_string(n) + ": " + line);
                continue;
            }
            t.blocks.push_back(b);
            continue;
        }
        if (t.blocks.empty()) {
            t.errors.push_back("line " + std::to_string(n) + ": a member before any class");
            continue;
        }
        Member m;
        m.line = n;
        const std::string body = trim(line);
        const size_t open = body.find('(');
        if (open != std::string::npos) {
            const size_t close = body.find(')', open);
            std::istringstream head(body.substr(0, open));
            head >> m.kind >> m.name;
            m.args = splitArgs(body.substr(open + 1, close - open - 1));
            m.hasArgs = true;
            const std::string rest = trim(body.substr(close + 1));
            if (rest.rfind("out ", 0) == 0) m.out = splitArgs(rest.substr(4));
        } else {
            words >> m.kind >> m.name >> m.access;
        }
        if (m.kind == "new") m.name.clear();
        t.blocks.back().members.push_back(m);
    }
    return t;
}

const Table& table() {
    static const Table t = readTable(QUOBBLER_BY_NAME_TABLE);
    return t;
}

bool has(const std::string& access, char c) { return access.find(c) != std::string::npos; }

// What the registry offers of one listed name, against what the table gives it.
class Holder {
public:
    void add(const std::string& where, const std::string& what) { problems_[where].push_back(what); }
    [[nodiscard]] size_t count() const {
        size_t n = 0;
        for (const auto& [where, list] : problems_) n += list.size();
        return n;
    }
    void print() const {
        for (const auto& [where, list] : problems_) {
            for (const std::string& p : list) std::fprintf(stderr, "%s: %s\n", where.c_str(), p.c_str());
        }
    }

private:
    std::map<std::string, std::vector<std::string>> problems_;
};

// The access of `m` the table holds back on purpose (a `refused` block), if any.
std::string refusedAccess(const std::string& cls, const Member& m) {
    for (const Block& b : table().blocks) {
        if (b.kind != "refused" || b.name != cls) continue;
        for (const Member& r : b.members) {
            if (r.kind == m.kind && r.name == m.name) return r.access.empty() ? "x" : r.access;
        }
    }
    return "";
}

void checkArity(Holder& h, const std::string& where, const Member& m, int32_t arity) {
    if (arity < 0) h.add(where, m.kind + " " + m.name + ": registered without the arguments it reads");
    else if (static_cast<size_t>(arity) < m.args.size()) {
        h.add(where, m.kind + " " + m.name + ": reads " + std::to_string(arity) + " arguments, " + std::to_string(m.args.size()) + " listed");
    }
}

// Registration and access of every listed member: what a caller by name can reach, without
// making an instance.
void checkListed(Holder& h, const Block& b) {
    if (b.kind == "enum") {
        const runtime::EnumInfo* e = runtime::EnumInfo::forName(b.name);
        if (!e) {
            h.add(b.name, "enumeration not registered");
            return;
        }
        size_t k = 0;
        for (const Member& m : b.members) {
            if (m.kind != "case") continue;
            const auto& ctors = e->constructors();
            if (k >= ctors.size()) h.add(b.name, "case " + m.name + " missing");
            else if (ctors[k].name != m.name) h.add(b.name, "case " + std::to_string(k) + " is " + ctors[k].name + ", listed " + m.name);
            else if (static_cast<size_t>(ctors[k].arity) != m.args.size()) h.add(b.name, "case " + m.name + " takes " + std::to_string(ctors[k].arity) + " arguments");
            ++k;
        }
        if (k != e->constructors().size()) h.add(b.name, std::to_string(e->constructors().size()) + " cases registered, " + std::to_string(k) + " listed");
        return;
    }
    const ClassInfo* c = ClassInfo::forName(b.name);
    if (!c) {
        h.add(b.name, "class not registered");
        return;
    }
    if (!b.base.empty() && (!c->base() || c->base()->name() != b.base)) {
        h.add(b.name, "base is " + (c->base() ? c->base()->name() : std::string("none")) + ", listed " + b.base);
    }
    for (const Member& m : b.members) {
        const std::string refused = refusedAccess(b.name, m);
        std::string missing;
        if (m.kind == "new") {
            if (!c->canCreate()) missing = "new";
        } else if (m.kind == "field" || m.kind == "property") {
            const runtime::FieldInfo* f = c->findField(m.name);
            const bool plain = m.kind == "field";
            const bool reads = f && (plain ? (f->get || f->getter) : (f->getter || f->get));
            const bool writes = f && (plain ? (f->set || (!f->get && f->setter)) : static_cast<bool>(f->setter));
            if (has(m.access, 'r') && !reads) missing += "r";
            if (has(m.access, 'w') && !writes) missing += "w";
        } else if (m.kind == "static") {
            const runtime::StaticInfo* s = c->findStatic(m.name);
            if (has(m.access, 'r') && !(s && s->get)) missing += "r";
            if (has(m.access, 'w') && !(s && s->set)) missing += "w";
        } else if (m.kind == "function") {
            const runtime::StaticInfo* s = c->findStatic(m.name);
            if (!s || s->set || !s->get().isFunction()) missing = "call";
            else checkArity(h, b.name, m, s->arity);
        } else if (m.kind == "method") {
            const runtime::MethodInfo* f = c->findMethod(m.name);
            if (!f) missing = "call";
            else checkArity(h, b.name, m, f->arity);
        } else {
            h.add(b.name, "line " + std::to_string(m.line) + ": unknown kind " + m.kind);
            continue;
        }
        if (missing.empty() && refused.empty()) continue;
        if (missing.empty()) h.add(b.name, m.kind + " " + m.name + ": refused as " + refused + " but offered");
        else if (refused != missing && !(refused == "x" && !missing.empty())) {
            h.add(b.name, m.kind + " " + m.name + (m.name.empty() ? "" : " ") + "not offered: " + missing);
        }
    }
}

// Names the table gives a class, its bases and what derives from it: a name registered on a base
// and listed on a subclass (or the other way round) is the same name.
std::set<std::string> namesAround(const ClassInfo* c, const std::map<std::string, std::set<std::string>>& listed) {
    std::set<std::string> out;
    for (const auto& [name, names] : listed) {
        const ClassInfo* other = ClassInfo::forName(name);
        if (!other || !(c->isSubclassOf(other) || other->isSubclassOf(c))) continue;
        out.insert(names.begin(), names.end());
    }
    return out;
}

void checkUnlisted(Holder& h) {
    std::map<std::string, std::set<std::string>> listed;  // class -> names
    std::map<std::string, std::set<std::string>> own;
    std::set<std::string> ownClasses;
    for (const Block& b : table().blocks) {
        if (b.kind == "class") {
            auto& names = listed[b.name];
            for (const Member& m : b.members) names.insert(m.name);
        } else if (b.kind == "own") {
            if (b.members.empty()) ownClasses.insert(b.name);
            for (const Member& m : b.members) own[b.name].insert(m.name);
        }
    }
    for (const ClassInfo* c : ClassInfo::all()) {
        if (!listed.contains(c->name())) {
            if (!ownClasses.contains(c->name())) h.add(c->name(), "registered, but neither listed nor the system's own");
            continue;
        }
        const std::set<std::string> around = namesAround(c, listed);
        const std::set<std::string>& mine = own[c->name()];
        std::vector<std::string> names = c->ownNames();
        for (const std::string& s : c->staticNames()) names.push_back(s);
        for (const std::string& n : names) {
            if (!around.contains(n) && !mine.contains(n)) h.add(c->name(), n + ": registered, but neither listed nor the system's own");
        }
    }
    for (const auto& [cls, names] : own) {
        const ClassInfo* c = ClassInfo::forName(cls);
        for (const std::string& n : names) {
            if (!c || !(c->findField(n) || c->findMethod(n) || c->findStatic(n))) h.add(cls, n + ": named the system's own, but not registered");
        }
    }
}

// A listed field written with another value of its kind reads that value back.
void checkWritesReadBack(Holder& h, testsupport::ByNameMakers& makers) {
    for (const Block& b : table().blocks) {
        if (b.kind != "class") continue;
        const ClassInfo* c = ClassInfo::forName(b.name);
        if (!c) continue;
        for (const Member& m : b.members) {
            if (m.kind != "field" || m.access != "rw" || !refusedAccess(b.name, m).empty()) continue;
            const runtime::FieldInfo* f = c->findField(m.name);
            if (!f || !(f->get || f->getter) || !f->set) continue;  // told as not offered
            const ClassInfo* self = makers.selfFor(c);
            if (!self) continue;
            runtime::Ref<runtime::Object> object = makers.make(self);
            if (!object) continue;
            testsupport::ByNameSweepNote note(b.name + "." + m.name + " read back");
            try {
                const Value before = c->getField(*object, m.name);
                Value after = before;
                if (before.isBool()) after = Value(!before.toBool());
                else if (before.isNumber() && !before.asEnum()) after = Value(before.toFloat() + 1 == before.toFloat() ? 1.0 : before.toFloat() + 1);
                else if (before.isString()) after = Value(before.asString() + "1");
                c->setField(*object, m.name, after);
                const Value read = c->getField(*object, m.name);
                // A member that holds a copy (an array, a matrix) reads back an equal value, not the same.
                const bool same = read == after || read.toString() == after.toString() ||
                                  (after.isNumber() && read.isNumber() && read.toFloat() == after.toFloat());
                if (!same) {
                    h.add(b.name, "field " + m.name + ": wrote " + after.toString() + ", read " + read.toString());
                }
            } catch (const std::exception& x) {
                h.add(b.name, "field " + m.name + ": " + x.what());
            }
        }
    }
}

class ByNameTable : public testsupport::GameOnStage {};

TEST_F(ByNameTable, TheRegistryOffersEveryListedNameAndListsEveryOther) {
    ASSERT_TRUE(table().errors.empty()) << table().errors.front();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto check = [] {
        testsupport::tellWhereTheProcessDies();
        Holder h;
        for (const Block& b : table().blocks) {
            if (b.kind == "class" || b.kind == "enum") checkListed(h, b);
        }
        checkUnlisted(h);
        testsupport::ByNameMakers makers;
        checkWritesReadBack(h, makers);
        h.print();
        std::fprintf(stderr, "held the table against the registry: %zu problems\n", h.count());
        std::fflush(stderr);
        std::_Exit(h.count() == 0 ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "held the table against the registry: 0 problems");
}

}  // namespace
