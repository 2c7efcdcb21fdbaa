#include "kite_impl/util/ZNPList_T.h"

#include <gtest/gtest.h>

#include <functional>

#include "ListFixtures.h"

using namespace listfixtures;

namespace {

struct FlagCase {
    const char* name;
    int initial;  // elements a, b, c... added so that the list reads a, b, c from the head
    std::function<void(List&, Elements&)> op;
    int length;
    bool modified;
    bool pushmod;
    const char* order;
};

void fill(List& l, Elements& e, int n) {
    for (int i = n - 1; i >= 0; --i) l.add(e.rec(i));
    l.modified = l.pushmod = false;
}

}  // namespace

TEST(ZNPList_T, FlagTableOfEveryOperation) {
    const FlagCase cases[] = {
        {"add to empty", 0, [](List& l, Elements& e) { l.add(e.rec(0)); }, 1, true, false, "a"},
        {"add to two", 2, [](List& l, Elements& e) { l.add(e.rec(2)); }, 3, true, false, "cab"},
        {"insert null on empty", 0, [](List& l, Elements& e) { l.insert(nullptr, e.rec(0)); }, 1, true, true, "a"},
        {"insert at head", 2, [](List& l, Elements& e) { l.insert(nullptr, e.rec(2)); }, 3, true, true, "cab"},
        {"insert after last", 2, [](List& l, Elements& e) { l.insert(l.head->next, e.rec(2)); }, 3, true, true, "abc"},
        {"pop of two", 2, [](List& l, Elements&) { l.pop(); }, 1, true, false, "b"},
        {"pop of one", 1, [](List& l, Elements&) { l.pop(); }, 0, true, true, ""},
        {"pop_unsafe of two", 2, [](List& l, Elements&) { EXPECT_EQ(l.pop_unsafe()->outer->name, "a"); }, 1, true, false, "b"},
        {"erase head", 3, [](List& l, Elements&) { EXPECT_EQ(l.erase(nullptr), l.head); }, 2, true, true, "bc"},
        {"erase last", 3, [](List& l, Elements&) { EXPECT_EQ(l.erase(l.head->next), nullptr); }, 2, true, true, "ab"},
        {"remove present", 3, [](List& l, Elements& e) { l.remove(e.rec(1)); }, 2, true, true, "ac"},
        {"remove absent", 2, [](List& l, Elements& e) { l.remove(e.rec(2)); }, 2, false, false, "ab"},
        {"clear empty", 0, [](List& l, Elements&) { l.clear(); }, 0, false, true, ""},
        {"clear three", 3, [](List& l, Elements&) { l.clear(); }, 0, true, true, ""},
        {"reverse empty", 0, [](List& l, Elements&) { l.reverse(); }, 0, true, true, ""},
        {"reverse one", 1, [](List& l, Elements&) { l.reverse(); }, 1, true, true, "a"},
        {"reverse three", 3, [](List& l, Elements&) { l.reverse(); }, 3, true, true, "cba"},
        {"has", 2, [](List& l, Elements& e) { EXPECT_TRUE(l.has(e.rec(1))); EXPECT_FALSE(l.has(e.rec(2))); }, 2, false, false, "ab"},
        {"iterator_at", 2, [](List& l, Elements&) { (void)l.iterator_at(1); }, 2, false, false, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elements e(3);
        List l;
        fill(l, e, c.initial);
        c.op(l, e);
        EXPECT_EQ(l.length, c.length);
        EXPECT_EQ(l.modified, c.modified);
        EXPECT_EQ(l.pushmod, c.pushmod);
        EXPECT_EQ(names(l), c.order);
    }
}

TEST(ZNPList_T, ResultsAndWalks) {
    Elements e(3);
    List l;
    EXPECT_EQ(l.add(e.rec(0)), e.rec(0));
    Node* n = l.insert(l.head, e.rec(1));
    EXPECT_EQ(n->elt, e.rec(1));
    EXPECT_EQ(l.iterator_at(-5), l.head);
    EXPECT_EQ(l.iterator_at(0), l.head);
    EXPECT_EQ(l.iterator_at(1), n);
    EXPECT_EQ(l.iterator_at(2), nullptr);
    List empty;
    EXPECT_EQ(empty.iterator_at(0), nullptr);
    EXPECT_FALSE(empty.has(nullptr));
}

TEST(ZNPList_T, RemoveMatchesIdentityNearestHeadFirstAndNull) {
    Elements e(2);
    List l;
    l.add(e.rec(0));
    l.add(e.rec(1));
    l.add(e.rec(0));  // a b a
    l.remove(e.rec(0));
    EXPECT_EQ(names(l), "ba");
    l.remove(e.rec(0));
    EXPECT_EQ(names(l), "b");
    l.add(nullptr);
    EXPECT_TRUE(l.has(nullptr));
    l.remove(nullptr);
    EXPECT_EQ(names(l), "b");
    Rec lookalike = *e.rec(1);  // same contents, another object
    EXPECT_FALSE(l.has(&lookalike));
}

TEST(ZNPList_T, NodesAreReusedLastInFirstOutAcrossListsOfOneType) {
    Elements e(4);
    List one, two;
    one.add(e.rec(0));
    one.add(e.rec(1));
    Node* a = one.head;        // holds b
    Node* b = one.head->next;  // holds a
    one.pop();                 // releases a (node holding b)
    EXPECT_EQ(Node::ki_pool, a);
    EXPECT_EQ(a->elt, nullptr);
    one.pop();  // releases b
    EXPECT_EQ(Node::ki_pool, b);
    EXPECT_EQ(b->next, a);
    two.add(e.rec(2));
    EXPECT_EQ(two.head, b);
    Node* n = two.insert(two.head, e.rec(3));
    EXPECT_EQ(n, a);
    EXPECT_EQ(n->next, nullptr);
    // Another element type keeps its own free list.
    kite_impl::util::ZNPList_T<Other> others;
    Other o;
    Node* before = Node::ki_pool;
    others.add(&o);
    others.pop();
    EXPECT_EQ(Node::ki_pool, before);
    EXPECT_NE(kite_impl::util::ZNPNode_T<Other>::ki_pool, nullptr);
}

TEST(ZNPList_T, EmptyRemovalsAndDoubleReleaseAreRefused) {
    List l;
    EXPECT_THROW(l.pop(), runtime::Exception);
    EXPECT_THROW((void)l.pop_unsafe(), runtime::Exception);
    EXPECT_THROW((void)l.erase(nullptr), runtime::Exception);
    Elements e(1);
    l.add(e.rec(0));
    EXPECT_THROW((void)l.erase(l.head), runtime::Exception);
    EXPECT_EQ(l.length, 1);
    Node* n = Node::take();
    Node::giveBack(n);
    EXPECT_THROW(Node::giveBack(n), runtime::Exception);
    EXPECT_EQ(Node::ki_pool, n);
}
