#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "DisplayListFixture.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"

using heron::display::DisplayObject;
using heron::display::Sprite;
using heron::display::Stage;
using heron::events::Event;
using heron::events::EventListener;
using runtime::make;
using runtime::Ref;

namespace {

using DisplayEvents = testsupport::DisplayListFixture;

std::vector<DisplayObject*> listed(const std::string& type) {
    auto& events = DisplayObject::__broadcastEvents();
    auto found = events.find(type);
    return found == events.end() ? std::vector<DisplayObject*>{} : found->second.items();
}

TEST_F(DisplayEvents, BroadcastRegistryHoldsEachObjectOncePerType) {
    auto object = make<DisplayObject>();
    EventListener a = [](Event&) {};
    EventListener b = [](Event&) {};
    object->addEventListener("enterFrame", a);
    object->addEventListener("enterFrame", b);
    object->addEventListener("enterFrame", b, true);
    EXPECT_EQ(listed("enterFrame"), std::vector<DisplayObject*>{object.get()});
    object->removeEventListener("enterFrame", a);
    object->removeEventListener("enterFrame", b);
    // The capture listener still keeps it.
    EXPECT_EQ(listed("enterFrame"), std::vector<DisplayObject*>{object.get()});
    object->removeEventListener("enterFrame", b, true);
    EXPECT_TRUE(listed("enterFrame").empty());

    object->addEventListener("click", a);
    EXPECT_TRUE(listed("click").empty());
    EXPECT_EQ(DisplayObject::__broadcastEvents().count("click"), 0u);

    // An object that dies leaves the registry.
    {
        auto gone = make<DisplayObject>();
        gone->addEventListener("exitFrame", a);
        EXPECT_EQ(listed("exitFrame").size(), 1u);
    }
    EXPECT_TRUE(listed("exitFrame").empty());
}

TEST_F(DisplayEvents, BroadcastWalkVisitsEachObjectOnceWhateverListenersChange) {
    std::vector<Ref<DisplayObject>> objects;
    EventListener listener = [](Event&) {};
    for (int i = 0; i < 40; ++i) {
        objects.push_back(make<DisplayObject>());
        objects.back()->addEventListener("render", listener);
    }
    auto& list = DisplayObject::__broadcastEvents()["render"];
    std::vector<DisplayObject*> visited;
    auto late = make<DisplayObject>();
    list.forEach([&](DisplayObject* o) {
        visited.push_back(o);
        if (o == objects[0].get()) {
            // Removes itself and the next two, and adds one.
            objects[1]->removeEventListener("render", listener);
            objects[2]->removeEventListener("render", listener);
            objects[0]->removeEventListener("render", listener);
            late->addEventListener("render", listener);
        }
    });
    // Neither the removed ones nor a skipped neighbour; the one added meanwhile comes last.
    ASSERT_EQ(visited.size(), 39u);
    EXPECT_EQ(visited[0], objects[0].get());
    EXPECT_EQ(visited[1], objects[3].get());
    EXPECT_EQ(visited[37], objects[39].get());
    EXPECT_EQ(visited.back(), late.get());
    EXPECT_EQ(list.size(), 38u);  // 37 left of the 40, plus the late one
    for (auto& o : objects) o->removeEventListener("render", listener);
    late->removeEventListener("render", listener);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(DisplayEvents, RenderEventExistsWhileRendererListenersDo) {
    auto object = make<DisplayObject>();
    EventListener a = [](Event&) {};
    object->addEventListener("renderOpenGL", a);
    Ref<heron::events::RenderEvent> made = object->__customRenderEvent;
    ASSERT_TRUE(made);
    EXPECT_TRUE(object->__customRenderClear);
    EXPECT_TRUE(made->objectMatrix);
    EXPECT_TRUE(made->objectColorTransform);
    object->addEventListener("renderCairo", a);
    EXPECT_EQ(object->__customRenderEvent, made);
    object->removeEventListener("renderOpenGL", a);
    EXPECT_EQ(object->__customRenderEvent, made);
    object->removeEventListener("renderCairo", a);
    EXPECT_EQ(object->__customRenderEvent, nullptr);
    EXPECT_TRUE(object->__customRenderClear);
}

TEST_F(DisplayEvents, MouseEventGetsStageCoordinatesAndThisTarget) {
    auto object = make<DisplayObject>();
    object->set_x(100);
    object->set_y(50);
    auto event = make<heron::events::MouseEvent>("click", true, false, 5, 7);
    auto other = make<DisplayObject>();
    event->target = other.get();
    object->dispatchEvent(*event);
    EXPECT_EQ(event->stageX, 105);
    EXPECT_EQ(event->stageY, 57);
    EXPECT_EQ(event->target, object.get());
}

struct Tree {
    Ref<Stage> stage = make<Stage>();
    Ref<Sprite> parent = make<Sprite>();
    Ref<Sprite> child = make<Sprite>();
    Tree() {
        stage->addChild(parent.get());
        parent->addChild(child.get());
    }
};

TEST_F(DisplayEvents, CaptureTargetBubbleAndBothStopCalls) {
    enum class Stop { None, Propagation, Immediate };
    struct Case {
        const char* name;
        bool bubbles;
        Stop stopAtTarget;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"bubbling",
         true,
         Stop::None,
         {"stage:e:1", "parent:e:1", "child:e:2", "child2:e:2", "parent:e:3", "stage:e:3"}},
        {"not bubbling", false, Stop::None, {"stage:e:1", "parent:e:1", "child:e:2", "child2:e:2"}},
        {"stopPropagation at target", true, Stop::Propagation, {"stage:e:1", "parent:e:1", "child:e:2", "child2:e:2"}},
        {"stopImmediatePropagation at target", true, Stop::Immediate, {"stage:e:1", "parent:e:1", "child:e:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        log.clear();
        tree.stage->addEventListener("e", record("stage"), true);
        tree.stage->addEventListener("e", record("stage"));
        tree.parent->addEventListener("e", record("parent"), true);
        tree.parent->addEventListener("e", record("parent"));
        const Stop stop = c.stopAtTarget;
        tree.child->addEventListener("e", [this, stop](Event& e) {
            log.push_back("child:" + e.type + ":" + std::to_string(e.eventPhase));
            if (stop == Stop::Propagation) e.stopPropagation();
            if (stop == Stop::Immediate) e.stopImmediatePropagation();
        });
        tree.child->addEventListener("e", record("child2"));
        auto event = make<Event>("e", c.bubbles);
        EXPECT_TRUE(tree.child->dispatchEvent(*event));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DisplayEvents, StopInCaptureKeepsTheCapturePhaseGoingButNotTheTarget) {
    Tree tree;
    tree.stage->addEventListener("e", [](Event& e) { e.stopPropagation(); }, true);
    tree.parent->addEventListener("e", record("parent"), true);
    tree.child->addEventListener("e", record("child"));
    auto event = make<Event>("e", true);
    EXPECT_TRUE(tree.child->dispatchEvent(*event));
    // Every ancestor's capture listeners run; the target is asked but stops at once.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:e:1", "child:e:2"}));
}

TEST_F(DisplayEvents, OrphanDispatchesOnlyToItselfAtTarget) {
    auto object = make<Sprite>();
    object->addEventListener("e", record("self"));
    object->addEventListener("e", record("capture"), true);
    auto event = make<Event>("e", true, true);
    object->addEventListener("e", [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(object->dispatchEvent(*event));
    EXPECT_EQ(log, std::vector<std::string>{"self:e:2"});
}

// A capture walk keeps the ancestors it visits where a walk that one of its listeners starts cannot
// move them: the outer walk still reaches every ancestor once, and the inner one, from halfway
// down, the ancestors of its own target once.
TEST_F(DisplayEvents, ACaptureWalkGoesOnAroundOneItsListenerStarts) {
    auto stage = make<Stage>();
    std::vector<Ref<Sprite>> chain{make<Sprite>()};
    stage->addChild(chain.back().get());
    for (int i = 1; i < 64; ++i) {
        chain.push_back(make<Sprite>());
        chain[chain.size() - 2]->addChild(chain.back().get());
    }
    std::vector<int> outer(chain.size()), inner(chain.size());
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->addEventListener("outer", [&outer, i](Event&) { ++outer[i]; }, true);
        chain[i]->addEventListener("inner", [&inner, i](Event&) { ++inner[i]; }, true);
    }
    constexpr size_t kInnerTarget = 40;
    chain[20]->addEventListener("outer", [&chain](Event&) {
        auto again = make<Event>("inner", true);
        chain[kInnerTarget]->dispatchEvent(*again);
    }, true);
    auto event = make<Event>("outer", true);
    chain.back()->dispatchEvent(*event);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outer[i], 1);
        EXPECT_EQ(inner[i], i < kInnerTarget ? 1 : 0);
    }
}

// Ancestors without listeners are stepped over, on the way down and back up, but never a listener
// that one run earlier in the same dispatch added on the way still ahead, and a dispatch that no
// listener hears still ends in the phase it would have reached.
TEST_F(DisplayEvents, ADispatchReachesEveryListenerOnItsWayWhateverListensWhere) {
    struct Chain {
        std::vector<Ref<Sprite>> sprites;  // the top first; the last is the target
        Ref<Sprite> elsewhere = make<Sprite>();
        Chain() {
            for (int i = 0; i < 5; ++i) {
                sprites.push_back(make<Sprite>());
                if (i > 0) sprites[static_cast<size_t>(i) - 1]->addChild(sprites.back().get());
            }
        }
        Sprite& top() { return *sprites.front(); }
        Sprite& middle() { return *sprites[2]; }
        Sprite& parent() { return *sprites[3]; }
        Sprite& target() { return *sprites.back(); }
    };
    struct Case {
        const char* name;
        bool bubbles;
        void (*listen)(Chain&, DisplayEvents&);
        std::vector<std::string> expected;
        int finalPhase;
    };
    const Case cases[] = {
        {"no listener, bubbling", true, [](Chain&, DisplayEvents&) {}, {}, 3},
        {"no listener, not bubbling", false, [](Chain&, DisplayEvents&) {}, {}, 2},
        {"the top alone, both phases", true,
         [](Chain& c, DisplayEvents& t) {
             c.top().addEventListener("e", t.record("top"), true);
             c.top().addEventListener("e", t.record("top"));
         },
         {"top:e:1", "top:e:3"}, 3},
        {"the target's parent alone, capturing", true,
         [](Chain& c, DisplayEvents& t) { c.parent().addEventListener("e", t.record("parent"), true); },
         {"parent:e:1"}, 3},
        {"the target adds a listener to the top for the way back", true,
         [](Chain& c, DisplayEvents& t) {
             c.target().addEventListener("e", [&c, &t](Event& e) {
                 t.log.push_back("target:e:" + std::to_string(e.eventPhase));
                 c.top().addEventListener("e", t.record("top"));
             });
         },
         {"target:e:2", "top:e:3"}, 3},
        {"the top's capture adds one lower down, still ahead", true,
         [](Chain& c, DisplayEvents& t) {
             c.top().addEventListener("e", [&c, &t](Event&) {
                 c.middle().addEventListener("e", t.record("middle"), true);
             }, true);
         },
         {"middle:e:1"}, 3},
        {"the target moves away: the way back is the one it had", true,
         [](Chain& c, DisplayEvents& t) {
             c.top().addEventListener("e", t.record("top"));
             c.elsewhere->addEventListener("e", t.record("elsewhere"));
             c.target().addEventListener("e", [&c](Event&) { c.elsewhere->addChild(&c.target()); });
         },
         {"top:e:3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        log.clear();
        c.listen(chain, *this);
        auto event = make<Event>("e", c.bubbles);
        EXPECT_TRUE(chain.target().dispatchEvent(*event));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(event->eventPhase, c.finalPhase);
        EXPECT_EQ(event->target, &chain.target());
    }
}

// The capture walk from the bottom of a deep chain, to a listener at its top, asks for no memory
// once it has run: no list of its own, and no allocation for an ancestor.
TEST_F(DisplayEvents, ACaptureWalkAsksForNoMemoryOnceWarm) {
    ASSERT_TRUE(testsupport::allocationCountWorks());
    auto top = make<Sprite>();
    int heard = 0;
    top->addEventListener("deep", [&heard](Event&) { ++heard; }, true);
    Sprite* holder = top.get();
    std::vector<Ref<Sprite>> chain{top};
    for (int i = 0; i < 256; ++i) {
        chain.push_back(make<Sprite>());
        holder->addChild(chain.back().get());
        holder = chain.back().get();
    }
    auto event = make<Event>("deep", true);
    holder->dispatchEvent(*event);
    testsupport::AllocationCount count;
    for (int i = 0; i < 10; ++i) holder->dispatchEvent(*event);
    EXPECT_EQ(count.stop(), 0);
    EXPECT_EQ(heard, 11);
}

// A dispatch from a handler run at exit, after the thread's own storage is gone, still captures
// over every ancestor.
TEST(DisplayEventsDeathTest, ADispatchAtExitCapturesOverEveryAncestor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        // Made before the handler is registered, so gone only after it has run.
        static std::vector<Ref<Sprite>> chain = [] {
            std::vector<Ref<Sprite>> made{make<Sprite>()};
            for (int i = 0; i < 8; ++i) {
                made.push_back(make<Sprite>());
                made[made.size() - 2]->addChild(made.back().get());
            }
            return made;
        }();
        static int captured = 0;
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            chain[i]->addEventListener("exit", [](Event&) { ++captured; }, true);
        }
        std::atexit([] {
            auto event = make<Event>("exit", true);
            chain.back()->dispatchEvent(*event);
            std::_Exit(captured == static_cast<int>(chain.size()) - 1 ? 0 : 3);
        });
        std::exit(4);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
