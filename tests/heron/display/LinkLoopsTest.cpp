// Every link the display list's walks follow (children, masks, cache bitmaps, hit areas, a
// button's states, tiles, parents and render parents) is refused where it is set, by a call or by
// name, when it would bring a walk back to where it began; nothing changes, and frames still run
// through both renderers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "EndsWithin.h"
#include "TwoRenderersFixture.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

using heron::display::Bitmap;
using heron::display::BitmapData;
using heron::display::DisplayObject;
using heron::display::Shape;
using heron::display::SimpleButton;
using heron::display::Sprite;
using heron::display::Stage;
using heron::display::Tile;
using heron::display::TileContainer;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace link_loops_test {

Ref<Shape> square(double x, double size) {
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(0x00FF00);
    shape->get_graphics().drawRect(x, 0, size, size);
    return shape;
}

void byName(DisplayObject& object, const char* name, const Value& value) { Value(&object).setField(name, value); }

void property(DisplayObject& object, const char* name, const Value& value) { Value(&object).setProperty(name, value); }

// stage > outer > inner > (leaf, button); the button shows `up` and hit-tests `hit`; `loose`
// belongs to nothing.
struct Scene {
    Scene() {
        stage->addChild(outer.get());
        outer->addChild(inner.get());
        inner->addChild(leaf.get());
        inner->addChild(button.get());
    }

    // Every link of every object, so that a refusal can show it changed nothing.
    [[nodiscard]] std::vector<const void*> links() const {
        std::vector<const void*> out;
        for (const DisplayObject* d : std::vector<const DisplayObject*>{stage.get(), outer.get(), inner.get(), leaf.get(),
                                                                        button.get(), loose.get(), up.get(), hit.get(),
                                                                        bitmap.get()}) {
            out.insert(out.end(), {d->parent.get(), d->__renderParent.get(), d->__mask.get(), d->__cacheBitmap.get(),
                                   d->__maskTarget.get()});
            if (d->__children) {
                for (const auto& child : *d->__children) out.push_back(child.get());
            }
            out.push_back(nullptr);
        }
        for (const Sprite* s : {outer.get(), inner.get(), loose.get()}) out.push_back(s->hitArea.get());
        out.insert(out.end(), {button->__currentState.get(), button->__hitTestState.get(), button->__upState.get(),
                               button->__overState.get(), button->__downState.get()});
        return out;
    }

    Ref<Stage> stage = make<Stage>();
    Ref<Sprite> outer = make<Sprite>(), inner = make<Sprite>(), loose = make<Sprite>();
    Ref<Shape> leaf = square(0, 8);
    Ref<Sprite> up = make<Sprite>(), hit = make<Sprite>();
    Ref<Bitmap> bitmap = make<Bitmap>(make<BitmapData>(4, 4, true, 0xFF0000FFu));
    Ref<SimpleButton> button = make<SimpleButton>(up.get(), nullptr, nullptr, hit.get());
};

class LinkLoops : public testsupport::TwoRenderersFixture {
protected:
    // An update, a frame through each renderer, a hit test and the bounds: each walks every link.
    void frames(Stage& stage) {
        for (int n = 0; n < 2; ++n) {
            stage.__enterFrame(16);
            stage.__update(false, true);
            renderBoth(stage);
            std::vector<DisplayObject*> hits;
            stage.__hitTest(5, 5, false, &hits, true, &stage);
            (void)stage.getBounds(&stage);
            stage.__cleanup();
        }
    }
};

// The button whose hit-test state is the stage that holds it: each update walked from the stage
// into the button and back to the stage.
TEST_F(LinkLoops, AButtonCannotHitTestTheStageThatHoldsIt) {
    Scene s;
    frames(*s.stage);
    const std::vector<std::function<void()>> attempts = {
        [&] { s.button->set_hitTestState(s.stage.get()); },
        [&] { property(*s.button, "hitTestState", Value(s.stage)); },
        [&] { byName(*s.button, "__hitTestState", Value(s.stage)); },
        [&] { Value(s.button).field("set_hitTestState").call(std::vector<Value>{Value(s.stage)}); },
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<const void*> before = s.links();
        EXPECT_THROW(attempts[i](), runtime::Exception);
        EXPECT_EQ(s.links(), before);
        EXPECT_EQ(s.button->__hitTestState, s.hit);
        frames(*s.stage);
    }
}

// Each kind of link, set by each way in, closing a loop on itself, to what holds it, or through
// another kind of link that `prepare` sets first (closing none; the renderers drop a cache bitmap
// that nothing caches, so no frame runs between the two).
TEST_F(LinkLoops, NoLinkOfAnyKindLeadsAWalkBackToWhereItBegan) {
    using Step = std::function<void(Scene&)>;
    struct Case {
        const char* name;
        Step prepare;
        Step attempt;
    };
    const std::vector<Case> cases = {
        // children
        {"a container added under what it holds", nullptr, [](Scene& s) { s.inner->addChild(s.outer.get()); }},
        {"the stage added under its child", nullptr, [](Scene& s) { s.outer->addChild(s.stage.get()); }},
        {"children written by name holding what holds them", nullptr,
         [](Scene& s) { byName(*s.inner, "__children", Value::array({Value(s.outer)})); }},
        {"children written by name holding the stage", nullptr,
         [](Scene& s) { byName(*s.loose, "__children", Value::array({Value(s.stage)})); }},
        {"added under the mask of what it holds", [](Scene& s) { s.inner->set_mask(s.loose.get()); },
         [](Scene& s) { s.loose->addChild(s.outer.get()); }},
        {"added under the hit area of what it holds", [](Scene& s) { byName(*s.inner, "hitArea", Value(s.loose)); },
         [](Scene& s) { s.loose->addChild(s.outer.get()); }},
        {"added under the state a button shows", nullptr, [](Scene& s) { s.up->addChild(s.outer.get()); }},
        {"added under the state a button hit-tests", nullptr, [](Scene& s) { s.hit->addChild(s.outer.get()); }},
        {"added under one whose parent was written as what it holds", [](Scene& s) { byName(*s.loose, "parent", Value(s.inner)); },
         [](Scene& s) { s.loose->addChild(s.outer.get()); }},
        {"added under one whose render parent was written as what it holds",
         [](Scene& s) { byName(*s.loose, "__renderParent", Value(s.inner)); },
         [](Scene& s) { s.loose->addChild(s.outer.get()); }},
        // masks
        {"a mask of itself", nullptr, [](Scene& s) { s.outer->set_mask(s.outer.get()); }},
        {"masked by what holds it", nullptr, [](Scene& s) { s.inner->set_mask(s.outer.get()); }},
        {"masked by a mask that holds it", [](Scene& s) { s.loose->addChild(s.stage->removeChild(s.outer.get()).get()); },
         [](Scene& s) { s.inner->set_mask(s.loose.get()); }},
        {"masked by name by what holds it", nullptr, [](Scene& s) { byName(*s.inner, "__mask", Value(s.outer)); }},
        {"masked as a property by what holds it", nullptr, [](Scene& s) { property(*s.inner, "mask", Value(s.stage)); }},
        // cache bitmaps
        {"a cache bitmap written as one whose mask holds what it caches", [](Scene& s) { s.bitmap->set_mask(s.outer.get()); },
         [](Scene& s) { byName(*s.leaf, "__cacheBitmap", Value(s.bitmap)); }},
        {"the cache bitmap of what it holds masked by it", [](Scene& s) { byName(*s.leaf, "__cacheBitmap", Value(s.bitmap)); },
         [](Scene& s) { s.bitmap->set_mask(s.outer.get()); }},
        // hit areas
        {"a hit area written as itself", nullptr, [](Scene& s) { byName(*s.inner, "hitArea", Value(s.inner)); }},
        {"a hit area written as what holds it", nullptr, [](Scene& s) { byName(*s.inner, "hitArea", Value(s.outer)); }},
        // a button's states
        {"a button showing what holds it", nullptr, [](Scene& s) { s.button->set___currentState(s.inner.get()); }},
        {"a button showing itself", nullptr, [](Scene& s) { s.button->set___currentState(s.button.get()); }},
        {"a button hit-testing what holds it", nullptr, [](Scene& s) { s.button->set_hitTestState(s.outer.get()); }},
        {"a button hit-testing itself", nullptr, [](Scene& s) { s.button->set_hitTestState(s.button.get()); }},
        {"a current state written by name", nullptr, [](Scene& s) { byName(*s.button, "__currentState", Value(s.outer)); }},
        {"a current state set by name", nullptr, [](Scene& s) { property(*s.button, "__currentState", Value(s.stage)); }},
        {"an up state written by name", nullptr, [](Scene& s) { byName(*s.button, "__upState", Value(s.inner)); }},
        {"an over state written by name", nullptr, [](Scene& s) { byName(*s.button, "__overState", Value(s.outer)); }},
        {"a down state written by name", nullptr, [](Scene& s) { byName(*s.button, "__downState", Value(s.stage)); }},
        // parents
        {"a parent written as what it holds", nullptr, [](Scene& s) { byName(*s.outer, "parent", Value(s.inner)); }},
        {"a parent written as itself", nullptr, [](Scene& s) { byName(*s.inner, "parent", Value(s.inner)); }},
        {"a render parent written as what it holds", nullptr,
         [](Scene& s) { byName(*s.outer, "__renderParent", Value(s.leaf)); }},
        {"a render parent written as the state of a button it holds", nullptr,
         [](Scene& s) { byName(*s.inner, "__renderParent", Value(s.up)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        frames(*s.stage);
        if (c.prepare) c.prepare(s);
        const std::vector<const void*> before = s.links();
        EXPECT_THROW(c.attempt(s), runtime::Exception);
        EXPECT_EQ(s.links(), before);
        frames(*s.stage);
    }
}

// Tiles: a container never holds itself or what holds it, by a call or by name: each is the
// runtime's error.
TEST_F(LinkLoops, NoTileContainerHoldsWhatHoldsIt) {
    auto top = make<TileContainer>(), middle = make<TileContainer>();
    auto tile = make<Tile>();
    top->addTile_(middle);
    middle->addTile_(tile);
    const auto unchanged = [&] {
        EXPECT_EQ(top->parent.get(), nullptr);
        EXPECT_EQ(middle->parent.get(), top.get());
        ASSERT_EQ(top->__tiles.size(), 1u);
        ASSERT_EQ(middle->__tiles.size(), 1u);
        EXPECT_EQ(middle->__tiles[0], tile);
    };
    EXPECT_THROW(middle->addTile_(top), runtime::Exception);
    unchanged();
    EXPECT_THROW(middle->addTile_(middle), runtime::Exception);
    unchanged();
    EXPECT_THROW(Value(middle).setField("__tiles", Value::array({Value(top)})), runtime::Exception);
    unchanged();
    EXPECT_THROW(Value(top).setField("parent", Value(middle)), runtime::Exception);
    unchanged();
    EXPECT_THROW(Value(middle).setField("parent", Value(middle)), runtime::Exception);
    unchanged();
    (void)tile->getBounds(top.get());
    (void)top->get_width();
}

// A container taken under what it removed, by calls or by name: the frame's clean-up walks what
// each container removed, and came back through the one that holds it again.
TEST_F(LinkLoops, ACleanUpWalksWhatWasRemovedOnce) {
    {
        Scene s;
        s.outer->removeChild(s.inner.get());
        s.inner->addChild(s.outer.get());
        testsupport::endsWithin(std::chrono::seconds(10), "the frames", [&] { frames(*s.stage); });
        EXPECT_EQ(s.outer->parent, s.inner.get());
        EXPECT_EQ(s.outer->__removedChildren->get_length(), 0);
    }
    {
        Scene s;
        s.outer->removeChild(s.inner.get());
        byName(*s.inner, "__children", Value::array({Value(s.outer)}));
        testsupport::endsWithin(std::chrono::seconds(10), "the frames", [&] { frames(*s.stage); });
        EXPECT_EQ(s.outer->__removedChildren->get_length(), 0);
    }
}

}  // namespace link_loops_test
