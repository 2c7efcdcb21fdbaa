// Small element types for exercising the generic list machinery: an internal record with an outer
// public object, and a public list over them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/util/TList.h"
#include "kite_impl/util/KI_TList.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace listfixtures {

struct Rec;

class Pub : public runtime::Object {
public:
    explicit Pub(std::string n) : name(std::move(n)) {}
    Rec* ki_inner = nullptr;
    std::string name;
    [[nodiscard]] std::string toString() const { return name; }
};

struct Rec {
    Pub* outer = nullptr;
};

// A second element type, to show that each type has its own node free list.
struct Other {
    int v = 0;
};

class PubList;

struct Traits {
    using Elt = Rec;
    using Pub = listfixtures::Pub;
    using PubList = listfixtures::PubList;
    static runtime::Ref<Pub> outerOf(Rec* e) { return e ? runtime::Ref<Pub>(e->outer) : nullptr; }
    static Rec* innerOf(Pub* p) { return p ? p->ki_inner : nullptr; }
};

class PubList : public kite::util::TList<Traits> {};

using Record = kite_impl::util::KI_TList<Traits>;
using List = kite_impl::util::ZNPList_T<Rec>;
using Node = kite_impl::util::ZNPNode_T<Rec>;

// Elements named "a", "b", ... with their records; kept alive for a test.
struct Elements {
    std::vector<std::unique_ptr<Rec>> recs;
    std::vector<runtime::Ref<Pub>> pubs;
    explicit Elements(int n) {
        for (int i = 0; i < n; ++i) {
            auto p = runtime::make<Pub>(std::string(1, char('a' + i)));
            auto r = std::make_unique<Rec>();
            r->outer = p.get();
            p->ki_inner = r.get();
            recs.push_back(std::move(r));
            pubs.push_back(p);
        }
    }
    Rec* rec(int i) const { return recs[size_t(i)].get(); }
    Pub* pub(int i) const { return pubs[size_t(i)].get(); }
};

// Elements of an engine list from head to tail, by name.
inline std::string names(const List& l) {
    std::string s;
    for (Node* n = l.head; n; n = n->next) s += n->elt ? n->elt->outer->name : std::string("-");
    return s;
}

}  // namespace listfixtures
