#include "kite_impl/util/KI_TList.h"

#include <gtest/gtest.h>

#include "KiteHooks.h"

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ListFixtures.h"
#include "kite/util/TList.h"

using namespace listfixtures;

namespace {

// A public list over an owner's engine list holding a, b, c, ... from the head.
struct Owned {
    Elements e;
    List list;
    runtime::Ref<PubList> view;
    explicit Owned(int n, int inList) : e(n) {
        for (int i = inList - 1; i >= 0; --i) list.add(e.rec(i));
        view = Record::get(&list);
    }
    Record& r() { return *view->ki_inner; }
    std::string viewNames() {
        std::string s;
        for (int i = 0; i < view->get_length(); ++i) s += view->at(i)->name;
        return s;
    }
};

}  // namespace

TEST(KI_TList, ConstructionGetAndValidation) {
    kitetest::Hooks hooks;
    auto fresh = runtime::make<PubList>();
    Record& r = *fresh->ki_inner;
    EXPECT_EQ(r.outer, fresh.get());
    EXPECT_TRUE(r._invalidated);
    ASSERT_NE(r.inner, nullptr);
    EXPECT_EQ(r.inner->length, 0);

    int validates = 0, invalidates = 0;
    r._validate = hooks([&] {
        ++validates;
        (void)fresh->get_length();  // a read made by the hook does not run the hook again
    });
    r._invalidate = hooks([&](Record* rec) {
        EXPECT_EQ(rec, &r);
        ++invalidates;
    });
    r.valmod();
    r.valmod();
    EXPECT_EQ(validates, 1);
    r.invalidate();
    r.invalidate();
    EXPECT_EQ(invalidates, 2);
    r.valmod();
    EXPECT_EQ(validates, 2);
    r._invalidate = nullptr;
    r.invalidate();
    EXPECT_TRUE(r._invalidated);

    Owned o(3, 3);
    EXPECT_FALSE(o.r().immutable);
    EXPECT_EQ(o.r().inner, &o.list);
    EXPECT_EQ(o.view->get_length(), 3);
    EXPECT_TRUE(Record::get(&o.list, true)->ki_inner->immutable);
    o.list.add(o.e.rec(0));  // the owner changes its list behind the view
    EXPECT_EQ(o.view->get_length(), 4);
}

TEST(KI_TList, ValmodDropsCachesByTheInnerFlags) {
    Owned o(5, 4);
    Record& r = o.r();
    (void)o.view->at(1);
    Node* cursor = r.at_ite;
    Node* tail = o.list.iterator_at(3);
    r.push_ite = tail;  // as an append would have left it
    ASSERT_NE(cursor, nullptr);

    r.valmod();  // nothing changed
    EXPECT_EQ(r.at_ite, cursor);
    EXPECT_EQ(r.push_ite, tail);
    EXPECT_FALSE(r.zip_length);

    o.list.add(o.e.rec(4));  // front insertion: modified only
    r.valmod();
    EXPECT_EQ(r.at_ite, nullptr);
    EXPECT_EQ(r.push_ite, tail);
    EXPECT_TRUE(r.zip_length);
    EXPECT_EQ(r.at_index, 1);  // kept; the null cursor forces the next seek
    EXPECT_EQ(o.view->get_length(), 5);
    EXPECT_EQ(o.view->at(0)->name, "e");

    o.list.remove(o.e.rec(1));  // modified and pushmod
    r.valmod();
    EXPECT_EQ(r.at_ite, nullptr);
    EXPECT_EQ(r.push_ite, nullptr);
    EXPECT_FALSE(o.list.modified);
    EXPECT_FALSE(o.list.pushmod);
    EXPECT_EQ(o.viewNames(), "eacd");
}

TEST(KI_TList, CursorWalksForwardAndRestartsBelow) {
    Owned o(5, 5);
    Record& r = o.r();
    EXPECT_EQ(o.view->at(2)->name, "c");
    Node* two = r.at_ite;
    EXPECT_EQ(o.view->at(4)->name, "e");
    EXPECT_EQ(r.at_ite, two->next->next);  // walked on from the cursor
    EXPECT_EQ(o.view->at(1)->name, "b");
    EXPECT_EQ(r.at_ite, o.list.head->next);
    EXPECT_EQ(r.at_index, 1);
    r.reverse_flag = true;
    EXPECT_EQ(o.viewNames(), "edcba");
    EXPECT_THROW((void)o.view->at(5), runtime::Exception);
    EXPECT_THROW((void)o.view->at(-1), runtime::Exception);
}

TEST(KI_TList, InsertionsWithHooksAndTailCache) {
    kitetest::Hooks hooks;
    Owned o(4, 0);
    Record& r = o.r();
    std::vector<std::string> calls;
    r.adder = hooks([&](Pub* p) {
        calls.push_back("adder " + p->name);
        return p->name != "d";
    });
    r.post_adder = hooks([&](Pub* p) { calls.push_back("post " + p->name); });
    r._invalidate = hooks([&](Record*) { calls.push_back("invalidate"); });

    EXPECT_TRUE(o.view->push(o.e.pub(0)));
    EXPECT_EQ(r.push_ite, o.list.head);
    EXPECT_TRUE(o.view->push(o.e.pub(1)));  // finds the tail again: the insert reported pushmod
    EXPECT_EQ(r.push_ite, o.list.head->next);
    EXPECT_TRUE(o.view->unshift(o.e.pub(2)));
    EXPECT_FALSE(o.view->push(o.e.pub(3)));
    EXPECT_EQ(names(o.list), "cab");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder a", "invalidate", "post a", "adder b", "invalidate", "post b",
                                               "adder c", "invalidate", "post c", "adder d"}));

    r.adder = nullptr;
    r.reverse_flag = true;  // the view is now b, a, c
    o.view->push(o.e.pub(3));
    EXPECT_EQ(names(o.list), "dcab");
    EXPECT_EQ(o.view->at(3)->name, "d");
    o.view->unshift(o.e.pub(3));
    EXPECT_EQ(names(o.list), "dcabd");
}

TEST(KI_TList, RemovalsWithHooks) {
    kitetest::Hooks hooks;
    Owned o(4, 4);
    Record& r = o.r();
    std::vector<std::string> subbed;
    int invalidates = 0;
    r.subber = hooks([&](Pub* p) { subbed.push_back(p->name); });
    r._invalidate = hooks([&](Record*) { ++invalidates; });

    (void)o.view->at(3);  // cursor on the last node
    EXPECT_EQ(o.view->pop()->name, "d");
    EXPECT_EQ(r.at_ite, nullptr);
    EXPECT_EQ(o.view->shift()->name, "a");
    EXPECT_EQ(names(o.list), "bc");
    EXPECT_FALSE(o.view->remove(o.e.pub(0)));
    EXPECT_EQ(invalidates, 2);
    EXPECT_TRUE(o.view->has(o.e.pub(2)));
    EXPECT_TRUE(o.view->remove(o.e.pub(2)));
    EXPECT_EQ(o.view->pop()->name, "b");  // one element: no predecessor
    EXPECT_EQ(subbed, (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_TRUE(o.view->empty());
    EXPECT_THROW((void)o.view->pop(), runtime::Exception);
    EXPECT_THROW((void)o.view->shift(), runtime::Exception);

    Owned rev(3, 3);
    rev.r().reverse_flag = true;  // view c, b, a
    EXPECT_EQ(rev.view->pop()->name, "a");
    EXPECT_EQ(rev.view->shift()->name, "c");
    EXPECT_EQ(names(rev.list), "b");
}

TEST(KI_TList, ClearTakesFromTheHeadAndEndsWithADontremoveSubberThatDoesNotUnlink) {
    kitetest::Hooks hooks;
    Owned o(3, 3);
    std::string subbed;
    int invalidates = 0;
    o.r().subber = hooks([&](Pub* p) { subbed += p->name; });
    o.r()._invalidate = hooks([&](Record*) { ++invalidates; });
    o.view->clear();
    EXPECT_EQ(subbed, "abc");
    EXPECT_EQ(invalidates, 3);
    EXPECT_EQ(o.list.length, 0);

    Owned kept(3, 3);
    kept.r().dontremove = true;
    int calls = 0;
    kept.r().subber = hooks([&](Pub*) { ++calls; });
    kept.view->clear();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(kept.list.length, 3);

    Owned unlinking(3, 3);
    unlinking.r().dontremove = true;
    unlinking.r().subber = hooks([&](Pub* p) { unlinking.list.remove(p->ki_inner); });
    unlinking.view->remove(unlinking.e.pub(1));
    EXPECT_EQ(names(unlinking.list), "ac");
    unlinking.view->clear();
    EXPECT_EQ(unlinking.list.length, 0);
}

TEST(KI_TList, IteratorsArePooledAndFollowTheList) {
    using Iterator = PubList::Iterator;
    Owned o(4, 2);
    auto it = o.view->iterator();
    std::string seen;
    bool appended = false;
    while (it->hasNext()) {
        auto p = it->next();
        seen += p->name;
        if (!appended) {
            o.view->push(o.e.pub(2));
            appended = true;
        }
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(Iterator::ki_pool, it.get());
    EXPECT_EQ(it->ki_inner, nullptr);
    EXPECT_THROW((void)it->hasNext(), runtime::Exception);
    Iterator* pooled = it.get();
    it = nullptr;
    auto again = o.view->iterator();
    EXPECT_EQ(again.get(), pooled);
    EXPECT_EQ(again->ki_i, 0);
    // Removing the current element skips the one that moves into its place.
    seen.clear();
    while (again->hasNext()) {
        auto p = again->next();
        seen += p->name;
        if (p->name == "a") o.view->remove(p.get());
    }
    EXPECT_EQ(seen, "ac");

    EXPECT_FALSE(Record::internal);
    Record::internal = false;
    auto a = o.view->iterator();
    auto b = o.view->iterator();  // the pool is empty now: a new one is made
    EXPECT_NE(a.get(), b.get());
    while (a->hasNext()) (void)a->next();
    while (b->hasNext()) (void)b->next();
    EXPECT_EQ(Iterator::ki_pool, b.get());
    EXPECT_EQ(b->ki_next, a.get());
}

TEST(KI_TList, TextForm) {
    Owned o(2, 0);
    EXPECT_EQ(o.view->toString(), "[]");
    o.view->push(o.e.pub(0));
    o.list.add(nullptr);
    o.view->push(o.e.pub(1));
    EXPECT_EQ(o.view->toString(), "[NULL,a,b]");
}

// Mixed public and owner-side operations against a model of the inner order; after every step the
// caches must describe the list they claim to (cursor on its index, tail on the last node, length).
TEST(KI_TList, CachesStayTrueThroughRandomMixedOperations) {
    std::mt19937 rng(4242);
    Elements e(6);
    List list;
    auto view = Record::get(&list);
    Record& r = *view->ki_inner;
    std::deque<int> inner;  // element indexes in inner order
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto viewAt = [&](int i) { return r.reverse_flag ? inner[inner.size() - 1 - size_t(i)] : inner[size_t(i)]; };
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(9);
        const int x = pick(6);
        const bool rev = r.reverse_flag;
        switch (op) {
            case 0:
                view->push(e.pub(x));
                rev ? inner.push_front(x) : inner.push_back(x);
                break;
            case 1:
                view->unshift(e.pub(x));
                rev ? inner.push_back(x) : inner.push_front(x);
                break;
            case 2:
            case 3:
                if (inner.empty()) break;
                if (op == 2) {
                    const int want = rev ? inner.front() : inner.back();
                    ASSERT_EQ(view->pop().get(), e.pub(want));
                    rev ? inner.pop_front() : inner.pop_back();
                } else {
                    const int want = rev ? inner.back() : inner.front();
                    ASSERT_EQ(view->shift().get(), e.pub(want));
                    rev ? inner.pop_back() : inner.pop_front();
                }
                break;
            case 4: {
                auto it = std::find(inner.begin(), inner.end(), x);
                ASSERT_EQ(view->remove(e.pub(x)), it != inner.end());
                if (it != inner.end()) inner.erase(it);
                break;
            }
            case 5:  // the owner works on its list behind the view
                list.add(e.rec(x));
                inner.push_front(x);
                break;
            case 6:
                r.reverse_flag = !r.reverse_flag;
                break;
            default:
                if (!inner.empty()) {
                    const int i = pick(int(inner.size()));
                    ASSERT_EQ(view->at(i).get(), e.pub(viewAt(i)));
                }
                break;
        }
        ASSERT_EQ(view->get_length(), int(inner.size())) << "step " << step;
        r.valmod();
        if (r.at_ite) {
            ASSERT_EQ(r.at_ite, list.iterator_at(r.at_index)) << "step " << step;
        }
        if (r.push_ite) {
            ASSERT_EQ(r.push_ite, list.iterator_at(list.length - 1)) << "step " << step;
        }
        if (!r.zip_length) {
            ASSERT_EQ(r.user_length, list.length) << "step " << step;
        }
        if (step % 50 == 0) {
            std::string want, got;
            for (int i = 0; i < int(inner.size()); ++i) want += e.pub(viewAt(i))->name;
            auto it = view->iterator();
            while (it->hasNext()) got += it->next()->name;
            ASSERT_EQ(got, want) << "step " << step;
        }
    }
}
