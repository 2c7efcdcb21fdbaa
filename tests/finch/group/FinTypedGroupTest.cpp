#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/FinObject.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/group/FinTypedGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

using finch::FinBasic;
using finch::FinObject;
using finch::group::FinTypedContainer;
using finch::group::FinTypedGroup;
using runtime::make;
using runtime::Ref;

namespace {

// A member that records its updates and destruction, and can run a hook in its update.
struct Probe : FinBasic {
    Probe(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void update(double) override {
        log->push_back("update " + name);
        if (onUpdate) onUpdate();
    }
    void destroy() override {
        log->push_back("destroy " + name);
        FinBasic::destroy();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
};

// "a b - d": the names of the members, "-" for a free slot.
std::string slots(const FinTypedGroup& g) {
    std::string out;
    for (const auto& m : *g.members) {
        if (!out.empty()) out += " ";
        auto* p = dynamic_cast<Probe*>(m.get());
        out += m ? (p ? p->name : "?") : "-";
    }
    return out;
}

struct Groups : ::testing::Test {
    Ref<Probe> probe(const std::string& name) { return make<Probe>(name, &log); }
    std::vector<std::string> log;
};

TEST_F(Groups, AddRemoveAndSlots) {
    auto g = make<FinTypedGroup>();
    EXPECT_EQ(g->countLiving(), -1);
    auto a = probe("a"), b = probe("b"), c = probe("c");
    EXPECT_EQ(g->add(a), a);
    EXPECT_EQ(g->add(a), a);
    EXPECT_EQ(g->length, 1);
    a->kill();
    EXPECT_EQ(g->countLiving(), 0);
    g->add(b);
    g->add(c);

    EXPECT_EQ(g->remove(a), a);
    EXPECT_EQ(slots(*g), "- b c");
    EXPECT_EQ(g->length, 3);
    EXPECT_EQ(g->countLiving(), 2);
    // Null is no member: the free slot is not matched.
    EXPECT_EQ(g->remove(nullptr), nullptr);
    EXPECT_EQ(slots(*g), "- b c");
    EXPECT_EQ(g->add(nullptr), nullptr);
    EXPECT_EQ(g->length, 3);

    auto d = probe("d");
    g->add(d);
    EXPECT_EQ(slots(*g), "d b c");
    EXPECT_EQ(g->remove(b, true), b);
    EXPECT_EQ(slots(*g), "d c");
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(g->remove(b), nullptr);
}

TEST_F(Groups, BoundedGroupsAndRings) {
    auto g = make<FinTypedGroup>(3);
    std::vector<Ref<Probe>> made;
    FinTypedGroup::Factory factory = [&]() -> Ref<FinBasic> {
        made.push_back(probe(std::to_string(made.size())));
        return made.back();
    };
    for (int i = 0; i < 3; ++i) g->recycle(nullptr, factory);
    auto extra = probe("x");
    EXPECT_EQ(g->add(extra), extra);
    EXPECT_EQ(slots(*g), "0 1 2");

    std::vector<std::string> handed;
    for (int i = 0; i < 4; ++i) {
        made[0]->kill();
        Ref<FinBasic> r = g->recycle(nullptr, factory);
        handed.push_back(static_cast<Probe&>(*r).name);
        EXPECT_TRUE(r->exists);
    }
    EXPECT_EQ(handed, (std::vector<std::string>{"0", "1", "2", "0"}));
    EXPECT_EQ(made.size(), 3u);

    // A full ring passes over a slot emptied without splicing.
    g->remove(made[2]);
    std::vector<std::string> around;
    for (int i = 0; i < 3; ++i) around.push_back(static_cast<Probe&>(*g->recycle(nullptr, factory)).name);
    EXPECT_EQ(around, (std::vector<std::string>{"1", "0", "1"}));

    // a, null, c takes d in the free slot although length equals maxSize.
    auto h = make<FinTypedGroup>(3);
    auto a = probe("a"), b = probe("b"), c = probe("c"), d = probe("d");
    h->add(a);
    h->add(b);
    h->add(c);
    h->remove(b);
    h->add(d);
    EXPECT_EQ(slots(*h), "a d c");

    EXPECT_EQ(h->set_maxSize(-5), 5);
    EXPECT_EQ(h->maxSize, 5);
    h->set_maxSize(2);
    EXPECT_EQ(slots(*h), "a d");
    EXPECT_EQ(h->length, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy c"}));
}

TEST_F(Groups, RecyclingByClass) {
    auto g = make<FinTypedGroup>();
    EXPECT_EQ(g->recycle(), nullptr);
    EXPECT_EQ(g->length, 0);
    auto object = make<FinObject>();
    auto basic = make<FinBasic>();
    g->add(basic);
    g->add(object);
    basic->kill();
    object->kill();
    const runtime::ClassInfo* basicClass = &FinBasic::classInfo();
    const runtime::ClassInfo* objectClass = &FinObject::classInfo();
    EXPECT_EQ(g->getFirstAvailable(objectClass), object);
    EXPECT_EQ(g->getFirstAvailable(basicClass), basic);
    // Force: exactly the class, never a subclass; no class at all finds nothing.
    basic->revive();
    EXPECT_EQ(g->getFirstAvailable(basicClass, true), nullptr);
    EXPECT_EQ(g->getFirstAvailable(nullptr, true), nullptr);
    EXPECT_EQ(g->getFirstAvailable(objectClass, true), object);
    Ref<FinBasic> r = g->recycle(objectClass);
    EXPECT_EQ(r, object);
    EXPECT_TRUE(object->alive);
    Ref<FinBasic> fresh = g->recycle(objectClass);
    EXPECT_TRUE(dynamic_cast<FinObject*>(fresh.get()));
    EXPECT_EQ(g->length, 3);
}

TEST_F(Groups, MemberLoopsReReadTheList) {
    auto g = make<FinTypedGroup>();
    auto a = probe("a"), b = probe("b"), c = probe("c"), late = probe("late");
    g->add(a);
    g->add(b);
    g->add(c);
    a->onUpdate = [&] {
        g->remove(a, true);  // b moves into a's slot and is not visited
        g->add(late);        // visited in the same loop
    };
    g->update(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update c", "update late"}));

    log.clear();
    c->onUpdate = [&] { c->destroy(); };
    g->update(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"update b", "update c", "destroy c", "update late"}));
}

TEST_F(Groups, ContainersHandMembersOver) {
    auto first = make<FinTypedContainer>();
    auto second = make<FinTypedContainer>();
    std::vector<std::string> reports;
    for (auto [container, name] : {std::pair{first, "first"}, std::pair{second, "second"}}) {
        container->_memberAdded = make<finch::util::_FinSignal::FinSignal1>();
        container->_memberRemoved = make<finch::util::_FinSignal::FinSignal1>();
        std::string n = name;
        container->_memberAdded->add(finch::util::_FinSignal::FinSignal1::Listener(
            [&reports, n](runtime::Value v) { reports.push_back(n + " added " + v.as<Probe>()->name); }));
        container->_memberRemoved->add(finch::util::_FinSignal::FinSignal1::Listener(
            [&reports, n](runtime::Value v) { reports.push_back(n + " removed " + v.as<Probe>()->name); }));
    }
    auto m = probe("m");
    first->add(m);
    EXPECT_EQ(m->get_container(), first.get());
    second->add(m);
    EXPECT_EQ(m->get_container(), second.get());
    EXPECT_EQ(slots(*first), "-");
    EXPECT_EQ(first->length, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"first added m", "first removed m", "second added m"}));

    // A destroyed member leaves a free slot that the next add takes.
    m->destroy();
    EXPECT_EQ(slots(*second), "-");
    EXPECT_EQ(m->get_container(), nullptr);
    EXPECT_FALSE(m->exists);
    auto n = probe("n");
    second->add(n);
    EXPECT_EQ(slots(*second), "n");

    // Destroying the container destroys its members front to back, reporting none as removed.
    auto o = probe("o");
    second->add(o);
    reports.clear();
    log.clear();
    second->destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy n", "destroy o"}));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(second->members.has_value());
    EXPECT_EQ(second->remove(o), nullptr);
}

TEST_F(Groups, KillReviveAndByName) {
    auto g = make<FinTypedGroup>();
    auto a = probe("a"), b = probe("b");
    g->add(a);
    g->add(b);
    b->kill();
    g->kill();
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(g->alive);
    g->revive();
    EXPECT_TRUE(a->exists && b->exists && g->exists);

    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.group.FinTypedGroup");
    ASSERT_NE(info, nullptr);
    runtime::Value size(4);
    Ref<runtime::Object> made = info->create(std::span<const runtime::Value>(&size, 1));
    EXPECT_EQ(info->getField(*made, "maxSize").toInt32(), 4);
    EXPECT_EQ(info->getField(*made, "finchType").toInt32(), 2);
    for (const char* m : {"add", "remove", "recycle", "getFirstAvailable", "getFirstNull", "countLiving"}) {
        SCOPED_TRACE(m);
        EXPECT_NE(info->findMethod(m), nullptr);
    }
    EXPECT_NE(runtime::ClassInfo::forName("finch.group.FinTypedContainer"), nullptr);
}

// A group that came to hold itself would update, draw, kill and destroy without end. Every way a
// member goes in, by a call or by name, refuses the group itself or a group that holds it at any
// depth, with the runtime's error, and leaves the members as they were.
TEST_F(Groups, NoGroupComesToHoldItself) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.group.FinTypedGroup");
    ASSERT_NE(info, nullptr);
    const auto list = [](std::vector<runtime::Value> items) { return runtime::Value(make<runtime::Array>(std::move(items))); };
    // outer holds a and middle; middle holds inner.
    struct Case {
        const char* name;
        std::function<void(FinTypedGroup& outer, FinTypedGroup& middle, FinTypedGroup& inner)> attempt;
        const char* target;  // the group whose members must stay as they were
    };
    const std::vector<Case> cases = {
        {"add itself", [](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup&) { o.add(Ref<FinBasic>(&o)); }, "outer"},
        {"add its holder", [](FinTypedGroup& o, FinTypedGroup& m, FinTypedGroup&) { m.add(Ref<FinBasic>(&o)); }, "middle"},
        {"add its holder's holder", [](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup& i) { i.add(Ref<FinBasic>(&o)); }, "inner"},
        {"recycle itself out of a factory",
         [](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup& i) {
             i.recycle(nullptr, [&o] { return Ref<FinBasic>(&o); });
         },
         "inner"},
        {"add by name",
         [info](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup& i) {
             const runtime::Value args[] = {runtime::Value(Ref<FinBasic>(&o))};
             (void)info->method(i, "add").call(args);
         },
         "inner"},
        {"members written holding itself",
         [&](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup&) {
             info->setField(o, "members", list({runtime::Value(), runtime::Value(Ref<FinBasic>(&o))}));
         },
         "outer"},
        {"members written holding its holder",
         [&](FinTypedGroup& o, FinTypedGroup&, FinTypedGroup& i) {
             info->setField(i, "members", list({runtime::Value(Ref<FinBasic>(&o))}));
         },
         "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto outer = make<FinTypedGroup>(), middle = make<FinTypedGroup>(), inner = make<FinTypedGroup>();
        auto a = probe("a"), b = probe("b");
        outer->add(a);
        outer->add(middle);
        middle->add(inner);
        inner->add(b);
        std::map<std::string, FinTypedGroup*> groups{{"outer", outer.get()}, {"middle", middle.get()}, {"inner", inner.get()}};
        FinTypedGroup& target = *groups.at(c.target);
        const FinTypedGroup::Members before = *target.members;
        const int32_t length = target.length;
        EXPECT_THROW(c.attempt(*outer, *middle, *inner), runtime::Exception);
        EXPECT_EQ(*target.members, before);
        EXPECT_EQ(target.length, length);
        outer->update(0.1);
        EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b"}));
        outer->destroy();
    }
    // A group made elsewhere, holding none of these, still goes in, as does one added twice over
    // (a member already in is no loop).
    auto outer = make<FinTypedGroup>(), other = make<FinTypedGroup>();
    outer->add(other);
    EXPECT_EQ(outer->add(other), other);
    EXPECT_TRUE(outer->isMember(other.get()));
}

// The member index against std::set over many adds and removes of members that crowd into the
// same stretch of its array, so that removals move the entries after a gap back into it.
TEST(MemberIndexModel, AgreesWithASetThroughAddsAndRemoves) {
    std::vector<Ref<FinBasic>> pool;
    for (int i = 0; i < 200; ++i) pool.push_back(make<FinBasic>());
    finch::group::MemberIndex index;
    std::set<const FinBasic*> model;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const FinBasic* basic = pool[random() % (step < 10000 ? 40 : pool.size())].get();
        if (random() % 3 == 0) {
            index.erase(basic);
            model.erase(basic);
        } else {
            index.insert(basic);
            model.insert(basic);
        }
        if (step % 97 == 0) {
            for (const auto& each : pool) ASSERT_EQ(index.contains(each.get()), model.count(each.get()) == 1) << step;
        }
    }
    index.reserve(500);
    for (const auto& each : pool) EXPECT_EQ(index.contains(each.get()), model.count(each.get()) == 1);
    index.clear();
    for (const auto& each : pool) EXPECT_FALSE(index.contains(each.get()));
}

}  // namespace
