// The one check every link passes where it is made: no walk may come back to where it began or
// nest past the limit, found by a walk up from the holder that costs what the link spans, and kept
// true through writes by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "runtime/ClassInfo.h"
#include "runtime/Links.h"

using runtime::LinkKind;
using runtime::LinkVerdict;
using runtime::LinkWay;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace links_test {

// A node that walks down into `items` and `extra` and up to `owner`, and counts how often a walk
// asked it for its links each way.
struct Node : runtime::Object {
    RUNTIME_CLASS(Node);

    void followedLinks_(LinkWay way, runtime::LinkSink& links) const override {
        if (way == LinkWay::Up) {
            ++askedUp;
            links.add(owner);
            return;
        }
        ++askedDown;
        links.addAll(items);
        links.add(extra);
    }

    std::vector<Ref<Node>> items;
    Ref<Node> extra;
    runtime::Weak<Node> owner;
    double weight = 0;
    mutable int askedUp = 0;
    mutable int askedDown = 0;
};

}  // namespace links_test

RUNTIME_REGISTER_CLASS(links_test::Node, "test.links.Node", runtime::Object) {
    using links_test::Node;
    c.field("items", &Node::items).field("extra", &Node::extra).field("owner", &Node::owner).field("weight", &Node::weight);
    c.constructor([](runtime::Args) { return make<Node>(); });
}

namespace links_test {

// The setters of the node: an item is its owner's alone (listed up), the extra link may have any
// number of holders (unlisted).
LinkVerdict addItem(Node& holder, const Ref<Node>& item) {
    const LinkVerdict verdict = runtime::tryAdmitLink(&holder, item.get(), LinkKind::Listed);
    if (verdict != LinkVerdict::Admitted) return verdict;
    if (Ref<Node> old = item->owner.lock()) std::erase(old->items, item);
    holder.items.push_back(item);
    item->owner = &holder;
    return verdict;
}

LinkVerdict setExtra(Node& holder, const Ref<Node>& extra) {
    const LinkVerdict verdict = runtime::tryAdmitLink(&holder, extra.get(), LinkKind::Unlisted);
    if (verdict == LinkVerdict::Admitted) holder.extra = extra;
    return verdict;
}

void removeItem(Node& holder, const Ref<Node>& item) {
    std::erase(holder.items, item);
    item->owner = nullptr;
}

// a holds b and c; b holds d; d's extra link is e, which c's extra link shares.
struct Graph {
    Ref<Node> a = make<Node>(), b = make<Node>(), c = make<Node>(), d = make<Node>(), e = make<Node>();
    Graph() {
        EXPECT_EQ(addItem(*a, b), LinkVerdict::Admitted);
        EXPECT_EQ(addItem(*a, c), LinkVerdict::Admitted);
        EXPECT_EQ(addItem(*b, d), LinkVerdict::Admitted);
        EXPECT_EQ(setExtra(*d, e), LinkVerdict::Admitted);
        EXPECT_EQ(setExtra(*c, e), LinkVerdict::Admitted);
    }
    [[nodiscard]] std::vector<int32_t> heights() const {
        std::vector<int32_t> out;
        for (const Node* n : {a.get(), b.get(), c.get(), d.get(), e.get()}) out.push_back(runtime::linkHeight(n));
        return out;
    }
};

// A chain of `count` nodes, each the item of the one before, made from the bottom up: each new top
// takes the chain so far. The first link refused ends it.
struct Chain {
    std::vector<Ref<Node>> nodes;
    LinkVerdict last = LinkVerdict::Admitted;

    static Chain bottomUp(int32_t count) {
        Chain chain;
        chain.nodes.push_back(make<Node>());
        while (static_cast<int32_t>(chain.nodes.size()) < count && chain.last == LinkVerdict::Admitted) {
            auto top = make<Node>();
            chain.last = addItem(*top, chain.nodes.back());
            if (chain.last == LinkVerdict::Admitted) chain.nodes.push_back(top);
        }
        std::reverse(chain.nodes.begin(), chain.nodes.end());
        return chain;
    }

    // The same from the top down: each new node goes under the bottom one.
    static Chain topDown(int32_t count) {
        Chain chain;
        chain.nodes.push_back(make<Node>());
        while (static_cast<int32_t>(chain.nodes.size()) < count && chain.last == LinkVerdict::Admitted) {
            auto bottom = make<Node>();
            chain.last = addItem(*chain.nodes.back(), bottom);
            if (chain.last == LinkVerdict::Admitted) chain.nodes.push_back(bottom);
        }
        return chain;
    }

    [[nodiscard]] int askedUp() const {
        int total = 0;
        for (const Ref<Node>& node : nodes) total += node->askedUp;
        return total;
    }
};

}  // namespace links_test

namespace {

using links_test::Chain;
using links_test::Graph;
using links_test::Node;
constexpr int32_t kLimit = runtime::limits::MaxLinkDepth;

// A link to the holder itself, or to anything above it by any kind of link, is a loop and changes
// nothing; a link to anything else is admitted.
TEST(Links, ALinkLoopsWhereTheLinkedObjectIsTheHolderOrReachesIt) {
    struct Case {
        const char* name;
        Node* (*holder)(Graph&);
        Ref<Node> (*linked)(Graph&);
        LinkKind kind;
        LinkVerdict verdict;
    };
    const std::vector<Case> cases = {
        {"to itself", [](Graph& g) { return g.a.get(); }, [](Graph& g) { return g.a; }, LinkKind::Listed,
         LinkVerdict::Loops},
        {"to what owns it", [](Graph& g) { return g.d.get(); }, [](Graph& g) { return g.a; }, LinkKind::Listed,
         LinkVerdict::Loops},
        {"to what holds it aside", [](Graph& g) { return g.e.get(); }, [](Graph& g) { return g.d; },
         LinkKind::Unlisted, LinkVerdict::Loops},
        {"to the top, up through a holder aside and its owners", [](Graph& g) { return g.e.get(); },
         [](Graph& g) { return g.a; }, LinkKind::Unlisted, LinkVerdict::Loops},
        {"walked up to by what it holds", [](Graph& g) { return g.d.get(); }, [](Graph& g) { return g.b; },
         LinkKind::WalkedUp, LinkVerdict::Loops},
        {"to one beside it", [](Graph& g) { return g.b.get(); }, [](Graph& g) { return g.c; }, LinkKind::Unlisted,
         LinkVerdict::Admitted},
        {"to what it holds already", [](Graph& g) { return g.a.get(); }, [](Graph& g) { return g.e; },
         LinkKind::Unlisted, LinkVerdict::Admitted},
        {"to a loose object", [](Graph& g) { return g.e.get(); }, [](Graph&) { return make<Node>(); },
         LinkKind::Listed, LinkVerdict::Admitted},
        {"to nothing", [](Graph& g) { return g.a.get(); }, [](Graph&) { return Ref<Node>(); }, LinkKind::Listed,
         LinkVerdict::Admitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        const std::vector<int32_t> before = g.heights();
        Ref<Node> linked = c.linked(g);
        EXPECT_EQ(runtime::tryAdmitLink(c.holder(g), linked.get(), c.kind), c.verdict);
        if (c.verdict != LinkVerdict::Admitted) {
            EXPECT_EQ(g.heights(), before);
        }
    }
}

// A holder recorded aside that has let go since leads no walk back: d gives up its extra link,
// and e may then hold what held d.
TEST(Links, AHolderThatLetGoLeadsNoWalkBack) {
    Graph g;
    EXPECT_EQ(setExtra(*g.e, g.b), LinkVerdict::Loops);
    g.d->extra = nullptr;
    g.c->extra = nullptr;
    EXPECT_EQ(setExtra(*g.e, g.b), LinkVerdict::Admitted);
    EXPECT_EQ(setExtra(*g.e, g.a), LinkVerdict::Admitted);
}

// A chain exactly as deep as the limit is made, from the bottom up or ending with a link at its
// bottom, which raises every node above; one link more is refused, changing nothing.
TEST(Links, WalksNestAsDeepAsTheLimitAndNoDeeper) {
    for (const bool lastAtTheBottom : {false, true}) {
        SCOPED_TRACE(lastAtTheBottom ? "the last link at the bottom" : "each link at the top");
        Chain chain = Chain::bottomUp(lastAtTheBottom ? kLimit : kLimit + 1);
        ASSERT_EQ(chain.last, LinkVerdict::Admitted);
        if (lastAtTheBottom) {
            auto leaf = make<Node>();
            ASSERT_EQ(addItem(*chain.nodes.back(), leaf), LinkVerdict::Admitted);
            chain.nodes.push_back(leaf);
        }
        ASSERT_EQ(static_cast<int32_t>(chain.nodes.size()), kLimit + 1);
        EXPECT_EQ(runtime::linkHeight(chain.nodes.front().get()), kLimit);
        auto below = make<Node>();
        EXPECT_EQ(addItem(*chain.nodes.back(), below), LinkVerdict::TooDeep);
        auto above = make<Node>();
        EXPECT_EQ(setExtra(*above, chain.nodes.front()), LinkVerdict::TooDeep);
        EXPECT_EQ(runtime::linkHeight(above.get()), 0);
        EXPECT_EQ(runtime::linkHeight(chain.nodes.front().get()), kLimit);
        // A loop is told from a link that is only too deep.
        EXPECT_EQ(setExtra(*chain.nodes.back(), chain.nodes.front()), LinkVerdict::Loops);
    }
}

// The depth counts every kind of link on the way: a chain of owners over a chain of holders
// aside, under an object that walks up to its bottom.
TEST(Links, TheLimitCountsEveryKindOfLink) {
    const int32_t third = kLimit / 3;
    std::vector<Ref<Node>> aside{make<Node>()};
    while (static_cast<int32_t>(aside.size()) <= kLimit - third) {
        auto top = make<Node>();
        ASSERT_EQ(setExtra(*top, aside.back()), LinkVerdict::Admitted);
        aside.push_back(top);
    }
    std::reverse(aside.begin(), aside.end());
    Chain owned = Chain::bottomUp(third);
    ASSERT_EQ(setExtra(*owned.nodes.back(), aside.front()), LinkVerdict::Admitted);
    EXPECT_EQ(runtime::linkHeight(owned.nodes.front().get()), kLimit);
    auto walker = make<Node>();
    EXPECT_EQ(runtime::tryAdmitLink(aside.back().get(), walker.get(), LinkKind::WalkedUp), LinkVerdict::TooDeep);
    EXPECT_EQ(runtime::tryAdmitLink(aside[aside.size() - 2].get(), walker.get(), LinkKind::WalkedUp),
              LinkVerdict::Admitted);
}

// Heights stay where a structure once was tall; a link they would refuse is asked again on what
// the structure is now. The top of a chain at the limit, cut loose from all below it, goes under
// another chain at the limit's last place.
TEST(Links, AStructureCutShortNestsAsDeepAsItIsNow) {
    Chain first = Chain::bottomUp(kLimit + 1);
    Chain second = Chain::bottomUp(kLimit);
    removeItem(*first.nodes[0], first.nodes[1]);
    EXPECT_EQ(addItem(*second.nodes.back(), first.nodes.front()), LinkVerdict::Admitted);
    EXPECT_EQ(runtime::linkHeight(first.nodes.front().get()), 0);
    EXPECT_EQ(addItem(*first.nodes.front(), make<Node>()), LinkVerdict::TooDeep);
}

// The check costs what the link spans upward, never what the linked object brings along: a chain
// put under a new top is not walked at all, and a leaf put at its bottom asks each ancestor for its
// links up once, and nothing for its links down.
TEST(Links, ACheckWalksUpFromTheHolderAndNeverDownTheLinked) {
    Chain chain = Chain::bottomUp(500);
    const auto asked = [&chain](int Node::*count) {
        int total = 0;
        for (const Ref<Node>& node : chain.nodes) total += (*node).*count;
        return total;
    };
    for (const Ref<Node>& node : chain.nodes) node->askedUp = node->askedDown = 0;
    auto top = make<Node>();
    ASSERT_EQ(addItem(*top, chain.nodes.front()), LinkVerdict::Admitted);
    EXPECT_EQ(asked(&Node::askedUp), 0);
    EXPECT_EQ(asked(&Node::askedDown), 0);
    EXPECT_EQ(runtime::linkHeight(top.get()), 500);
    chain.nodes.insert(chain.nodes.begin(), top);

    for (const Ref<Node>& node : chain.nodes) node->askedUp = node->askedDown = 0;
    ASSERT_EQ(addItem(*chain.nodes.back(), make<Node>()), LinkVerdict::Admitted);
    for (const Ref<Node>& node : chain.nodes) {
        EXPECT_EQ(node->askedUp, 1);
        EXPECT_EQ(node->askedDown, 0);
    }
    EXPECT_GE(runtime::linkHeight(top.get()), 501);
    EXPECT_LE(runtime::linkHeight(top.get()), kLimit);
}

// A chain grown from the top down walks its whole length only now and then: each walk leaves room
// for the links that follow at the bottom, so that growing it to the limit asks each node for its
// links up about log2 of the depth times (n log n in all; without the room, once for every node
// below it, n^2 / 2). The room is no nesting: the chain goes exactly as deep as the limit, and its
// lower part, cut loose, fits where its real depth fits.
TEST(Links, AChainGrownFromTheTopDownAsksEachNodeAboutLogOfItsDepthTimes) {
    Chain chain = Chain::topDown(kLimit + 2);
    EXPECT_EQ(chain.last, LinkVerdict::TooDeep);
    ASSERT_EQ(static_cast<int32_t>(chain.nodes.size()), kLimit + 1);
    int32_t log2Limit = 0;
    while ((1 << log2Limit) < kLimit) ++log2Limit;
    EXPECT_LE(chain.askedUp(), log2Limit * kLimit);
    for (size_t i = 0; i < chain.nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(runtime::linkHeight(chain.nodes[i].get()), kLimit - static_cast<int32_t>(i));
    }

    Chain grown = Chain::topDown(kLimit / 2);
    constexpr size_t kCut = 100;
    removeItem(*grown.nodes[kCut - 1], grown.nodes[kCut]);
    // kLimit / 2 - kCut nodes: they nest kLimit / 2 - kCut - 1 deep, and fit under a chain that
    // leaves just that.
    Chain under = Chain::bottomUp(kLimit - (kLimit / 2 - static_cast<int32_t>(kCut)) + 1);
    ASSERT_EQ(under.last, LinkVerdict::Admitted);
    EXPECT_EQ(addItem(*under.nodes.back(), grown.nodes[kCut]), LinkVerdict::Admitted);
    EXPECT_EQ(runtime::linkHeight(under.nodes.front().get()), kLimit);
    EXPECT_EQ(addItem(*grown.nodes.back(), make<Node>()), LinkVerdict::TooDeep);

}

// Heights come down to what exists for every object, one that something walks up to unlisted
// included: what walks up to it counts as lying below it for as long as it walks up, and no
// longer. The second node of a chain 400 deep, made either way, is walked up to by the top of
// another chain and cut loose from the first; cut shorter or not, it then fits exactly where what
// lies below it fits: under a chain that leaves that depth, and not under one a link deeper.
TEST(Links, AnObjectWalkedUpToComesDownToWhatLiesBelowIt) {
    constexpr int32_t kDeep = 400;
    const auto cutTo198 = [](Chain& chain) { removeItem(*chain.nodes[199], chain.nodes[200]); };
    struct Case {
        const char* name;
        bool fromTheTop;
        int32_t walkerDepth;  // of the chain whose top walks up to the second node
        std::function<void(Chain& chain, Node& walker)> cut;
        int32_t depth;
    };
    const Case cases[] = {
        {"grown from the top, cut loose", true, 0, [](Chain&, Node&) {}, kDeep - 2},
        {"built from the bottom, cut to 198 below it", false, 0, [&](Chain& chain, Node&) { cutTo198(chain); }, 198},
        {"grown from the top, cut to 198 below it", true, 0, [&](Chain& chain, Node&) { cutTo198(chain); }, 198},
        {"what walks up to it lies deeper than what it holds", false, 300,
         [&](Chain& chain, Node&) { cutTo198(chain); }, 301},
        {"what walked up to it no longer does", false, 300,
         [&](Chain& chain, Node& walker) {
             cutTo198(chain);
             walker.owner = nullptr;
         },
         198},
        {"its items written away by name, what it held still walking up to it", false, 0,
         [&](Chain& chain, Node&) {
             Node::classInfo().setField(*chain.nodes[1], "items", Value::array());
             cutTo198(chain);
         },
         198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain = c.fromTheTop ? Chain::topDown(kDeep) : Chain::bottomUp(kDeep);
        ASSERT_EQ(chain.last, LinkVerdict::Admitted);
        const Ref<Node> holder = chain.nodes[1];
        Chain walker = Chain::bottomUp(c.walkerDepth + 1);
        Node& walkerTop = *walker.nodes.front();
        ASSERT_EQ(runtime::tryAdmitLink(holder.get(), &walkerTop, LinkKind::WalkedUp), LinkVerdict::Admitted);
        walkerTop.owner = holder.get();
        removeItem(*chain.nodes[0], holder);
        c.cut(chain, walkerTop);
        Chain fits = Chain::bottomUp(kLimit - c.depth);
        EXPECT_EQ(addItem(*fits.nodes.back(), holder), LinkVerdict::Admitted);
        EXPECT_EQ(runtime::linkHeight(fits.nodes.front().get()), kLimit);
        removeItem(*fits.nodes.back(), holder);
        Chain tooDeep = Chain::bottomUp(kLimit - c.depth + 1);
        EXPECT_EQ(addItem(*tooDeep.nodes.back(), holder), LinkVerdict::TooDeep);
    }
}

// A raise goes up through objects that several hold once each: a ladder of n rungs, each held by
// the two above it, reaches the top rung along 2^n paths, but each rung is asked for its links up
// once.
TEST(Links, ARaiseAsksEachObjectOnce) {
    std::vector<Ref<Node>> rungs;
    for (int i = 0; i < 40; ++i) rungs.push_back(make<Node>());
    for (size_t i = rungs.size() - 1; i-- > 0;) {
        ASSERT_EQ(setExtra(*rungs[i], rungs[i + 1]), LinkVerdict::Admitted);
        if (i + 2 < rungs.size()) {
            ASSERT_EQ(runtime::tryAdmitLink(rungs[i].get(), rungs[i + 2].get(), LinkKind::Unlisted), LinkVerdict::Admitted);
            rungs[i]->items.push_back(rungs[i + 2]);
        }
    }
    for (const Ref<Node>& rung : rungs) rung->askedUp = 0;
    Chain tall = Chain::bottomUp(50);
    EXPECT_EQ(setExtra(*rungs.back(), tall.nodes.front()), LinkVerdict::Admitted);
    for (size_t i = 0; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rungs[i]->askedUp, 1);
    }
    EXPECT_EQ(runtime::linkHeight(rungs.front().get()), 49 + 40);
}

// A walk up a chain and through holders aside, a chain under a new top, a link within the
// heights, recorded aside, and a link recorded aside for an object that then goes, as a group's
// members come and go, ask for no memory once the buffers have grown.
TEST(Links, AWarmAdmissionAllocatesNothing) {
    ASSERT_TRUE(testsupport::allocationCountWorks());
    Graph g;
    Chain chain = Chain::bottomUp(64);
    auto top = make<Node>();
    constexpr int kRounds = 100;
    std::vector<Ref<Node>> comers;
    for (int i = 0; i <= kRounds; ++i) comers.push_back(make<Node>());
    const std::vector<LinkVerdict> expected = {LinkVerdict::Loops, LinkVerdict::Admitted, LinkVerdict::Loops,
                                               LinkVerdict::Admitted, LinkVerdict::Admitted};
    std::vector<LinkVerdict> verdicts(expected.size());
    const auto admitAll = [&](int round) {
        verdicts[0] = runtime::tryAdmitLink(chain.nodes.back().get(), chain.nodes.front().get(), LinkKind::Listed);
        verdicts[1] = runtime::tryAdmitLink(top.get(), chain.nodes.front().get(), LinkKind::Listed);
        verdicts[2] = runtime::tryAdmitLink(g.e.get(), g.a.get(), LinkKind::Unlisted);
        verdicts[3] = runtime::tryAdmitLink(g.c.get(), g.e.get(), LinkKind::Unlisted);
        Ref<Node>& comer = comers[static_cast<size_t>(round)];
        verdicts[4] = runtime::tryAdmitLink(g.c.get(), comer.get(), LinkKind::Unlisted);
        comer = nullptr;
    };
    admitAll(0);
    testsupport::AllocationCount count;
    for (int i = 1; i <= kRounds; ++i) admitAll(i);
    EXPECT_EQ(count.stop(), 0);
    EXPECT_EQ(verdicts, expected);
}

// A write by name that would close a loop, of a single link, a list or a link up, or nest past the
// limit, gives the member its previous value back and is the runtime's error; one that does
// neither stays.
TEST(Links, AWriteByNameThatClosesALoopOrNestsTooDeepIsUndone) {
    const runtime::ClassInfo& info = Node::classInfo();
    Chain deep = Chain::bottomUp(kLimit + 1);
    struct Case {
        const char* name;
        const char* field;
        Ref<Node> (*target)(Graph&, Chain&);
        Value (*value)(Graph&, Chain&);
    };
    const std::vector<Case> cases = {
        {"itself as the extra link", "extra", [](Graph& g, Chain&) { return g.d; },
         [](Graph& g, Chain&) { return Value(g.d); }},
        {"what holds it as the extra link", "extra", [](Graph& g, Chain&) { return g.e; },
         [](Graph& g, Chain&) { return Value(g.a); }},
        {"a list holding what holds it", "items", [](Graph& g, Chain&) { return g.d; },
         [](Graph& g, Chain&) { return Value::array({Value(g.c), Value(g.b)}); }},
        {"an owner below it", "owner", [](Graph& g, Chain&) { return g.a; }, [](Graph& g, Chain&) { return Value(g.e); }},
        {"a chain at the limit below its last", "extra", [](Graph&, Chain& c) { return c.nodes.back(); },
         [](Graph& g, Chain&) { return Value(g.e); }},
        {"an owner at the bottom of a chain at the limit", "owner", [](Graph&, Chain&) { return make<Node>(); },
         [](Graph&, Chain& c) { return Value(c.nodes.back()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        Ref<Node> target = c.target(g, deep);
        const std::vector<Ref<Node>> items = target->items;
        const Ref<Node> extra = target->extra;
        const Node* owner = target->owner.get();
        EXPECT_THROW(info.setField(*target, c.field, c.value(g, deep)), runtime::Exception);
        EXPECT_EQ(target->items, items);
        EXPECT_EQ(target->extra, extra);
        EXPECT_EQ(target->owner.get(), owner);
        EXPECT_EQ(setExtra(*g.e, g.a), LinkVerdict::Loops);
    }
    Graph g;
    info.setField(*g.b, "extra", Value(g.c));
    info.setProperty(*g.e, "items", Value::array({Value(make<Node>())}));
    info.setField(*g.a, "weight", Value(2.5));
    EXPECT_EQ(g.b->extra, g.c);
    EXPECT_EQ(g.e->items.size(), 1u);
    EXPECT_EQ(g.a->weight, 2.5);
}

// A write by name that takes a link away from one end only leaves the other end linked, and the
// check still sees it. d's owner written away while b still holds d: b stays above d. b's items
// written away while d still walks up to b: b's height is never lowered below d's, so that b is
// not then given d as what it walks up to.
TEST(Links, AWriteByNameThatUnlinksOneEndLeavesTheOtherFound) {
    const runtime::ClassInfo& info = Node::classInfo();
    for (const Value& gone : {Value(), Value(3.0), Value(make<Node>())}) {
        SCOPED_TRACE(gone.toString());
        Graph g;
        info.setField(*g.d, "owner", gone);
        EXPECT_EQ(setExtra(*g.d, g.b), LinkVerdict::Loops);
        EXPECT_EQ(setExtra(*g.e, g.a), LinkVerdict::Loops);
    }
    Graph g;
    info.setField(*g.b, "items", Value::array());
    Chain deep = Chain::bottomUp(kLimit + 1);
    EXPECT_EQ(runtime::tryAdmitLink(deep.nodes.back().get(), g.b.get(), LinkKind::Unlisted), LinkVerdict::TooDeep);
    EXPECT_THROW(info.setField(*g.b, "owner", Value(g.d)), runtime::Exception);
    EXPECT_EQ(g.b->owner.get(), g.a.get());
}

// A write by name that lets go of the last hold on what the member linked to still asks it, safely,
// whether it links on from its own end: an extra link and an item, each held by the member alone.
TEST(Links, AWriteByNameThatLetsGoOfTheLastHoldIsChecked) {
    const runtime::ClassInfo& info = Node::classInfo();
    auto holder = make<Node>();
    ASSERT_EQ(setExtra(*holder, make<Node>()), LinkVerdict::Admitted);
    ASSERT_EQ(addItem(*holder, make<Node>()), LinkVerdict::Admitted);
    info.setField(*holder, "extra", Value(make<Node>()));
    info.setField(*holder, "items", Value::array());
    EXPECT_TRUE(holder->items.empty());
    EXPECT_EQ(setExtra(*holder->extra, holder), LinkVerdict::Loops);
}

// A link made by a handler run at exit, after the thread's own storage is gone, is checked as any
// other: a loop refused, a link below admitted.
TEST(LinksDeathTest, ALinkMadeAtExitIsCheckedAsAnyOther) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        // Made before the handler is registered, so gone only after it has run.
        static Chain chain = Chain::bottomUp(64);
        std::atexit([] {
            const bool loops = addItem(*chain.nodes.back(), chain.nodes.front()) == LinkVerdict::Loops;
            const bool admitted = addItem(*chain.nodes.back(), make<Node>()) == LinkVerdict::Admitted;
            std::_Exit(loops && admitted ? 0 : 3);
        });
        std::exit(4);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
