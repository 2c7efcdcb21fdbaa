// The by-name surface held against the tables beside each layer's tests (<layer>/ByNameTable.txt):
// every class reached by name with each field, property, static, function and method it offers and
// its access, and what is held back on purpose, with the reason. A table holds these lines:
//
//   reason <key> <text>             why something is held back or left unchecked, named by its key below
//   class <name> [< <base>]         a class reached by name; its members follow, indented
//   enum <name>                     an enumeration; its cases follow in order: "case Name", "case Name(a, b)"
//   own <name>                      a registered class that is the system's own: nothing of it is promised
//
//   field|property|static <name> <access>   r, w, rw, or none: registered, neither read nor written
//   new(<args>)
//   function|method <name>(<args>) [out <the arguments it fills in>]
//
// A member ends in "refused [<letters>] <key>" where something is held back: those letters of its
// access (all of them: the name is not registered), or for a call the call itself; a writable one
// ends in "unchecked <key>" where its write does not read back as written. A class line ends in
// "unchecked <key>" where no instance can be made to write on. "own " before a member marks a name
// the class registers as the system's own (its calls list no arguments). A field or static read
// but not written by name says why: "rw refused w <key>". "#" starts a comment.
//
// Each name is listed on the class that registers it: a name a class offers as its own (an override
// among them) is registered on it, even where a base's entry answers. The registry must offer each
// listed name with exactly its access less what is refused, a call must read exactly the arguments
// listed, every write must read back, and every name the registry offers must be listed on its
// class or a base, and every class it makes by name must have its new line, so that a new name is a
// decision, not a leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/ByNameSweep.h"
#include "game/GameOnStage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/Value.h"

namespace {
namespace by_name_table {

using runtime::ClassInfo;
using runtime::Value;

struct Member {
    bool own = false;
    std::string kind;  // new, field, property, static, function, method, case
    std::string name;
    std::string access;              // r, w, rw or none for fields, properties and statics
    std::vector<std::string> args;   // of constructors, functions, methods and cases
    bool hasArgs = false;            // written with its argument list, even an empty one
    std::vector<std::string> out;    // arguments a method fills in
    bool refused = false;
    std::string refusedAccess;       // the letters held back of a field, property or static
    bool unchecked = false;          // written, but the write does not read back: see the reason
    std::string reason;
    std::string where;               // file:line

    [[nodiscard]] bool isCall() const { return kind == "new" || kind == "function" || kind == "method"; }
    [[nodiscard]] bool isValue() const { return kind == "field" || kind == "property" || kind == "static"; }
    // What the registry offers: the listed access less the refused letters ("" for none at all).
    [[nodiscard]] std::string offered() const {
        if (access == "none") return "";
        std::string left;
        for (const char c : access) {
            if (refusedAccess.find(c) == std::string::npos) left += c;
        }
        return left;
    }
    [[nodiscard]] std::string title() const { return (own ? "own " : "") + kind + (name.empty() ? "" : " " + name); }
};

struct Block {
    std::string kind;  // class, enum or own
    std::string name;
    std::string base;
    std::string unmade;  // the reason no instance can be made to check its writes, if so
    std::vector<Member> members;
    std::string where;
};

struct Table {
    std::vector<Block> blocks;
    std::map<std::string, std::string> reasons;  // key -> where it is named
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

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool isAccess(const std::string& a) { return a == "r" || a == "w" || a == "rw" || a == "none"; }

// The member after its kind and name (for a call, after its arguments): its access, then what is
// held back or left unchecked, with the reason. Empty when the line reads.
std::string readTail(Member& m, const std::string& tail) {
    std::vector<std::string> w = words(tail);
    size_t k = 0;
    if (m.isCall()) {
        std::string out;
        for (; k < w.size() && w[k] != "refused"; ++k) out += " " + w[k];
        if (!out.empty() && trim(out).rfind("out ", 0) != 0) return "unexpected \"" + trim(out) + "\"";
        if (!out.empty()) m.out = splitArgs(trim(out).substr(4));
    } else {
        if (w.empty()) return "no access (r, w, rw or none)";
        if (!isAccess(w[0])) return "an access is r, w, rw or none, not \"" + w[0] + "\"";
        m.access = w[k++];
    }
    if (k == w.size()) return "";
    if (w[k] == "refused") {
        m.refused = true;
        if (m.isValue()) {
            if (w.size() != k + 3) return "a refusal of access is \"refused <letters> <reason>\"";
            m.refusedAccess = w[k + 1];
            if (m.access == "none" || m.refusedAccess.find_first_not_of(m.access) != std::string::npos) {
                return "refuses " + m.refusedAccess + " of an access " + m.access;
            }
        } else if (w.size() != k + 2) {
            return "a refused call is \"refused <reason>\"";
        }
        m.reason = w.back();
        return "";
    }
    if (w[k] == "unchecked" && m.isValue()) {
        if (w.size() != k + 2) return "\"unchecked <reason>\"";
        m.unchecked = true;
        m.reason = w.back();
        return "";
    }
    return "unexpected \"" + w[k] + "\"";
}

void readFile(Table& t, const std::filesystem::path& path) {
    const std::string file = path.parent_path().filename().string() + "/" + path.filename().string();
    std::ifstream in(path);
    if (!in) {
        t.errors.push_back("cannot read " + path.string());
        return;
    }
    int n = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++n;
        const std::string where = file + ":" + std::to_string(n);
        const std::string line = raw.substr(0, raw.find('#'));
        if (trim(line).empty()) continue;
        if (line[0] != ' ') {
            const std::vector<std::string> w = words(line);
            if (w[0] == "reason") {
                if (w.size() < 3) t.errors.push_back(where + ": a reason without its text");
                else if (!t.reasons.emplace(w[1], where).second) t.errors.push_back(where + ": reason " + w[1] + " named twice");
                continue;
            }
            Block b;
            b.kind = w[0];
            b.name = w.size() > 1 ? w[1] : "";
            b.where = where;
            size_t k = 2;
            if (w.size() >= 4 && w[2] == "<") {
                b.base = w[3];
                k = 4;
            }
            if (w.size() == k + 2 && w[k] == "unchecked" && b.kind == "class") {
                b.unmade = w[k + 1];
                k += 2;
            }
            if ((b.kind != "class" && b.kind != "enum" && b.kind != "own") || b.name.empty() || w.size() != k) {
                t.errors.push_back(where + ": " + line);
                continue;
            }
            t.blocks.push_back(b);
            continue;
        }
        if (t.blocks.empty() || t.blocks.back().kind == "own") {
            t.errors.push_back(where + ": a member outside a class");
            continue;
        }
        Member m;
        m.where = where;
        std::string body = trim(line);
        if (body.rfind("own ", 0) == 0) {
            m.own = true;
            body = trim(body.substr(4));
        }
        std::string tail;
        const size_t open = body.find('(');
        const size_t space = body.find(' ', body.rfind("new", 0) == 0 ? 0 : body.find(' ') + 1);
        if (open != std::string::npos && (space == std::string::npos || open < space)) {
            const size_t close = body.find(')', open);
            const std::vector<std::string> head = words(body.substr(0, open));
            m.kind = head.empty() ? "" : head[0];
            m.name = head.size() > 1 ? head[1] : "";
            m.args = splitArgs(body.substr(open + 1, close - open - 1));
            m.hasArgs = true;
            tail = close == std::string::npos ? "" : body.substr(close + 1);
        } else {
            const std::vector<std::string> w = words(body);
            m.kind = w[0];
            m.name = w.size() > 1 ? w[1] : "";
            const size_t after = body.find(m.name, m.kind.size()) + m.name.size();
            tail = body.substr(std::min(after, body.size()));
        }
        const bool known = m.isCall() || m.isValue() || m.kind == "case";
        std::string error = known ? "" : "unknown kind " + m.kind;
        if (m.kind == "new" && !m.name.empty()) error = "a constructor has no name";
        if (m.kind == "case" && !trim(tail).empty()) error = "a case is its name and arguments only";
        if (known && m.kind != "case") {
            if (m.isCall() && !m.hasArgs && !m.own) error = "a listed call gives its arguments";
            if (error.empty()) error = readTail(m, tail);
        }
        if (!error.empty()) {
            t.errors.push_back(where + ": " + error + ": " + trim(line));
            continue;
        }
        t.blocks.back().members.push_back(m);
    }
}

Table readTables() {
    Table t;
    std::vector<std::filesystem::path> files;
    for (const auto& dir : std::filesystem::directory_iterator(QUOBBLER_BY_NAME_TABLES)) {
        const std::filesystem::path file = dir.path() / "ByNameTable.txt";
        if (dir.is_directory() && std::filesystem::exists(file)) files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) t.errors.push_back(std::string("no ByNameTable.txt under ") + QUOBBLER_BY_NAME_TABLES);
    for (const auto& file : files) readFile(t, file);
    std::set<std::string> used, named;
    for (const Block& b : t.blocks) {
        if (b.kind != "enum" && !named.insert(b.name).second) t.errors.push_back(b.where + ": " + b.name + " has a block already");
        if (!b.unmade.empty()) {
            used.insert(b.unmade);
            if (!t.reasons.contains(b.unmade)) t.errors.push_back(b.where + ": no reason " + b.unmade);
        }
        for (const Member& m : b.members) {
            if (m.isValue() && m.kind != "property" && m.offered() == "r" && m.reason.empty()) {
                t.errors.push_back(m.where + ": " + m.title() + " is read-only by name without its reason (rw refused w <reason>)");
            }
            if (m.reason.empty()) continue;
            used.insert(m.reason);
            if (!t.reasons.contains(m.reason)) t.errors.push_back(m.where + ": no reason " + m.reason);
        }
    }
    for (const auto& [key, where] : t.reasons) {
        if (!used.contains(key)) t.errors.push_back(where + ": reason " + key + " is given for nothing");
    }
    return t;
}

const Table& table() {
    static const Table t = readTables();
    return t;
}

bool has(const std::string& access, char c) { return access.find(c) != std::string::npos; }

// What the registry offers of the listed names, against what the tables give them.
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

bool registersItself(const ClassInfo* c, const Member& m) {
    const std::vector<std::string> names = m.kind == "static" || m.kind == "function" ? c->staticNames() : c->ownNames();
    return std::find(names.begin(), names.end(), m.name) != names.end();
}

// The access a field, property or static has by name: "r" and "w" as they work, nothing for a
// name registered only to say it is there (reading it throws).
std::string accessOffered(const ClassInfo* c, const Member& m) {
    bool reads = false, writes = false;
    if (m.kind == "static") {
        const runtime::StaticInfo* s = c->findStatic(m.name);
        reads = s && s->get;
        writes = s && s->set;
        if (reads && m.access == "none") {
            try {
                (void)s->get();
            } catch (const runtime::Exception&) {
                reads = false;
            }
        }
    } else {
        const runtime::FieldInfo* f = c->findField(m.name);
        const bool plain = m.kind == "field";
        reads = f && (f->get || f->getter);
        writes = f && (plain ? (f->set || (!f->get && f->setter)) : static_cast<bool>(f->setter));
        if (m.access == "none" && reads) reads = false;  // told apart on an instance, by the read-back
    }
    return std::string(reads ? "r" : "") + (writes ? "w" : "");
}

void checkArity(Holder& h, const std::string& where, const Member& m, int32_t arity) {
    if (arity < 0) h.add(where, m.title() + ": registered without the arguments it reads");
    else if (static_cast<size_t>(arity) != m.args.size()) {
        h.add(where, m.title() + ": reads " + std::to_string(arity) + " arguments, " + std::to_string(m.args.size()) + " listed");
    }
}

void checkEnum(Holder& h, const Block& b) {
    const runtime::EnumInfo* e = runtime::EnumInfo::forName(b.name);
    if (!e) {
        h.add(b.name, "enumeration not registered");
        return;
    }
    size_t k = 0;
    for (const Member& m : b.members) {
        if (m.kind != "case") {
            h.add(b.name, m.where + ": an enumeration lists cases only");
            continue;
        }
        const auto& ctors = e->constructors();
        if (k >= ctors.size()) h.add(b.name, "case " + m.name + " missing");
        else if (ctors[k].name != m.name) h.add(b.name, "case " + std::to_string(k) + " is " + ctors[k].name + ", listed " + m.name);
        else if (static_cast<size_t>(ctors[k].arity) != m.args.size()) h.add(b.name, "case " + m.name + " takes " + std::to_string(ctors[k].arity) + " arguments");
        ++k;
    }
    if (k != e->constructors().size()) h.add(b.name, std::to_string(e->constructors().size()) + " cases registered, " + std::to_string(k) + " listed");
}

// Registration and access of every listed member, on the class that lists it: what a caller by
// name can reach, without making an instance.
void checkListed(Holder& h, const Block& b) {
    const ClassInfo* c = ClassInfo::forName(b.name);
    if (!c) {
        h.add(b.name, "class not registered");
        return;
    }
    if (b.kind == "own") return;
    if (b.base != (c->base() ? c->base()->name() : std::string())) {
        h.add(b.name, "base is " + (c->base() ? c->base()->name() : std::string("none")) + ", listed " + (b.base.empty() ? "none" : b.base));
    }
    for (const Member& m : b.members) {
        if (m.kind == "new") {
            if (c->canCreate() == m.refused) h.add(b.name, m.refused ? "new: refused but offered" : "new: not offered");
            continue;
        }
        const bool registered = registersItself(c, m);
        if (m.isCall()) {
            if (m.refused || !registered) {
                if (m.refused == registered) h.add(b.name, m.title() + (m.refused ? ": refused but registered" : ": not registered on this class"));
                continue;
            }
            if (m.kind == "function") {
                const runtime::StaticInfo* s = c->findStatic(m.name);
                if (s->set || !s->get().isFunction()) h.add(b.name, m.title() + ": registered, but not as a function");
                else if (!m.own) checkArity(h, b.name, m, s->arity);
            } else {
                const runtime::MethodInfo* f = c->findMethod(m.name);
                if (!f) h.add(b.name, m.title() + ": registered, but not as a method");
                else if (!m.own) checkArity(h, b.name, m, f->arity);
            }
            continue;
        }
        const std::string wanted = m.offered();
        if (!registered) {
            if (!wanted.empty() || m.access == "none") h.add(b.name, m.title() + ": not registered on this class");
            continue;
        }
        if (wanted.empty() && m.access != "none") {
            h.add(b.name, m.title() + ": refused " + m.refusedAccess + ", but registered");
            continue;
        }
        const std::string offered = accessOffered(c, m);
        if (offered != wanted) {
            h.add(b.name, m.title() + ": offers " + (offered.empty() ? "none" : offered) + ", listed " + (wanted.empty() ? "none" : wanted) +
                              (m.refused ? " (" + m.access + " less " + m.refusedAccess + " refused)" : ""));
        }
    }
}

// Every name a listed class registers is on a line of its block, or of a base's block where the
// class registers an inherited name again; a class made by name has its new line.
void checkUnlisted(Holder& h) {
    std::map<std::string, const Block*> blocks;
    for (const Block& b : table().blocks) {
        if (b.kind != "enum") blocks[b.name] = &b;
    }
    for (const ClassInfo* c : ClassInfo::all()) {
        const auto it = blocks.find(c->name());
        if (it == blocks.end()) {
            h.add(c->name(), "registered, but neither listed nor the system's own");
            continue;
        }
        if (it->second->kind == "own") continue;
        const auto& members = it->second->members;
        if (c->canCreate() && std::none_of(members.begin(), members.end(), [](const Member& m) { return m.kind == "new"; })) {
            h.add(c->name(), "made by name, but no new line lists it");
        }
        std::set<std::string> listed;
        for (const ClassInfo* k = c; k; k = k->base()) {
            const auto found = blocks.find(k->name());
            if (found == blocks.end()) continue;
            for (const Member& m : found->second->members) {
                if (k == c || !m.refused) listed.insert(m.name);
            }
        }
        std::vector<std::string> names = c->ownNames();
        for (const std::string& s : c->staticNames()) names.push_back(s);
        for (const std::string& n : names) {
            if (!listed.contains(n)) h.add(c->name(), n + ": registered, but listed neither on this class or a base nor as the system's own");
        }
    }
}

// ---- Writes read back ------------------------------------------------------------------------

// The entries of a map-like value (an anonymous object or one of the runtime's maps) by the text of
// their keys; nothing for any other value.
std::optional<std::map<std::string, Value>> entriesOf(const Value& v) {
    std::map<std::string, Value> out;
    if (const runtime::DynamicObject* d = v.asAnonymous()) {
        for (const auto& [name, item] : d->fields()) out.emplace(name, item);
        return out;
    }
    const runtime::Object* o = v.asObject().get();
    if (const auto* ints = dynamic_cast<const runtime::IntMap*>(o)) {
        for (const auto& [key, item] : ints->entries()) out.emplace(std::to_string(key), item);
    } else if (const auto* strings = dynamic_cast<const runtime::StringMap*>(o)) {
        for (const auto& [key, item] : strings->entries()) out.emplace(key, item);
    } else if (const auto* objects = dynamic_cast<const runtime::ObjectMap*>(o)) {
        for (const auto& [key, item] : objects->entries()) out.emplace(key.toString(), item);
    } else {
        return std::nullopt;
    }
    return out;
}

// Tells what a write by name took in place of a number it was given: an object of some class,
// an array, an anonymous object or a function.
class ObjectWatch final : public runtime::KindWatch {
public:
    void missed(const Value&, const std::type_info& type, bool (*accepts)(const runtime::Object*)) noexcept override {
        wanted.push_back(Wanted{&type, accepts});
    }
    struct Wanted {
        const std::type_info* type;
        bool (*accepts)(const runtime::Object*);
    };
    std::vector<Wanted> wanted;
};

// A value of each enumeration the tables list.
std::vector<Value> everyEnumeration() {
    std::vector<Value> out;
    for (const Block& b : table().blocks) {
        const runtime::EnumInfo* e = b.kind == "enum" ? runtime::EnumInfo::forName(b.name) : nullptr;
        for (size_t k = 0; e && k < e->constructors().size(); ++k) {
            if (e->constructors()[k].arity == 0) out.emplace_back(e->singleton(static_cast<int32_t>(k)));
        }
    }
    return out;
}

// An instance of `c` as a caller by name makes one: without arguments, else with a number or two
// (a size), else made empty. Null when none of these makes one.
runtime::Ref<runtime::Object> makeSomehow(const ClassInfo* c, testsupport::ByNameMakers& makers) {
    if (runtime::Ref<runtime::Object> made = makers.make(c)) return made;
    if (!makers.late && testsupport::makesAGame(c)) return nullptr;
    for (const std::vector<Value>& args : {std::vector<Value>{Value(1)}, std::vector<Value>{Value(1), Value(1)}}) {
        try {
            if (runtime::Ref<runtime::Object> made = c->canCreate() ? c->create(args) : nullptr) return made;
        } catch (const std::exception&) {
        }
    }
    try {
        return c->canCreateEmpty() ? c->createEmpty() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Values to write: instances made as a caller by name makes them, else made empty (a value that
// is only stored and read back need not be in use).
class ValueMaker {
public:
    explicit ValueMaker(testsupport::ByNameMakers& makers) : makers_(makers) {}

    // A new instance with one number of its own changed, so that it reads unlike one made fresh.
    runtime::Ref<runtime::Object> make(const ClassInfo* c) {
        runtime::Ref<runtime::Object> made = makeSomehow(c, makers_);
        if (!made) return nullptr;
        for (const std::string& name : c->instanceFields()) {
            try {
                const Value v = c->getField(*made, name);
                if (!v.isNumber() || v.asEnum()) continue;
                c->setField(*made, name, Value(v.toInt32() + 3));
                break;
            } catch (const std::exception&) {
            }
        }
        return made;
    }

    // Values of the kind a write asked for (an array's and a map's items are found apart).
    std::vector<Value> valuesFor(const ObjectWatch::Wanted& w) {
        if (*w.type == typeid(runtime::FunctionObject)) return {function()};
        if (*w.type == typeid(runtime::EnumValue)) return everyEnumeration();
        auto [it, added] = forType_.try_emplace(w.type, nullptr);
        if (added) {
            it->second = makers_.classFor(*w.type, w.accepts);
            for (const ClassInfo* c : testsupport::registeredClasses()) {
                if (it->second) break;
                if (testsupport::makesAGame(c) || makers_.sample(c)) continue;  // a sample was asked already
                if (runtime::Ref<runtime::Object> made = make(c); made && w.accepts(made.get())) it->second = c;
            }
        }
        std::vector<Value> out;
        if (it->second) {
            if (runtime::Ref<runtime::Object> made = make(it->second)) out.emplace_back(made);
        }
        // Objects other members held: of a class no name makes (a native entry, one an owner makes).
        for (const auto& [type, held] : seen_) {
            for (const runtime::Ref<runtime::Object>& o : held) {
                if (w.accepts(o.get())) out.emplace_back(o);
            }
        }
        return out;
    }

    // Keeps an object a member held, as a value for another member of its kind.
    void remember(const Value& v) {
        const runtime::Object* o = v.asObject().get();
        if (!o || entriesOf(v) || v.asArray() || v.asAnonymous() || v.asEnum()) return;
        std::vector<runtime::Ref<runtime::Object>>& held = seen_[&typeid(*o)];
        if (held.size() < 2 && std::find(held.begin(), held.end(), v.asObject()) == held.end()) held.push_back(v.asObject());
    }
    // One object of each class seen: for a write that takes an object without saying which.
    [[nodiscard]] std::vector<Value> everySeen() const {
        std::vector<Value> out;
        for (const auto& [type, held] : seen_) out.emplace_back(held.front());
        return out;
    }
    static Value function() { return Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })); }

private:
    testsupport::ByNameMakers& makers_;
    std::map<const std::type_info*, const ClassInfo*> forType_;
    std::map<const std::type_info*, std::vector<runtime::Ref<runtime::Object>>> seen_;
};

// One member's write and read by name, on an instance or on its class.
struct Access {
    std::function<Value()> read;
    std::function<void(const Value&)> write;
};

// True when `read` is what was written: the same value, or for a member that keeps a copy (an
// array, a map, a value object) an equal one.
bool readsBack(const Value& read, const Value& written, int depth = 0) {
    if (read == written) return true;
    if (read.isNumber() && written.isNumber() && !read.asEnum() && !written.asEnum()) return read.toFloat() == written.toFloat();
    if (read.isString() != written.isString()) return !read.isNull() && read.toString() == written.toString();
    const runtime::Array* a = read.asArray();
    const runtime::Array* b = written.asArray();
    if (a || b) {
        if (!a || !b || a->items.size() != b->items.size()) return false;
        for (size_t i = 0; i < a->items.size(); ++i) {
            if (!readsBack(a->items[i], b->items[i], depth)) return false;
        }
        return true;
    }
    const auto readEntries = entriesOf(read);
    const auto writtenEntries = entriesOf(written);
    if (readEntries || writtenEntries) {
        if (!readEntries || !writtenEntries || readEntries->size() != writtenEntries->size()) return false;
        for (const auto& [key, item] : *writtenEntries) {
            const auto found = readEntries->find(key);
            if (found == readEntries->end() || !readsBack(found->second, item, depth)) return false;
        }
        return true;
    }
    // A copy of a value object: of the same class, its fields reading the same.
    const ClassInfo* c = read.classOf();
    if (!c || c != written.classOf() || depth > 0) return false;
    for (const std::string& name : c->instanceFields()) {
        try {
            if (!readsBack(c->getField(*read.asObject(), name), c->getField(*written.asObject(), name), depth + 1)) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

// Writes `probe` with a watch on: what the write took in its place.
std::vector<ObjectWatch::Wanted> takes(const std::function<void(const Value&)>& write, const Value& probe) {
    ObjectWatch watch;
    runtime::setKindWatch(&watch);
    try {
        write(probe);
    } catch (const std::exception&) {
    }
    runtime::setKindWatch(nullptr);
    return watch.wanted;
}

// Values a write takes, found by writing a number and, where it takes something else in its
// place, a value of that: an object of the class asked for, or an array or a map holding what
// the write takes as an item.
bool isMap(const std::type_info& t) {
    return t == typeid(runtime::DynamicObject) || t == typeid(runtime::IntMap) || t == typeid(runtime::StringMap) || t == typeid(runtime::ObjectMap);
}

// `within` is the kind of container the probe is written inside, whose own checks the write runs too.
std::vector<Value> valuesTaken(const std::function<void(const Value&)>& write, ValueMaker& maker, int depth = 0,
                               bool (*within)(const std::type_info&) = nullptr) {
    const Value probe(0.25);
    std::vector<ObjectWatch::Wanted> wanted = takes(write, probe);
    if (within) std::erase_if(wanted, [within](const ObjectWatch::Wanted& w) { return within(*w.type); });
    if (wanted.empty()) return {probe, Value(1), Value(true), Value("x")};  // a number, a flag, text or anything
    std::vector<Value> out;
    const auto inside = [&](auto wrap, bool (*kind)(const std::type_info&)) {
        if (depth > 2) return;
        for (const Value& item : valuesTaken([&](const Value& v) { write(wrap(v)); }, maker, depth + 1, kind)) {
            out.push_back(wrap(item));
            if (out.size() > 4) break;
        }
    };
    for (const ObjectWatch::Wanted& w : wanted) {
        if (*w.type == typeid(runtime::Array)) {
            inside([](const Value& v) { return Value::array(std::vector<Value>{v}); },
                   [](const std::type_info& t) { return t == typeid(runtime::Array); });
        } else if (isMap(*w.type)) {
            inside(
                [](const Value& v) {
                    Value map = Value::object();
                    map.setField("1", v);
                    return map;
                },
                &isMap);
        } else {
            for (const Value& v : maker.valuesFor(w)) out.push_back(v);
        }
        if (!out.empty()) break;
    }
    return out;
}

// Values of the kind `before` holds, each other than it: the first that reads back shows the
// write kept what it was given.
std::vector<Value> otherValues(const Value& before, ValueMaker& maker) {
    std::vector<Value> out;
    const auto add = [&](const Value& v) {
        if (!(v == before)) out.push_back(v);
    };
    if (const runtime::EnumValue* e = before.asEnum(); e && e->type) {
        const auto& ctors = e->type->constructors();
        for (size_t k = 0; k < ctors.size(); ++k) {
            if (ctors[k].arity == 0) add(Value(e->type->singleton(static_cast<int32_t>(k))));
            else add(e->type->createByIndex(static_cast<int32_t>(k), std::vector<Value>(static_cast<size_t>(ctors[k].arity))));
        }
    } else if (before.isBool()) {
        add(Value(!before.toBool()));
    } else if (before.isInt()) {
        const int64_t b = before.toInt32();
        for (const int64_t v : {b + 1, b - 1, int64_t{1}, int64_t{0}}) {
            if (v >= INT32_MIN && v <= INT32_MAX) add(Value(static_cast<int32_t>(v)));
        }
    } else if (before.isFloat()) {
        const double b = before.toFloat();
        if (std::isfinite(b)) {
            for (const double v : {b + 1, b - 1, b / 2}) add(Value(v));
        }
        for (const double v : {0.5, 1.0, 0.0}) add(Value(v));
    } else if (before.isString()) {
        add(Value(before.asString() + "1"));
        add(Value("x"));
        add(Value("/" + before.asString() + "1"));  // text that is also an absolute path
    } else if (before.isFunction()) {
        add(ValueMaker::function());
    } else if (const runtime::Array* a = before.asArray(); a && !a->items.empty()) {
        // An item changed (a list of a fixed length keeps its length), or one more.
        for (const Value& item : otherValues(a->items.front(), maker)) {
            std::vector<Value> items = a->items;
            items.front() = item;
            add(Value::array(std::move(items)));
            break;
        }
        std::vector<Value> items = a->items;
        items.push_back(items.front());
        add(Value::array(std::move(items)));
    } else if (const runtime::DynamicObject* d = before.asAnonymous(); d && !d->fields().empty()) {
        // A record of fixed names: one of its values changed.
        for (const Value& item : otherValues(d->fields().front().second, maker)) {
            Value record = Value::object();
            for (const auto& [name, value] : d->fields()) record.setField(name, value);
            record.setField(d->fields().front().first, item);
            add(record);
            break;
        }
    } else if (before.isClass()) {
        for (const char* name : {"heron.geom.Point", "heron.geom.Rectangle"}) add(Value(ClassInfo::forName(name)));
    } else if (before.asObject() && !entriesOf(before)) {
        if (const ClassInfo* held = before.classOf()) {
            if (runtime::Ref<runtime::Object> other = maker.make(held)) add(Value(other));
        }
        for (const Value& other : maker.valuesFor({&typeid(*before.asObject()), [](const runtime::Object*) { return true; }})) {
            if (other.asObject() && typeid(*other.asObject()) == typeid(*before.asObject())) add(other);
        }
        add(Value());  // a reference may be null, whatever it refers to
    }
    return out;
}

// A value's text for a report: an object left half-made by name may refuse to give one.
std::string shown(const Value& v) {
    try {
        return v.toString();
    } catch (const std::exception& x) {
        return std::string("<") + x.what() + ">";
    }
}

// Writes values of the member's kind until one reads back; the member is given back what it held
// after. Empty when one did, else what went wrong.
std::string writeAndReadBack(const Access& a, ValueMaker& maker) {
    Value before;
    try {
        before = a.read();
    } catch (const std::exception& x) {
        return std::string("read before the write: ") + x.what();
    }
    std::string result;
    maker.remember(before);
    const auto tryEach = [&](const std::vector<Value>& values) {
        for (const Value& v : values) {
            // A value that would read as the one held (the same object, or a copy of it) shows nothing.
            if (v == before || readsBack(before, v)) continue;
            try {
                a.write(v);
                const Value read = a.read();
                if (readsBack(read, v)) return true;
                result = "wrote " + shown(v) + ", read " + shown(read);
            } catch (const std::exception& x) {
                result = "wrote " + shown(v) + ": " + x.what();
            }
        }
        return false;
    };
    bool kept = tryEach(otherValues(before, maker));
    if (!kept) {
        const std::vector<Value> taken = valuesTaken(a.write, maker);
        if (result.empty()) result = "no value of its kind other than the one it holds can be made";
        kept = tryEach(taken);
    }
    // A write that takes an object or an enumeration's value without saying which: one of each seen.
    if (!kept && (before.isNull() || before.classOf())) kept = tryEach(maker.everySeen());
    if (!kept && before.isNull()) kept = tryEach(everyEnumeration());
    if (!kept && (before.isNull() || before.asArray() || entriesOf(before))) {
        // A list or a map of objects whose kind the write does not say.
        std::vector<Value> containers;
        for (const Value& o : maker.everySeen()) {
            containers.push_back(Value::array(std::vector<Value>{o}));
            Value map = Value::object();
            map.setField("1", o);
            containers.push_back(map);
        }
        kept = tryEach(containers);
    }
    if (kept) result.clear();
    try {
        a.write(before);
    } catch (const std::exception& x) {
        result += std::string(result.empty() ? "" : "; ") + "given back " + shown(before) + ": " + x.what();
    }
    return result;
}

struct ReadBack {
    size_t members = 0;    // written and read back
    size_t unchecked = 0;  // written, their reason given for not reading back
    size_t writeOnly = 0;  // written, with nothing to read them by
    size_t unmade = 0;     // classes whose writable members are unchecked
};

// An access of member `m` of `c` by name: on the class for a static, else on `object`.
Access accessOf(const ClassInfo* c, const Member& m, const runtime::Ref<runtime::Object>& object) {
    if (m.kind == "static") {
        // Read as a caller by name reads it, through the class.
        const runtime::StaticInfo* s = c->findStatic(m.name);
        return {[c, name = m.name] { return c->getStatic(name); }, s->set};
    }
    // A write-only property reads back through its field.
    const bool property = m.kind == "property";
    return {[c, object, m, property] { return property ? c->getProperty(*object, m.name) : c->getField(*object, m.name); },
            [c, object, m, property](const Value& v) { property ? c->setProperty(*object, m.name, v) : c->setField(*object, m.name, v); }};
}

// An instance of `c` to write on: as a caller by name makes one, or one of a subclass.
runtime::Ref<runtime::Object> ownerOf(const ClassInfo* c, testsupport::ByNameMakers& makers) {
    const ClassInfo* self = makers.selfFor(c);
    if (runtime::Ref<runtime::Object> made = self ? makers.make(self) : nullptr) return made;
    return makeSomehow(c, makers);
}

// Every field, property and static the tables give as writable is written with another value of
// its kind and read back, games last (a new game takes the framework over). A member the tables
// leave unchecked must not read back, and a class they say cannot be made must not be made.
void checkWritesReadBack(Holder& h, ReadBack& counts) {
    testsupport::ByNameMakers makers;
    ValueMaker maker(makers);
    // What the writable statics hold, as values of their kind for one another.
    for (const ClassInfo* c : testsupport::registeredClasses()) {
        for (const std::string& name : c->staticNames()) {
            const runtime::StaticInfo* s = c->findStatic(name);
            try {
                if (s->set) maker.remember(s->get());
            } catch (const std::exception&) {
            }
        }
    }
    for (const bool games : {false, true}) {
        makers.late = games;
        for (const Block& b : table().blocks) {
            const ClassInfo* c = b.kind == "class" ? ClassInfo::forName(b.name) : nullptr;
            if (!c || testsupport::makesAGame(c) != games) continue;
            std::vector<const Member*> members;
            bool onInstances = false;
            for (const Member& m : b.members) {
                const bool none = m.access == "none" && m.kind != "static";
                if (!none && (!m.isValue() || !has(m.offered(), 'w') || !registersItself(c, m) || !has(accessOffered(c, m), 'w'))) continue;
                members.push_back(&m);
                onInstances = onInstances || m.kind != "static";
            }
            const bool made = onInstances && ownerOf(c, makers);
            if (!b.unmade.empty() && (made || !onInstances)) h.add(b.name, made ? "can be made: its writes are checked" : "has no writable member to leave unchecked");
            if (onInstances && !made) {
                if (b.unmade.empty()) h.add(b.name, "cannot be made: its writable members are not checked");
                ++counts.unmade;
            }
            for (const Member* m : members) {
                testsupport::ByNameSweepNote note(b.name + "." + m->name + " read back");
                runtime::Ref<runtime::Object> object;
                if (m->kind != "static" && !(object = ownerOf(c, makers))) continue;
                const Access a = accessOf(c, *m, object);
                if (m->access == "none") {
                    try {
                        (void)a.read();
                        h.add(b.name, m->title() + ": listed none, but reads");
                    } catch (const runtime::Exception&) {
                    }
                    continue;
                }
                if (!has(m->offered(), 'r') && !(object && c->findField(m->name)->get)) {
                    ++counts.writeOnly;
                    continue;
                }
                const std::string problem = writeAndReadBack(a, maker);
                if (m->unchecked) {
                    ++counts.unchecked;
                    if (problem.empty()) h.add(b.name, m->title() + ": reads back, though listed unchecked");
                } else {
                    ++counts.members;
                    if (!problem.empty()) h.add(b.name, m->title() + ": " + problem);
                }
            }
        }
    }
}

// ---- Edits of what a read gives -----------------------------------------------------------------

// An edit in place of a list, a record or a map: an entry added, and taken out again. Null for a
// value of another kind.
struct InPlaceEdit {
    std::function<void()> add;
    std::function<bool(const Value&)> seenIn;  // whether a read shows the entry added
    std::function<void()> undo;
};

std::optional<InPlaceEdit> inPlaceEditOf(const Value& read) {
    static const Value probe("edited in place");
    const auto hasProbe = [](const Value& v) {
        const auto entries = entriesOf(v);
        if (!entries) return false;
        const auto found = entries->find("edited_in_place");
        return found != entries->end() && found->second == probe;
    };
    if (runtime::Array* a = read.asArray()) {
        return InPlaceEdit{[a] { a->edit().push_back(probe); },
                           [](const Value& v) { return v.asArray() && !v.asArray()->items.empty() && v.asArray()->items.back() == probe; },
                           [a] { a->edit().pop_back(); }};
    }
    runtime::Object* o = read.asObject().get();
    if (auto* d = dynamic_cast<runtime::DynamicObject*>(o)) {
        return InPlaceEdit{[d] { d->set("edited_in_place", probe); }, hasProbe, [d] { (void)d->remove("edited_in_place"); }};
    }
    if (auto* m = dynamic_cast<runtime::StringMap*>(o)) {
        return InPlaceEdit{[m] { m->set("edited_in_place", probe); }, hasProbe, [m] { (void)m->remove("edited_in_place"); }};
    }
    if (auto* m = dynamic_cast<runtime::ObjectMap*>(o)) {
        return InPlaceEdit{[m] { m->set(Value("edited_in_place"), probe); }, hasProbe,
                           [m] { (void)m->remove(Value("edited_in_place")); }};
    }
    if (auto* m = dynamic_cast<runtime::IntMap*>(o)) {
        // Keyed by number: the probe's key is one no member uses.
        static constexpr int32_t key = -1234567;
        return InPlaceEdit{[m] { m->set(key, probe); },
                           [](const Value& v) { return v.as<runtime::IntMap>() && v.as<runtime::IntMap>()->get(key) == probe; },
                           [m] { (void)m->remove(key); }};
    }
    return std::nullopt;
}

// Every listed field, property and static that reads as a list, a record or a map gives either the
// member itself, whose edit the next read shows, or a copy made for the read, which refuses the
// edit: an edit is never lost without a word.
void checkEditsOfReads(Holder& h, size_t& checked) {
    testsupport::ByNameMakers makers;
    for (const bool games : {false, true}) {
        makers.late = games;
        for (const Block& b : table().blocks) {
            const ClassInfo* c = b.kind == "class" ? ClassInfo::forName(b.name) : nullptr;
            if (!c || testsupport::makesAGame(c) != games) continue;
            runtime::Ref<runtime::Object> object;
            bool tried = false;
            for (const Member& m : b.members) {
                if (!m.isValue() || !has(m.offered(), 'r') || !registersItself(c, m)) continue;
                if (m.kind != "static" && !tried) {
                    tried = true;
                    object = ownerOf(c, makers);
                }
                if (m.kind != "static" && !object) continue;
                testsupport::ByNameSweepNote note(b.name + "." + m.name + " edited in place");
                const Access a = accessOf(c, m, object);
                Value read;
                try {
                    read = a.read();
                } catch (const std::exception&) {
                    continue;
                }
                std::optional<InPlaceEdit> edit = inPlaceEditOf(read);
                if (!edit) continue;
                ++checked;
                try {
                    edit->add();
                } catch (const runtime::Exception&) {
                    continue;  // refused
                }
                bool seen = false;
                try {
                    seen = edit->seenIn(a.read());
                } catch (const std::exception&) {
                }
                edit->undo();
                if (!seen) h.add(b.name, m.title() + ": an edit of what it reads is lost without a word");
            }
        }
    }
}

}  // namespace by_name_table

class ByNameTable : public testsupport::GameOnStage {};

TEST_F(ByNameTable, AnEditOfAListRecordOrMapReadByNameIsSeenOrRefused) {
    using namespace by_name_table;
    ASSERT_TRUE(table().errors.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto check = [] {
        testsupport::tellWhereTheProcessDies();
        Holder h;
        size_t checked = 0;
        checkEditsOfReads(h, checked);
        h.print();
        std::fprintf(stderr, "edited %zu lists, records and maps read by name: %zu lost their edit\n", checked, h.count());
        std::fflush(stderr);
        std::_Exit(h.count() == 0 && checked > 0 ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), ": 0 lost their edit");
}

TEST_F(ByNameTable, TheRegistryOffersEveryListedNameAndListsEveryOther) {
    using namespace by_name_table;
    ASSERT_TRUE(table().errors.empty()) << [] {
        std::string all;
        for (const std::string& e : table().errors) all += e + "\n";
        return all;
    }();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto check = [] {
        testsupport::tellWhereTheProcessDies();
        Holder h;
        for (const Block& b : table().blocks) {
            if (b.kind == "enum") checkEnum(h, b);
            else checkListed(h, b);
        }
        checkUnlisted(h);
        ReadBack counts;
        checkWritesReadBack(h, counts);
        h.print();
        std::fprintf(stderr, "wrote %zu members and read them back; wrote %zu more without reading them back (%zu listed unchecked, %zu write-only); "
                     "%zu classes cannot be made to write on\n",
                     counts.members, counts.unchecked + counts.writeOnly, counts.unchecked, counts.writeOnly, counts.unmade);
        std::fprintf(stderr, "held the tables against the registry: %zu problems\n", h.count());
        std::fflush(stderr);
        std::_Exit(h.count() == 0 ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "held the tables against the registry: 0 problems");
}

}  // namespace
