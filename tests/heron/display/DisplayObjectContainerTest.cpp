#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "DisplayListFixture.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/errors/ArgumentError.h"
#include "heron/errors/TypeError.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

using heron::display::DisplayObject;
using heron::display::DisplayObjectContainer;
using heron::display::InteractiveObject;
using heron::display::SimpleButton;
using heron::display::Sprite;
using heron::display::Stage;
using heron::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

using Container = testsupport::DisplayListFixture;

std::vector<DisplayObject*> childrenOf(const DisplayObjectContainer& c) {
    std::vector<DisplayObject*> out;
    for (const auto& child : *c.__children) out.push_back(child.get());
    return out;
}

TEST_F(Container, AddChildAtChecksInOrderBeforeAnythingChanges) {
    auto stage = make<Stage>();
    auto container = make<Sprite>();
    auto child = make<Sprite>();
    auto grandchild = make<Sprite>();
    auto fresh = make<Sprite>();
    container->addChild(child.get());
    child->addChild(grandchild.get());

    struct Case {
        const char* name;
        DisplayObjectContainer* into;
        DisplayObject* child;
        int32_t index;
        std::string message;
    };
    const Case cases[] = {
        {"null child before the index", container.get(), nullptr, 99, "Error #2007: Parameter child must be non-null."},
        {"itself", container.get(), container.get(), 0, "Error #2024: An object cannot be added as a child of itself."},
        {"a stage", container.get(), stage.get(), 0,
         "Error #3783: A Stage object cannot be added as the child of another object."},
        {"its own ancestor", grandchild.get(), container.get(), 0,
         "An object cannot be added as a child of one of its own descendants."},
        {"index past the end", container.get(), fresh.get(), 2, "Invalid index position 2"},
        {"negative index of a child already in", container.get(), child.get(), -1, "Invalid index position -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.into->addChildAt(c.child, c.index);
            ADD_FAILURE() << "no throw";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.toString(), c.message);
        }
        EXPECT_EQ(childrenOf(*container), std::vector<DisplayObject*>{child.get()});
        EXPECT_EQ(childrenOf(*grandchild), std::vector<DisplayObject*>{});
        EXPECT_EQ(container->parent, nullptr);
    }
    EXPECT_THROW(container->addChild(nullptr), heron::errors::TypeError);
    EXPECT_THROW(grandchild->addChild(child.get()), heron::errors::ArgumentError);
}

// A stage is its own stage, and its children's, whichever way a walk or a write reaches it: a
// child list written by name refuses it as addChild does, and a subtree that holds it otherwise
// (a button's state) takes neither it nor its children off a stage when it leaves one.
TEST_F(Container, AStageStaysItsOwnStageHoweverItIsReached) {
    auto stage = make<Stage>();
    auto onStage = make<Sprite>();
    stage->addChild(onStage.get());
    auto loose = make<Sprite>();
    auto other = make<Stage>();
    auto button = make<SimpleButton>();
    button->set_hitTestState(stage.get());
    const runtime::Value stageValue(stage.get());

    struct Way {
        const char* name;
        std::function<void()> reach;
        const char* refusal;  // null where the way is taken and the stage left as it is
    };
    const Way ways[] = {
        {"a child list written by name holding it",
         [&] { runtime::Value(loose.get()).setField("__children", runtime::Value::array({stageValue})); },
         "Error #3783: A Stage object cannot be added as the child of another object."},
        {"its stage written by name", [&] { runtime::Value(stage.get()).setField("stage", runtime::Value()); },
         "A stage is its own stage: its stage cannot be written."},
        {"its stage set by name",
         [&] {
             const runtime::Value none;
             stage->getClass()->findMethod("__setStageReference")->call(*stage, std::span<const runtime::Value>(&none, 1));
         },
         nullptr},
        {"a button showing it leaving another stage",
         [&] {
             other->addChild(button.get());
             other->removeChild(button.get());
         },
         nullptr},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        try {
            w.reach();
            EXPECT_EQ(w.refusal, nullptr) << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.toString(), w.refusal ? w.refusal : "taken");
        }
        EXPECT_EQ(stage->stage, stage.get());
        EXPECT_EQ(onStage->stage, stage.get());
        EXPECT_EQ(childrenOf(*loose), std::vector<DisplayObject*>{});
    }
    EXPECT_THROW(runtime::Value(stage.get()).setField("stage", runtime::Value(other.get())), runtime::Exception);
    EXPECT_EQ(stage->stage, stage.get());
    // Added to no one, a stage is still no child, and a fresh object still joins it.
    EXPECT_THROW(loose->addChild(stage.get()), heron::errors::ArgumentError);
    stage->addChild(loose.get());
    EXPECT_EQ(loose->stage, stage.get());
}

TEST_F(Container, MovesWithinTheListSendNothing) {
    auto container = make<Sprite>();
    auto a = make<Sprite>();
    auto b = make<Sprite>();
    auto c = make<Sprite>();
    for (auto* o : {a.get(), b.get(), c.get()}) container->addChild(o);
    for (auto* o : {a.get(), b.get(), c.get()}) o->addEventListener("added", record("x"));
    container->__renderDirty = false;

    container->addChildAt(b.get(), 1);  // where it is: nothing
    EXPECT_FALSE(container->__renderDirty);
    container->addChild(a.get());  // to the front
    EXPECT_EQ(childrenOf(*container), (std::vector<DisplayObject*>{b.get(), c.get(), a.get()}));
    EXPECT_TRUE(container->__renderDirty);
    container->addChildAt(a.get(), 0);
    EXPECT_EQ(childrenOf(*container), (std::vector<DisplayObject*>{a.get(), b.get(), c.get()}));
    EXPECT_TRUE(log.empty());
}

TEST_F(Container, ReparentingOnStageSendsRemovalThenAdditionEvents) {
    auto stage = make<Stage>();
    auto from = make<Sprite>();
    auto to = make<Sprite>();
    auto child = make<Sprite>();
    auto grandchild = make<Sprite>();
    stage->addChild(from.get());
    stage->addChild(to.get());
    from->addChild(child.get());
    child->addChild(grandchild.get());

    for (const char* type : {"added", "removed"}) {
        from->addEventListener(type, record("from"));
        to->addEventListener(type, record("to"));
        child->addEventListener(type, record("child"));
    }
    for (const char* type : {"addedToStage", "removedFromStage"}) {
        child->addEventListener(type, record("child"));
        grandchild->addEventListener(type, [this](Event& e) {
            auto* g = static_cast<DisplayObject*>(e.currentTarget.get());
            log.push_back("grandchild:" + e.type + (g->stage ? ":on" : ":off"));
        });
    }
    to->addChild(child.get());
    EXPECT_EQ(log, (std::vector<std::string>{"child:removed:2", "from:removed:3", "child:removedFromStage:2",
                                             "grandchild:removedFromStage:on", "child:added:2", "to:added:3",
                                             "child:addedToStage:2", "grandchild:addedToStage:on"}));
    EXPECT_EQ(grandchild->stage, stage.get());
    EXPECT_EQ(child->parent, to.get());
}

TEST_F(Container, StageArrivesWithTheSubtreeInPreOrder) {
    auto stage = make<Stage>();
    auto top = make<Sprite>();
    auto a = make<Sprite>();
    auto a1 = make<Sprite>();
    auto b = make<Sprite>();
    top->addChild(a.get());
    a->addChild(a1.get());
    top->addChild(b.get());
    const std::pair<const char*, Sprite*> named[] = {{"top", top.get()}, {"a", a.get()}, {"a1", a1.get()}, {"b", b.get()}};
    for (auto [name, s] : named) s->addEventListener("addedToStage", record(name));
    EXPECT_TRUE(log.empty());
    stage->addChild(top.get());
    EXPECT_EQ(log, (std::vector<std::string>{"top:addedToStage:2", "a:addedToStage:2", "a1:addedToStage:2",
                                             "b:addedToStage:2"}));
    for (auto [name, s] : named) EXPECT_EQ(s->stage, stage.get()) << name;
    stage->removeChild(top.get());
    for (auto [name, s] : named) EXPECT_EQ(s->stage, nullptr) << name;
}

TEST_F(Container, DispatchChildrenStopsAtAPreventedDefault) {
    auto root = make<Sprite>();
    auto a = make<Sprite>();
    auto a1 = make<Sprite>();
    auto b = make<Sprite>();
    auto c = make<Sprite>();
    root->addChild(a.get());
    a->addChild(a1.get());
    root->addChild(b.get());
    root->addChild(c.get());
    for (bool alsoStop : {false, true}) {
        SCOPED_TRACE(alsoStop);
        log.clear();
        a->addEventListener("walk", [this, alsoStop](Event& e) {
            log.push_back("a");
            e.preventDefault();
            if (alsoStop) e.stopPropagation();
        });
        a1->addEventListener("walk", [this](Event&) { log.push_back("a1"); });
        b->addEventListener("walk", [this](Event&) { log.push_back("b"); });
        auto event = make<Event>("walk", false, true);
        root->__dispatchChildren(*event);
        const std::vector<std::string> expected = alsoStop ? std::vector<std::string>{"a", "a1", "b"} : std::vector<std::string>{"a"};
        EXPECT_EQ(log, expected);
        a->__eventMap.reset();
        a1->__eventMap.reset();
        b->__eventMap.reset();
    }
}

TEST_F(Container, RemovingDuringAWalkNeitherSkipsNorRepeats) {
    struct Counter : Sprite {
        std::vector<std::string>* log = nullptr;
        std::function<void()> onFrame;
        void __enterFrame(int32_t dt) override {
            log->push_back(*get_name());
            if (onFrame) onFrame();
            Sprite::__enterFrame(dt);
        }
    };
    auto container = make<Sprite>();
    std::vector<Ref<Counter>> kids;
    for (int i = 0; i < 5; ++i) {
        auto k = make<Counter>();
        k->log = &log;
        k->set_name("k" + std::to_string(i));
        container->addChild(k.get());
        kids.push_back(k);
    }
    // k1 removes itself and the already visited k0; k3 removes the visited k2 before it.
    kids[1]->onFrame = [&] {
        container->removeChild(kids[1].get());
        container->removeChild(kids[0].get());
    };
    kids[3]->onFrame = [&] { container->removeChild(kids[2].get()); };
    container->__enterFrame(16);
    EXPECT_EQ(log, (std::vector<std::string>{"k0", "k1", "k2", "k3", "k4"}));
}

TEST_F(Container, RemovalClearsFocusOnTheChildOnlyAndDrainsOnCleanup) {
    auto stage = make<Stage>();
    auto child = make<Sprite>();
    auto inner = make<Sprite>();
    stage->addChild(child.get());
    child->addChild(inner.get());
    stage->set_focus(inner.get());
    stage->removeChild(child.get());
    EXPECT_EQ(stage->get_focus(), inner.get());  // a descendant's focus stays

    stage->addChild(child.get());
    stage->set_focus(child.get());
    child->addEventListener("removedFromStage", [&](Event&) { log.push_back(stage->get_focus() ? "focused" : "clear"); });
    stage->removeChild(child.get());
    EXPECT_EQ(log, std::vector<std::string>{"clear"});
    EXPECT_EQ(stage->__removedChildren->get_length(), 2);

}

TEST_F(Container, CleanupReachesRemovedChildrenOnlyWhileTheyAreOffStage) {
    auto stage = make<Stage>();
    auto from = make<Sprite>();
    auto other = make<Sprite>();
    stage->addChild(from.get());
    stage->addChild(other.get());
    auto moved = sprite(0, 0, 5, 5);
    auto dropped = sprite(0, 0, 5, 5);
    from->addChild(moved.get());
    from->addChild(dropped.get());
    from->removeChild(moved.get());
    from->removeChild(dropped.get());
    other->addChild(moved.get());
    moved->__graphics->__dirty = false;
    dropped->__graphics->__dirty = false;

    from->__cleanup();
    EXPECT_EQ(from->__removedChildren->get_length(), 0);
    EXPECT_FALSE(moved->__graphics->__dirty);
    EXPECT_TRUE(dropped->__graphics->__dirty);
}

// A sprite joins a container from its constructor hook before the rest of its class is made, as a
// document class joins the stage; when that rest then throws, the container lets go of it, and
// the walks over the container go on without it.
struct ThrowsAfterJoining : Sprite {
    ThrowsAfterJoining() { throw runtime::Exception("made no further"); }
};

TEST_F(Container, AChildWhoseConstructorThrowsAfterJoiningLeavesTheList) {
    auto stage = make<Stage>();
    auto before = make<Sprite>();
    stage->addChild(before.get());
    const std::vector<DisplayObject*> children = childrenOf(*stage);
    Sprite::__constructor = [stage](Sprite* self) { stage->addChild(self); };
    EXPECT_THROW((void)make<ThrowsAfterJoining>(), runtime::Exception);
    EXPECT_EQ(childrenOf(*stage), children);
    stage->__enterFrame(16);
    stage->__update(false, true);
    stage->__cleanup();
    EXPECT_EQ(before->parent, stage.get());
}

// The update walks down the children and into each mask. A mask that would lead that walk back to
// what it masks, set as a property, written by name or closed by adding a child, is refused, and
// the walk still ends.
TEST_F(Container, NoMaskLeadsTheWalkBackToWhatItMasks) {
    struct Case {
        const char* name;
        std::function<void(Sprite& outer, Sprite& inner, Sprite& mask)> attempt;
    };
    const auto byName = [](DisplayObject& target, DisplayObject& mask) {
        runtime::Value(Ref<DisplayObject>(&target)).setField("__mask", runtime::Value(Ref<DisplayObject>(&mask)));
    };
    const std::vector<Case> cases = {
        {"masks itself", [](Sprite& o, Sprite&, Sprite&) { o.set_mask(&o); }},
        {"masked by its parent", [](Sprite& o, Sprite& i, Sprite&) { i.set_mask(&o); }},
        {"masks itself by name", [&](Sprite& o, Sprite&, Sprite&) { byName(o, o); }},
        {"masked by its parent by name", [&](Sprite& o, Sprite& i, Sprite&) { byName(i, o); }},
        {"a mask that holds what it masks", [](Sprite& o, Sprite&, Sprite& m) {
             m.addChild(&o);
             o.set_mask(&m);
         }},
        {"what it masks added under the mask", [](Sprite& o, Sprite&, Sprite& m) {
             o.set_mask(&m);
             m.addChild(&o);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = make<Stage>();
        auto outer = make<Sprite>(), inner = make<Sprite>(), mask = make<Sprite>();
        stage->addChild(outer.get());
        outer->addChild(inner.get());
        EXPECT_THROW(c.attempt(*outer, *inner, *mask), runtime::Exception);
        stage->__update(false, true);
        stage->__enterFrame(16);
    }
}

TEST_F(Container, QueriesNeverThrow) {
    auto container = make<Sprite>();
    auto a = make<Sprite>();
    auto b = make<Sprite>();
    auto grandchild = make<Sprite>();
    a->set_name("twin");
    b->set_name("twin");
    container->addChild(a.get());
    container->addChild(b.get());
    a->addChild(grandchild.get());
    auto stranger = make<Sprite>();

    EXPECT_EQ(container->getChildByName("twin"), a.get());
    EXPECT_EQ(container->getChildByName("none"), nullptr);
    EXPECT_EQ(container->getChildAt(2), nullptr);
    EXPECT_EQ(container->getChildIndex(stranger.get()), -1);
    EXPECT_EQ(container->removeChildAt(2), nullptr);
    EXPECT_EQ(container->removeChild(grandchild.get()), grandchild.get());
    EXPECT_EQ(grandchild->parent, a.get());
    EXPECT_TRUE(container->contains(container.get()));
    EXPECT_TRUE(container->contains(grandchild.get()));
    EXPECT_FALSE(container->contains(nullptr));
    EXPECT_FALSE(container->contains(stranger.get()));
}

TEST_F(Container, TabOrderIsDepthFirstAndRespectsTabChildren) {
    auto root = make<Sprite>();
    auto a = make<Sprite>();
    auto a1 = make<Sprite>();
    auto b = make<Sprite>();
    root->addChild(a.get());
    a->addChild(a1.get());
    root->addChild(b.get());
    for (Sprite* s : {root.get(), a.get(), a1.get(), b.get()}) s->__tabEnabled = true;
    std::vector<InteractiveObject*> stack;
    root->__tabTest(stack);
    EXPECT_EQ(stack, (std::vector<InteractiveObject*>{root.get(), a.get(), a1.get(), b.get()}));
    a->__tabChildren = false;
    stack.clear();
    root->__tabTest(stack);
    EXPECT_EQ(stack, (std::vector<InteractiveObject*>{root.get(), a.get(), b.get()}));
}

// A removal returns the child held, whatever it let go of: here the container's hold is the
// child's only one, and the removed-children list, written fixed by name, keeps none.
TEST_F(Container, ARemovedChildComesBackHeldWhenTheContainerHeldItAlone) {
    struct Case {
        const char* name;
        std::function<runtime::Value(const runtime::Value& top, DisplayObject* child)> remove;
    };
    const Case cases[] = {
        {"removeChildAt by name",
         [](const runtime::Value& top, DisplayObject*) {
             const runtime::Value at[] = {runtime::Value(0)};
             return top.field("removeChildAt").call(at);
         }},
        {"removeChild called directly",
         [](const runtime::Value& top, DisplayObject* child) { return runtime::Value(top.as<DisplayObjectContainer>()->removeChild(child)); }},
        {"removeChildAt called directly",
         [](const runtime::Value& top, DisplayObject*) { return runtime::Value(top.as<DisplayObjectContainer>()->removeChildAt(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chain of three sprites, each held only by the one above it.
        const runtime::Value top(make<Sprite>());
        {
            auto middle = make<Sprite>();
            middle->addChild(make<Sprite>().get());
            top.as<Sprite>()->addChild(middle.get());
        }
        top.field("__removedChildren").setField("fixed", runtime::Value(true));
        DisplayObject* child = top.as<Sprite>()->getChildAt(0);
        ASSERT_EQ(child->refCount(), 1);
        const runtime::Value removed = c.remove(top, child);
        EXPECT_EQ(removed.as<DisplayObject>().get(), child);
        EXPECT_EQ(removed.field("numChildren"), runtime::Value(1)) << "the removed sprite is whole";
        EXPECT_EQ(top.field("numChildren"), runtime::Value(0));
    }
}

}  // namespace
