#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::FinBasic;
using finch::FinState;
using finch::FinSubState;
using runtime::make;
using runtime::Ref;

namespace {

using Log = std::vector<std::string>;

// A state or sub-state that logs create, update, draw and destroy under its name, and can run a
// hook in its update.
template <class Base>
struct Logged : Base {
    Logged(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void create() override { log->push_back(name + " create"); }
    void update(double elapsed) override {
        log->push_back(name + " update");
        if (onUpdate) {
            auto hook = onUpdate;
            hook();
        }
        Base::update(elapsed);
    }
    void draw() override {
        log->push_back(name + " draw");
        Base::draw();
    }
    void destroy() override {
        log->push_back(name + " destroy");
        Base::destroy();
    }
    std::string name;
    Log* log;
    std::function<void()> onUpdate;
};
using State = Logged<FinState>;
using Sub = Logged<FinSubState>;

struct States : ::testing::Test {
    Ref<Sub> sub(const std::string& name) {
        auto s = make<Sub>(name, &log);
        s->openCallback = [this, name] { log.push_back(name + " open"); };
        s->closeCallback = [this, name] { log.push_back(name + " close"); };
        return s;
    }
    Ref<State> parent = make<State>("P", &log);
    Log log;
};

TEST_F(States, SubStateCallLogs) {
    struct Case {
        const char* name;
        std::function<void(States&)> act;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"open during the parent's update: create, then update in the same pass",
         [](States& t) {
             auto a = t.sub("A");
             t.parent->onUpdate = [&t, a] {
                 t.parent->openSubState(a);
                 t.parent->onUpdate = nullptr;
             };
             t.parent->tryUpdate(0.1);
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update", "A update"}},
        {"open then close before the reset: it opens",
         [](States& t) {
             t.parent->openSubState(t.sub("A"));
             t.parent->closeSubState();
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update"}},
        {"close with nothing open changes nothing",
         [](States& t) {
             t.parent->closeSubState();
             t.parent->tryUpdate(0.1);
         },
         {"P update"}},
        {"a close asked in the sub-state's update takes effect at the next pass; the parent resumes after",
         [](States& t) {
             auto a = t.sub("A");
             t.parent->openSubState(a);
             t.parent->tryUpdate(0.1);
             a->onUpdate = [raw = a.get()] { raw->close(); };
             t.parent->tryUpdate(0.1);
             t.parent->tryUpdate(0.1);
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update", "A update", "A close", "A destroy", "P update"}},
        {"opening another closes the old one first",
         [](States& t) {
             t.parent->openSubState(t.sub("A"));
             t.parent->tryUpdate(0.1);
             t.parent->openSubState(t.sub("B"));
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update", "A close", "A destroy", "B create", "B open", "B update"}},
        {"kept sub-states are created once, opened twice",
         [](States& t) {
             t.parent->destroySubStates = false;
             auto a = t.sub("A");
             t.parent->openSubState(a);
             t.parent->tryUpdate(0.1);
             t.parent->closeSubState();
             t.parent->tryUpdate(0.1);
             t.parent->openSubState(a);
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update", "A close", "P update", "A open", "A update"}},
        {"persistent update keeps the parent going",
         [](States& t) {
             t.parent->persistentUpdate = true;
             t.parent->openSubState(t.sub("A"));
             t.parent->tryUpdate(0.1);
             t.parent->tryUpdate(0.1);
         },
         {"P update", "A create", "A open", "A update", "P update", "A update"}},
        {"draws: the parent's members unless persistentDraw is off, then the sub-state",
         [](States& t) {
             t.parent->add(make<Logged<FinState>>("m", t.parent->log));
             t.parent->openSubState(t.sub("A"));
             t.parent->tryUpdate(0.1);
             t.log.clear();
             t.parent->draw();
             t.parent->persistentDraw = false;
             t.parent->draw();
         },
         {"P draw", "m draw", "A draw", "P draw", "A draw"}},
        {"destroying the parent destroys an open sub-state even when kept",
         [](States& t) {
             t.parent->destroySubStates = false;
             t.parent->openSubState(t.sub("A"));
             t.parent->tryUpdate(0.1);
             t.log.clear();
             t.parent->destroy();
         },
         {"P destroy", "A destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent = make<State>("P", &log);
        log.clear();
        c.act(*this);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(States, SignalsAreMadeOnFirstRead) {
    EXPECT_EQ(parent->_subStateOpened, nullptr);
    Log seen;
    parent->get_subStateOpened()->add(finch::util::_FinSignal::FinSignal1::Listener(
        [&](runtime::Value v) { seen.push_back("opened " + v.as<Sub>()->name); }));
    parent->get_subStateClosed()->add(finch::util::_FinSignal::FinSignal1::Listener(
        [&](runtime::Value v) { seen.push_back("closed " + v.as<Sub>()->name); }));
    auto a = sub("A");
    parent->openSubState(a);
    parent->tryUpdate(0.1);
    a->close();
    parent->tryUpdate(0.1);
    EXPECT_EQ(seen, (Log{"opened A", "closed A"}));
    // No longer the open one: close does nothing.
    parent->_requestSubStateReset = false;
    a->close();
    EXPECT_FALSE(parent->_requestSubStateReset);
}

TEST_F(States, DestroyedStatesRefuseToBeMadeAgain) {
    parent->_constructor = [] { return make<FinState>(); };
    parent->destroy();
    try {
        parent->_constructor();
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Attempting to resetState while the current state is destroyed");
    }
    EXPECT_FALSE(parent->exists);
    EXPECT_FALSE(parent->members.has_value());

    auto s = make<FinSubState>(0x80FF0000);
    EXPECT_EQ(s->get_bgColor(), static_cast<int32_t>(0x80FF0000));
    bool done = false;
    s->startOutro([&] { done = true; });
    EXPECT_TRUE(done);

    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.FinSubState");
    ASSERT_NE(info, nullptr);
    runtime::Value color(5);
    Ref<runtime::Object> made = info->create(std::span<const runtime::Value>(&color, 1));
    EXPECT_EQ(info->getProperty(*made, "bgColor").toInt32(), 5);
    EXPECT_TRUE(info->getField(*made, "persistentDraw").toBool());
    EXPECT_NE(info->findMethod("openSubState"), nullptr);
}

}  // namespace


// P has A open and A has B open. A chain that comes back to a state it passed would make every
// update and draw walk down it forever; each way of closing it is refused and leaves the chain,
// which then still updates and draws once each.
TEST_F(States, NoSubStateChainComesBackToAStateOnIt) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.FinSubState");
    ASSERT_NE(info, nullptr);
    struct Case {
        const char* name;
        std::function<void(State& p, Sub& a, Sub& b)> attempt;
    };
    const auto byName = [info](FinState& owner, const char* field, FinState& value) {
        info->setField(owner, field, runtime::Value(Ref<FinState>(&value)));
    };
    const std::vector<Case> cases = {
        {"opens itself", [](State&, Sub& a, Sub&) { a.openSubState(Ref<FinSubState>(&a)); }},
        {"opens its opener", [](State&, Sub& a, Sub& b) { b.openSubState(Ref<FinSubState>(&a)); }},
        {"subState written as itself", [&](State&, Sub&, Sub& b) { byName(b, "subState", b); }},
        {"subState written as its opener", [&](State&, Sub& a, Sub& b) { byName(b, "subState", a); }},
        {"request written as its opener", [&](State&, Sub& a, Sub& b) { byName(b, "_requestedSubState", a); }},
        {"opened as its holder's member", [](State&, Sub& a, Sub& b) {
             b.add(Ref<FinBasic>(&a));
         }},
        {"made a member of what it opens, then reopened", [](State& p, Sub& a, Sub&) {
             auto c = make<Sub>("C", a.log);
             c->add(Ref<FinBasic>(&p));
             // Not a loop yet: P opens nothing that holds P until the request is carried out.
             p._requestedSubState = c;
             p._requestSubStateReset = true;
             p.tryUpdate(0.1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent = make<State>("P", &log);
        auto a = sub("A"), b = sub("B");
        parent->openSubState(a);
        parent->tryUpdate(0.1);
        a->openSubState(b);
        parent->tryUpdate(0.1);
        log.clear();
        parent->tryUpdate(0.1);
        parent->draw();
        const Log once = log;
        log.clear();
        EXPECT_THROW(c.attempt(*parent, *a, *b), runtime::Exception);
        EXPECT_EQ(parent->subState, a);
        EXPECT_EQ(a->subState, b);
        EXPECT_EQ(b->subState, nullptr);
        parent->_requestSubStateReset = a->_requestSubStateReset = b->_requestSubStateReset = false;
        parent->_requestedSubState = a->_requestedSubState = b->_requestedSubState = nullptr;
        log.clear();
        parent->tryUpdate(0.1);
        parent->draw();
        EXPECT_EQ(log, once);
    }
}
