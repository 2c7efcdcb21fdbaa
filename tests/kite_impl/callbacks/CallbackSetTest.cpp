// Callback types, option types, interned callback sets and their pair records, and the
// interactor's callback bookkeeping in and out of a space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KiteWorld.h"
#include "kite/callbacks/CbType.h"
#include "kite/callbacks/CbTypeList.h"
#include "kite/callbacks/OptionType.h"
#include "kite/phys/Compound.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_CbSetManager.h"

using kite::callbacks::CbType;
using kite::callbacks::OptionType;
using kite_impl::callbacks::KI_CbSet;
using kite_impl::callbacks::KI_CbSetPair;
using kite_impl::callbacks::KI_CbType;
using kite_impl::callbacks::KI_InteractionListener;
using runtime::Ref;
using kitetest::World;

namespace {

std::string ids(const kite_impl::util::ZNPList_T<KI_CbType>& l) {
    std::string s;
    for (auto* n = l.head; n; n = n->next) s += (s.empty() ? "" : ",") + std::to_string(n->elt->id);
    return s;
}

template <class L>
std::string listenerIds(const kite_impl::util::ZNPList_T<L>& l) {
    std::string s;
    for (auto* n = l.head; n; n = n->next) s += (s.empty() ? "" : ",") + std::to_string(n->elt->id);
    return s;
}

// Interaction listeners as the set caches read them: id, precedence, space, two option types.
struct Listeners {
    std::vector<std::unique_ptr<KI_InteractionListener>> recs;
    std::vector<Ref<OptionType>> opts;
    KI_InteractionListener* make(int32_t id, int32_t precedence, kite_impl::space::KI_Space* space,
                                 const Ref<OptionType>& o1, const Ref<OptionType>& o2) {
        auto l = std::make_unique<KI_InteractionListener>();
        l->id = id;
        l->precedence = precedence;
        l->space = space;
        l->options1 = o1->ki_inner;
        l->options2 = o2->ki_inner;
        opts.push_back(o1);
        opts.push_back(o2);
        // registered with every type its option types include
        for (auto* o : {o1->ki_inner, o2->ki_inner})
            for (auto* n = o->includes.head; n; n = n->next) KI_CbType::insertByPrecedence(n->elt->listeners, l.get());
        recs.push_back(std::move(l));
        return recs.back().get();
    }
    ~Listeners() {
        for (auto& l : recs)
            for (auto* o : {l->options1, l->options2})
                for (auto* n = o->includes.head; n; n = n->next) n->elt->listeners.remove(l.get());
    }
};

}  // namespace

TEST(CbType, BuiltinsComeFirstAndPrint) {
    EXPECT_EQ(CbType::get_ANY_SHAPE()->ki_inner->id, 0);
    EXPECT_EQ(CbType::get_ANY_BODY()->ki_inner->id, 1);
    EXPECT_EQ(CbType::get_ANY_COMPOUND()->ki_inner->id, 2);
    EXPECT_EQ(CbType::get_ANY_CONSTRAINT()->ki_inner->id, 3);
    EXPECT_EQ(CbType::get_ANY_BODY()->toString(), "ANY_BODY");
    EXPECT_EQ(CbType::get_ANY_CONSTRAINT()->toString(), "ANY_CONSTRAINT");
    auto t = runtime::make<CbType>();
    EXPECT_EQ(t->toString(), "CbType#" + std::to_string(t->ki_inner->id));
    EXPECT_GE(t->ki_inner->id, 4);
}

TEST(OptionType, IncludeExcludeAndText) {
    auto a = runtime::make<CbType>(), b = runtime::make<CbType>();
    auto o = runtime::make<OptionType>(a);
    o->excluding(a);
    EXPECT_EQ(o->ki_inner->includes.length + o->ki_inner->excludes.length, 0);
    o->including(a);
    EXPECT_EQ(ids(o->ki_inner->includes), std::to_string(a->ki_inner->id));
    // A list in any order ends sorted; numbers, strings and null are ignored.
    auto arr = runtime::make<runtime::Array>(std::vector<runtime::Value>{b, a, CbType::get_ANY_BODY()});
    auto p = runtime::make<OptionType>(arr);
    EXPECT_EQ(ids(p->ki_inner->includes), "1," + std::to_string(a->ki_inner->id) + "," + std::to_string(b->ki_inner->id));
    p->including(3)->including(std::string("x"))->including(runtime::Value());
    EXPECT_EQ(p->ki_inner->includes.length, 3);
    auto q = runtime::make<OptionType>(p->get_includes());  // read through the list's iterator
    EXPECT_EQ(ids(q->ki_inner->includes), ids(p->ki_inner->includes));
    EXPECT_EQ(runtime::make<OptionType>(CbType::get_ANY_BODY())->toString(), "@{[ANY_BODY] excluding []}");
    EXPECT_FALSE(runtime::make<OptionType>()->ki_inner->accepts(p->ki_inner->includes));
    EXPECT_EQ(OptionType::argument(runtime::Value(o)).get(), o.get());
    EXPECT_EQ(OptionType::argument(runtime::Value(a))->ki_inner->includes.head->elt, a->ki_inner);
    // The read-only view refuses changes and follows the option type.
    auto view = o->get_includes();
    EXPECT_THROW((void)view->push(b.get()), runtime::Exception);
    o->including(b);
    EXPECT_EQ(view->get_length(), 2);
    // With a change hook, the hook makes the edit.
    std::vector<std::string> calls;
    auto hook = [&](KI_CbType* t, bool inc, bool add) {
        calls.push_back(std::to_string(t->id) + (inc ? "i" : "e") + (add ? "+" : "-"));
    };
    o->ki_inner->handler = hook;
    o->excluding(a);
    o->including(a);  // already included: no call
    EXPECT_EQ(calls, std::vector<std::string>{std::to_string(a->ki_inner->id) + "i-"});
    o->ki_inner->handler = nullptr;
}

TEST(KI_CbSet, SetOrderIsByTypeLists) {
    auto t1 = runtime::make<CbType>(), t2 = runtime::make<CbType>(), t3 = runtime::make<CbType>();
    auto setOf = [](std::initializer_list<CbType*> ts) {
        kite_impl::util::ZNPList_T<KI_CbType> l;
        for (auto* t : ts) kite_impl::callbacks::KI_OptionType::insertSorted(l, t->ki_inner);
        return KI_CbSet::get(l);
    };
    KI_CbSet* a = setOf({t1.get(), t2.get()});
    KI_CbSet* b = setOf({t1.get(), t2.get(), t3.get()});
    KI_CbSet* c = setOf({t1.get(), t3.get()});
    KI_CbSet* a2 = setOf({t2.get(), t1.get()});
    EXPECT_TRUE(KI_CbSet::setlt(a, b));
    EXPECT_TRUE(KI_CbSet::setlt(b, c));
    EXPECT_FALSE(KI_CbSet::setlt(b, a));
    EXPECT_FALSE(KI_CbSet::setlt(a, a2));
    EXPECT_FALSE(KI_CbSet::setlt(a2, a));
    EXPECT_EQ(t1->ki_inner->cbsets.length, 4);
    const int32_t keptId = a->id;
    for (auto* s : {a, b, c, a2}) s->free();
    EXPECT_EQ(t1->ki_inner->cbsets.length, 0);
    KI_CbSet* again = KI_CbSet::take();
    EXPECT_EQ(again, a2);  // last in, first out, keeping its id
    EXPECT_NE(again->id, keptId);
    again->next = KI_CbSet::ki_pool;
    KI_CbSet::ki_pool = again;
}

TEST(KI_Interactor, IdsTypesAndSharedSets) {
    auto b = kitetest::body();
    auto c = kitetest::circle(1);
    auto k = runtime::make<kite::phys::Compound>();
    EXPECT_EQ(c->ki_inner->id, b->ki_inner->id + 1);
    EXPECT_EQ(k->ki_inner->id, b->ki_inner->id + 2);
    EXPECT_EQ(ids(b->ki_inner->cbTypes), "1");
    EXPECT_EQ(ids(c->ki_inner->cbTypes), "0");
    EXPECT_EQ(ids(k->ki_inner->cbTypes), "2");
    // The pair record is found from either side.
    kite_impl::space::KI_CallbackSet rec;
    rec.id = b->ki_inner->id;
    rec.di = c->ki_inner->id;
    b->ki_inner->cbsets.add(&rec);
    c->ki_inner->cbsets.add(&rec);
    EXPECT_EQ(kite_impl::phys::KI_Interactor::get(b->ki_inner, c->ki_inner), &rec);
    EXPECT_EQ(kite_impl::phys::KI_Interactor::get(c->ki_inner, b->ki_inner), &rec);
    EXPECT_EQ(kite_impl::phys::KI_Interactor::get(b->ki_inner, k->ki_inner), nullptr);
    b->ki_inner->cbsets.remove(&rec);
    c->ki_inner->cbsets.remove(&rec);

    std::vector<Ref<CbType>> t;
    for (int i = 0; i < 8; ++i) t.push_back(runtime::make<CbType>());
    auto loose = kitetest::circle(1);
    for (int i : {7, 3, 5}) loose->addCbType(t[size_t(i)].get());
    EXPECT_EQ(ids(loose->ki_inner->cbTypes), "0," + std::to_string(t[3]->ki_inner->id) + "," +
                                                    std::to_string(t[5]->ki_inner->id) + "," +
                                                    std::to_string(t[7]->ki_inner->id));
    EXPECT_EQ(t[3]->ki_inner->interactors.length, 0);  // no body: only the list changes

    World w;
    auto x = kitetest::body(), y = kitetest::body();
    y->addCbType(t[1].get());
    x->addCbType(t[1].get());  // a different order of arrival, the same list
    w.add(x.get());
    w.add(y.get());
    KI_CbSet* shared = x->ki_inner->cbSet;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(y->ki_inner->cbSet, shared);
    EXPECT_EQ(shared->count, 2);
    EXPECT_EQ(shared->manager, w->cbsets.get());

    // A sleeping body that gains a type moves to the new set and wakes.
    World::sleep(x.get());
    x->addCbType(t[2].get());
    EXPECT_NE(x->ki_inner->cbSet, shared);
    EXPECT_EQ(shared->count, 1);
    EXPECT_TRUE(t[2]->ki_inner->interactors.has(x->ki_inner));
    EXPECT_FALSE(x->ki_inner->component->sleeping);
    World::sleep(x.get());
    KI_CbSet* now = x->ki_inner->cbSet;
    x->addCbType(t[2].get());  // already there: nothing, not even a wake
    EXPECT_EQ(x->ki_inner->cbSet, now);
    EXPECT_TRUE(x->ki_inner->component->sleeping);

    (void)w->wrap_bodies->remove(y.get());
    EXPECT_EQ(shared->manager, nullptr);  // its last user left: out of the manager, into the pool
    EXPECT_EQ(KI_CbSet::ki_pool, shared);
    EXPECT_EQ(y->ki_inner->cbSet, nullptr);
    EXPECT_FALSE(t[1]->ki_inner->interactors.has(y->ki_inner));
}

TEST(KI_CbSet, CachesMergeByPrecedenceAndSpace) {
    World w, other;
    auto p = runtime::make<CbType>(), q = runtime::make<CbType>(), r = runtime::make<CbType>();
    Listeners ls;
    auto O = [](std::initializer_list<CbType*> inc, std::initializer_list<CbType*> exc = {}) {
        auto o = runtime::make<OptionType>();
        for (auto* t : inc) o->including(t);
        for (auto* t : exc) o->excluding(t);
        return o;
    };
    KI_InteractionListener* l5 = ls.make(10, 5, w.space.get(), O({p.get(), q.get()}), O({r.get()}));
    KI_InteractionListener* l1 = ls.make(11, 1, w.space.get(), O({r.get()}), O({p.get()}));
    KI_InteractionListener* lA = ls.make(12, 1, w.space.get(), O({p.get()}), O({p.get()}));
    (void)ls.make(13, 9, other.space.get(), O({p.get()}), O({r.get()}));  // another space

    auto bp = kitetest::body(), br = kitetest::body(), bpq = kitetest::body();
    bp->addCbType(p.get());
    br->addCbType(r.get());
    bpq->addCbType(p.get());
    bpq->addCbType(q.get());
    for (auto* b : {bp.get(), br.get(), bpq.get()}) w.add(b);
    KI_CbSet* sp = bp->ki_inner->cbSet;
    KI_CbSet* sr = br->ki_inner->cbSet;
    KI_CbSet* spq = bpq->ki_inner->cbSet;
    // Named by two of its types, l5 is cached once; equal precedence: the higher id first.
    EXPECT_EQ(listenerIds(spq->listeners), "10,12,11");
    EXPECT_EQ(listenerIds(sp->listeners), "10,12,11");
    EXPECT_EQ(listenerIds(sr->listeners), "10,11");

    // Pair records: accepted in either order, lowest precedence first.
    KI_CbSetPair* pr = KI_CbSet::find_pair(sr, sp);
    EXPECT_EQ(KI_CbSet::find_pair(sp, sr), pr);
    pr->zip_listeners = false;
    pr->__validate();
    EXPECT_EQ(listenerIds(pr->listeners), "11,10");
    EXPECT_FALSE(KI_CbSet::single_intersection(sp, sr, l1));
    // A set with itself: listed once, both option types must accept it.
    EXPECT_TRUE(KI_CbSet::single_intersection(sp, sp, lA));
    int selfPairs = 0;
    for (auto* n = sp->cbpairs.head; n; n = n->next) selfPairs += n->elt->a == sp && n->elt->b == sp;
    EXPECT_EQ(selfPairs, 1);

    // Excluding a type of the pair rejects it there.
    l5->options1->excludes.add(q->ki_inner);
    KI_CbSetPair* pqr = KI_CbSet::find_pair(spq, sr);
    pqr->zip_listeners = false;
    pqr->__validate();
    EXPECT_EQ(listenerIds(pqr->listeners), "11");
    l5->options1->excludes.remove(q->ki_inner);

    // A listener-list change marks the sets and their pairs stale.
    pr->zip_listeners = false;
    sp->zip_listeners = false;
    p->ki_inner->listenersChanged(false);
    EXPECT_TRUE(sp->zip_listeners && pr->zip_listeners);
}
