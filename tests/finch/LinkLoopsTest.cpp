// Every link the framework's walks follow (group members, a sprite group's group, sub-states open
// and requested, a member's container, a path's target, a button's label) is refused where it is
// set, by a call, a hook, by name or when a request is carried out, when it would bring a walk back
// to where it began; nothing changes, and updates, draws and camera lookups still end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FinOneCameraFixture.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/path/FinPath.h"
#include "finch/tile/FinTileblock.h"
#include "finch/ui/FinTypedButton.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

using finch::FinBasic;
using finch::FinG;
using finch::FinSprite;
using finch::FinState;
using finch::FinSubState;
using finch::group::FinTypedContainer;
using finch::group::FinTypedGroup;
using finch::group::FinTypedSpriteGroup;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace finch_link_loops_test {

void byName(runtime::Object& object, const char* name, const Value& value) { Value(&object).setField(name, value); }

void property(runtime::Object& object, const char* name, const Value& value) { Value(&object).setProperty(name, value); }

Value call(runtime::Object& object, const char* method, const Value& argument) {
    return Value(&object).field(method).call(std::vector<Value>{argument});
}

// P opens A, A opens B; P holds the container C, which holds the container D and the group G;
// G holds the sprite s; P holds the sprite group SG, whose group holds the sprite t; the path PA
// takes its cameras from its target, the path PB; `loose` is held by nothing.
struct Scene {
    Scene() {
        p->openSubState(a);
        p->tryUpdate(0.1);
        a->openSubState(b);
        p->tryUpdate(0.1);
        p->add(c);
        c->add(d);
        c->add(g);
        g->add(s);
        p->add(sg);
        sg->group->add(t);
        byName(*pa, "target", Value(pb));
    }

    // Every link of every object, so that a refusal can show it changed nothing.
    [[nodiscard]] std::vector<const void*> links() const {
        std::vector<const void*> out;
        for (const FinBasic* basic : std::vector<const FinBasic*>{p.get(), a.get(), b.get(), c.get(), d.get(), g.get(), s.get(),
                                                                  sg.get(), t.get(), loose.get()}) {
            out.push_back(basic->container.get());
            if (const auto* group = dynamic_cast<const FinTypedGroup*>(basic); group && group->members) {
                for (const auto& member : *group->members) out.push_back(member.get());
            }
            if (const auto* state = dynamic_cast<const FinState*>(basic)) {
                out.insert(out.end(), {state->subState.get(), state->_requestedSubState.get()});
            }
            out.push_back(nullptr);
        }
        out.insert(out.end(), {pa->target.get(), pb->target.get(), sg->group.get()});
        for (const auto& member : *sg->group->members) out.push_back(member.get());
        return out;
    }

    // A step of the game: the update down the chain of states, the draw, and each member's camera
    // lookup up the containers.
    void step() const {
        p->tryUpdate(0.1);
        p->draw();
        for (const FinBasic* basic : std::vector<const FinBasic*>{s.get(), d.get(), g.get(), a.get(), b.get(), t.get()}) {
            (void)const_cast<FinBasic*>(basic)->getCameras();
        }
        (void)pa->getCameras();
        (void)pb->getCameras();
    }

    Ref<FinState> p = make<FinState>();
    Ref<FinSubState> a = make<FinSubState>(), b = make<FinSubState>(), loose = make<FinSubState>();
    Ref<FinTypedContainer> c = make<FinTypedContainer>(), d = make<FinTypedContainer>();
    Ref<FinTypedGroup> g = make<FinTypedGroup>();
    Ref<FinSprite> s = make<FinSprite>(), t = make<FinSprite>();
    Ref<FinTypedSpriteGroup> sg = make<FinTypedSpriteGroup>();
    Ref<finch::path::FinPath> pa = make<finch::path::FinPath>(), pb = make<finch::path::FinPath>();
};

class LinkLoops : public testsupport::FinOneCameraFixture {};

// A sub-state added to its state and then given itself as a member by the hook: its camera lookup
// went up from itself to itself without end. Refused; so is a container that would be held by one
// of its own members.
TEST_F(LinkLoops, NoMemberIsGivenAContainerThatItHolds) {
    Scene scene;
    Ref<FinSubState> r0 = make<FinSubState>();
    ASSERT_EQ(scene.p->add(r0), r0);
    const std::vector<std::function<void()>> attempts = {
        [&] { r0->onMemberAdd(r0); },
        [&] { call(*r0, "onMemberAdd", Value(r0)); },
        [&] { scene.d->onMemberAdd(scene.c); },
        [&] { call(*scene.d, "onMemberAdd", Value(scene.c)); },
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<const void*> before = scene.links();
        EXPECT_THROW(attempts[i](), runtime::Exception);
        EXPECT_EQ(scene.links(), before);
        EXPECT_EQ(r0->container.get(), scene.p.get());
        EXPECT_EQ(scene.c->container.get(), scene.p.get());
        r0->tryUpdate(0.1);
        (void)r0->getCameras();
        scene.step();
    }
}

// Each kind of link, set by each way in, closing a loop on itself, to what holds it, or through
// another kind of link.
TEST_F(LinkLoops, NoLinkOfAnyKindLeadsAWalkBackToWhereItBegan) {
    using Step = std::function<void(Scene&)>;
    struct Case {
        const char* name;
        Step attempt;
    };
    const std::vector<Case> cases = {
        // members
        {"a group added to itself", [](Scene& x) { x.g->add(x.g); }},
        {"a group added to what it holds", [](Scene& x) { x.g->add(x.c); }},
        {"a state added to a group it holds", [](Scene& x) { x.d->add(x.p); }},
        {"a state added to its open sub-state", [](Scene& x) { x.b->add(x.p); }},
        {"a state added to the group of a sprite group it holds", [](Scene& x) { x.sg->group->add(x.p); }},
        {"a group added by name to what it holds", [](Scene& x) { call(*x.g, "add", Value(x.c)); }},
        {"members written by name holding what holds them",
         [](Scene& x) { byName(*x.g, "members", Value::array({Value(x.s), Value(x.p)})); }},
        // a sprite group's group
        {"a sprite group's group holding the sprite group", [](Scene& x) {
             auto holder = make<FinTypedGroup>();
             holder->add(x.sg);
             x.sg->set_group(holder);
         }},
        {"a sprite group's group written by name as the state holding it",
         [](Scene& x) { byName(*x.sg, "group", Value(Ref<FinTypedGroup>(x.p))); }},
        {"a sprite group's group set by name as the state holding it",
         [](Scene& x) { property(*x.sg, "group", Value(Ref<FinTypedGroup>(x.p))); }},
        // sub-states
        {"a sub-state opening itself", [](Scene& x) { x.a->openSubState(x.a); }},
        {"a sub-state opening the one that opened it", [](Scene& x) { x.b->openSubState(x.a); }},
        {"a sub-state opened by name on a state it holds",
         [](Scene& x) {
             x.loose->add(x.p);
             call(*x.p, "openSubState", Value(x.loose));
         }},
        {"a sub-state written by name as the one that opened it", [](Scene& x) { byName(*x.b, "subState", Value(x.a)); }},
        {"a request written by name as the one that opened it",
         [](Scene& x) { byName(*x.b, "_requestedSubState", Value(x.a)); }},
        {"a request carried out after the requested one came to hold the state",
         [](Scene& x) {
             x.loose->add(x.p);
             x.p->_requestedSubState = x.loose;
             x.p->_requestSubStateReset = true;
             x.p->tryUpdate(0.1);
         }},
        // containers
        {"a member given its own member as container by the hook", [](Scene& x) { x.d->onMemberAdd(x.c); }},
        {"a container given by the hook the state that holds it", [](Scene& x) { x.c->onMemberAdd(x.p); }},
        // paths
        {"a path's target written by name as a path whose target it is",
         [](Scene& x) { byName(*x.pb, "target", Value(x.pa)); }},
        {"a path's target written by name as itself", [](Scene& x) { byName(*x.pa, "target", Value(x.pa)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.step();
        const std::vector<const void*> before = scene.links();
        EXPECT_THROW(c.attempt(scene), runtime::Exception);
        // What a two-step case did first and closed no loop with is taken back.
        if (scene.loose->members) {
            while (!scene.loose->members->empty()) scene.loose->remove(scene.loose->members->back(), true);
        }
        scene.p->_requestedSubState = nullptr;
        scene.p->_requestSubStateReset = false;
        EXPECT_EQ(scene.links(), before);
        scene.step();
    }
}

// Each kind of holder says what it refused: a state names its sub-states, a sprite group its group.
TEST_F(LinkLoops, EachKindOfHolderNamesWhatItRefuses) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> attempt;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a group", [](Scene& x) { x.g->add(x.c); }, "A group cannot hold"},
        {"a container", [](Scene& x) { x.d->add(x.p); }, "A group cannot hold"},
        {"a state", [](Scene& x) { x.b->openSubState(x.a); }, "A state cannot open"},
        {"a sprite group",
         [](Scene& x) {
             auto holder = make<FinTypedGroup>();
             holder->add(x.sg);
             x.sg->set_group(holder);
         },
         "A sprite group cannot take"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        try {
            c.attempt(scene);
            ADD_FAILURE() << "not refused";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message().rfind(c.says, 0), 0u) << e.message();
        }
    }
}

// A button draws its label right after itself and destroys it with itself: a label that is the
// button, or holds it, is refused.
TEST_F(LinkLoops, NoButtonIsDrawnAsItsOwnLabel) {
    using Button = finch::ui::FinTypedButton<FinSprite>;
    auto button = make<Button>(0, 0);
    auto label = make<FinSprite>();
    button->set_label(label);
    auto holder = make<FinTypedSpriteGroup>();
    holder->group->add(button);
    const std::vector<std::function<void()>> attempts = {
        [&] { button->set_label(button); },
        [&] { button->set_label(holder); },
        [&] { property(*button, "label", Value(button)); },
        [&] { byName(*button, "_spriteLabel", Value(holder)); },
        [&] { byName(*button, "label", Value(button)); },
        [&] { byName(*button, "label", Value(holder)); },
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(attempts[i](), runtime::Exception);
        EXPECT_EQ(button->label, label);
        EXPECT_EQ(button->_spriteLabel, label);
        button->draw();
        holder->draw();
    }
    button->destroy();
}

// A block destroys its tile sprite with itself: a tile sprite that is the block is refused.
TEST_F(LinkLoops, NoBlockDestroysItselfAsItsTileSprite) {
    auto block = make<finch::tile::FinTileblock>(0, 0, 8, 8);
    EXPECT_THROW(byName(*block, "tileSprite", Value(block)), runtime::Exception);
    EXPECT_FALSE(block->tileSprite);
    block->destroy();
}

}  // namespace finch_link_loops_test
