// The one walk over the links that objects list, and the check the registry makes after a write
// by name that hands a member objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "runtime/ClassInfo.h"
#include "runtime/Links.h"

using runtime::LinkWay;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace links_test {

// A node that walks down into `items` and `extra` and up to `owner`, and counts how often a walk
// asked it for its links.
struct Node : runtime::Object {
    RUNTIME_CLASS(Node);

    void followedLinks_(LinkWay way, runtime::LinkSink& links) const override {
        ++asked;
        if (way == LinkWay::Up) {
            links.add(owner);
            return;
        }
        links.addAll(items);
        links.add(extra);
    }

    std::vector<Ref<Node>> items;
    Ref<Node> extra;
    runtime::Weak<Node> owner;
    double weight = 0;
    mutable int asked = 0;
};

}  // namespace links_test

RUNTIME_REGISTER_CLASS(links_test::Node, "test.links.Node", runtime::Object) {
    using links_test::Node;
    c.field("items", &Node::items).field("extra", &Node::extra).field("owner", &Node::owner).field("weight", &Node::weight);
    c.constructor([](runtime::Args) { return make<Node>(); });
}

namespace links_test {

// a holds b and c; b and c both hold d; d holds e. Each below is owned by the first that holds it.
struct Graph {
    Ref<Node> a = make<Node>(), b = make<Node>(), c = make<Node>(), d = make<Node>(), e = make<Node>();
    Graph() {
        a->items = {b, c};
        b->items = {d};
        c->items = {d};
        d->extra = e;
        b->owner = a;
        c->owner = a;
        d->owner = b;
        e->owner = d;
    }
};

}  // namespace links_test

namespace {

using links_test::Graph;
using links_test::Node;

TEST(Links, ALinkLoopsWhereTheLinkedObjectIsTheHolderOrReachesIt) {
    Graph g;
    auto loose = make<Node>();
    struct Case {
        const char* name;
        const Node* holder;
        const Node* linked;
        LinkWay way;
        bool loops;
    };
    const std::vector<Case> cases = {
        {"to itself", g.a.get(), g.a.get(), LinkWay::Down, true},
        {"to itself, up", g.e.get(), g.e.get(), LinkWay::Up, true},
        {"down to what holds it", g.e.get(), g.a.get(), LinkWay::Down, true},
        {"down through the shared one and the extra link", g.e.get(), g.c.get(), LinkWay::Down, true},
        {"down to one beside it", g.b.get(), g.c.get(), LinkWay::Down, false},
        {"down to what it holds", g.a.get(), g.e.get(), LinkWay::Down, false},
        {"up to one below it", g.a.get(), g.e.get(), LinkWay::Up, true},
        {"up to one above it", g.e.get(), g.a.get(), LinkWay::Up, false},
        {"to a loose object", g.a.get(), loose.get(), LinkWay::Down, false},
        {"to nothing", g.a.get(), nullptr, LinkWay::Down, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runtime::linkWouldLoop(c.holder, c.linked, c.way), c.loops);
    }
    EXPECT_FALSE(runtime::liesOnLoop(g.a.get(), LinkWay::Down));
    g.e->extra = g.b;
    EXPECT_TRUE(runtime::liesOnLoop(g.b.get(), LinkWay::Down));
    EXPECT_TRUE(runtime::liesOnLoop(g.e.get(), LinkWay::Down));
    EXPECT_FALSE(runtime::liesOnLoop(g.a.get(), LinkWay::Down));
    g.e->extra = nullptr;
}

// Objects that several hold are walked once: a ladder of n rungs, each holding the next two,
// reaches the last rung along 2^n paths, but each rung is asked for its links once.
TEST(Links, AWalkAsksEachObjectOnce) {
    std::vector<Ref<Node>> rungs;
    for (int i = 0; i < 40; ++i) rungs.push_back(make<Node>());
    for (size_t i = 0; i + 2 < rungs.size(); ++i) rungs[i]->items = {rungs[i + 1], rungs[i + 2]};
    rungs[rungs.size() - 2]->items = {rungs.back()};
    auto holder = make<Node>();
    EXPECT_FALSE(runtime::linkWouldLoop(holder.get(), rungs[0].get(), LinkWay::Down));
    for (size_t i = 0; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rungs[i]->asked, 1);
    }
}

TEST(Links, AWarmWalkAllocatesNothing) {
    ASSERT_TRUE(testsupport::allocationCountWorks());
    Graph g;
    auto leaf = make<Node>();
    (void)runtime::linkWouldLoop(g.e.get(), g.a.get(), LinkWay::Down);
    testsupport::AllocationCount count;
    for (int i = 0; i < 100; ++i) {
        (void)runtime::linkWouldLoop(g.e.get(), g.a.get(), LinkWay::Down);
        (void)runtime::linkWouldLoop(g.a.get(), g.e.get(), LinkWay::Up);
        (void)runtime::linkWouldLoop(g.a.get(), leaf.get(), LinkWay::Down);
    }
    EXPECT_EQ(count.stop(), 0);
}

// A write by name that would close a loop, of a single link, a list or a link up, gives the member
// its previous value back and is the runtime's error; one that closes none stays.
TEST(Links, AWriteByNameThatClosesALoopIsUndone) {
    const runtime::ClassInfo& info = Node::classInfo();
    struct Case {
        const char* name;
        const char* field;
        Node* (*target)(Graph&);
        Value (*value)(Graph&);
    };
    const std::vector<Case> cases = {
        {"itself as the extra link", "extra", [](Graph& g) { return g.d.get(); }, [](Graph& g) { return Value(g.d); }},
        {"what holds it as the extra link", "extra", [](Graph& g) { return g.e.get(); }, [](Graph& g) { return Value(g.a); }},
        {"a list holding what holds it", "items", [](Graph& g) { return g.d.get(); },
         [](Graph& g) { return Value::array({Value(g.e), Value(g.c)}); }},
        {"an owner below it", "owner", [](Graph& g) { return g.a.get(); }, [](Graph& g) { return Value(g.e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        Node& target = *c.target(g);
        const std::vector<Ref<Node>> items = target.items;
        const Ref<Node> extra = target.extra;
        const Node* owner = target.owner.get();
        EXPECT_THROW(info.setField(target, c.field, c.value(g)), runtime::Exception);
        EXPECT_EQ(target.items, items);
        EXPECT_EQ(target.extra, extra);
        EXPECT_EQ(target.owner.get(), owner);
        EXPECT_FALSE(runtime::liesOnLoop(g.a.get(), LinkWay::Down));
    }
    Graph g;
    info.setField(*g.b, "extra", Value(g.c));
    info.setProperty(*g.e, "items", Value::array({Value(make<Node>())}));
    info.setField(*g.a, "weight", Value(2.5));
    EXPECT_EQ(g.b->extra, g.c);
    EXPECT_EQ(g.e->items.size(), 1u);
    EXPECT_EQ(g.a->weight, 2.5);
}

}  // namespace
