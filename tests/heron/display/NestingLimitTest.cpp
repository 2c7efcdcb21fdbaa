// Display structures as deep as the nesting limit, of each kind of link the walks follow (children,
// masks, a button's states, hit areas, tiles), run through every walk: the frame's update, a frame
// through each renderer, a draw into bitmap data, hit tests, bounds, a dispatch that captures and
// bubbles over every ancestor, the stage's arrival and departure, and their release. One link
// more is refused where it would be made, changing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TwoRenderersFixture.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/events/Event.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/Links.h"
#include "runtime/Value.h"

using heron::display::BitmapData;
using heron::display::DisplayObject;
using heron::display::SimpleButton;
using heron::display::Sprite;
using heron::display::Stage;
using heron::display::Tile;
using heron::display::TileContainer;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace nesting_limit_test {

constexpr int32_t kLimit = runtime::limits::MaxLinkDepth;

Ref<Sprite> square() {
    auto sprite = make<Sprite>();
    sprite->get_graphics().beginFill(0x00FF00);
    sprite->get_graphics().drawRect(0, 0, 8, 8);
    return sprite;
}

// A structure whose deepest walk from the stage follows exactly the limit's links. `top` is the
// stage's child, the only hold on it from outside once the stage lets go; `deepest` is where one
// more link would go.
struct Nest {
    Ref<DisplayObject> top;
    DisplayObject* deepest = nullptr;
    // One more link below the deepest, of the structure's own kind.
    std::function<void(DisplayObject& deepest)> deeper;
};

// Each builder makes `links` links of its kind below a new top, from the bottom up.
Nest children(int32_t links) {
    Ref<Sprite> below = square();
    DisplayObject* deepest = below.get();
    for (int32_t i = 0; i < links; ++i) {
        Ref<Sprite> above = square();
        above->addChild(below.get());
        below = above;
    }
    return {below, deepest, [](DisplayObject& d) { dynamic_cast<Sprite&>(d).addChild(square().get()); }};
}

Nest masks(int32_t links) {
    Ref<Sprite> below = square();
    DisplayObject* deepest = below.get();
    for (int32_t i = 0; i < links; ++i) {
        Ref<Sprite> above = square();
        above->set_mask(below.get());
        below = above;
    }
    return {below, deepest, [](DisplayObject& d) { d.set_mask(square().get()); }};
}

// Each button shows the next as its up state; the last shows a sprite.
Nest states(int32_t links) {
    Ref<DisplayObject> below = square();
    DisplayObject* deepest = below.get();
    for (int32_t i = 0; i < links; ++i) below = make<SimpleButton>(below.get(), nullptr, nullptr, below.get());
    return {below, deepest, [](DisplayObject& d) { dynamic_cast<Sprite&>(d).addChild(square().get()); }};
}

Nest hitAreas(int32_t links) {
    Ref<Sprite> below = square();
    DisplayObject* deepest = below.get();
    for (int32_t i = 0; i < links; ++i) {
        Ref<Sprite> above = square();
        Value(above).setField("hitArea", Value(below));
        below = above;
    }
    return {below, deepest, [](DisplayObject& d) { Value(&d).setField("hitArea", Value(square())); }};
}

// The tile map holds its root container, which holds the next container, and so on; the last holds
// a tile.
Nest tiles(int32_t links) {
    auto tileset = make<heron::display::Tileset>(make<BitmapData>(8, 8, true, 0xFFFFFFFF));
    auto whole = make<heron::geom::Rectangle>(0, 0, 8, 8);
    tileset->addRect(whole.get());
    auto map = make<heron::display::Tilemap>(16, 16, tileset, false);
    Ref<Tile> below = make<Tile>(0, 2, 2);
    for (int32_t i = 0; i < links - 2; ++i) {
        auto above = make<TileContainer>();
        above->addTile_(below);
        below = above;
    }
    map->__group->addTile_(below);
    Tile* deepest = map->__group.get();
    while (auto* container = dynamic_cast<TileContainer*>(deepest)) deepest = container->__tiles.front().get();
    // The deepest tile is no display object: its container takes one more.
    TileContainer* lastContainer = deepest->parent;
    return {map, map.get(), [lastContainer](DisplayObject&) {
                auto more = make<TileContainer>();
                more->addTile_(make<Tile>(0, 0, 0));
                lastContainer->addTile_(more);
            }};
}

class NestingLimit : public testsupport::TwoRenderersFixture {
protected:
    // Every walk the stage and the renderers run over what it holds.
    void walks(Stage& stage) {
        stage.__enterFrame(16);
        stage.__update(false, true);
        renderBoth(stage);
        auto drawn = make<BitmapData>(16, 16, true, 0u);
        drawn->draw(&stage);
        for (const bool interactive : {true, false}) {
            std::vector<DisplayObject*> hits;
            stage.__hitTest(4, 4, false, &hits, interactive, &stage);
            (void)stage.__hitTest(4, 4, true, nullptr, interactive, &stage);
        }
        (void)stage.getBounds(&stage);
        (void)stage.__hitTestMask(4, 4);
        stage.__cleanup();
    }
};

TEST_F(NestingLimit, EveryWalkRunsAsDeepAsTheLimitAndNoLinkGoesDeeper) {
    const std::vector<std::pair<const char*, Nest (*)(int32_t)>> kinds = {
        {"children", children}, {"masks", masks}, {"button states", states}, {"hit areas", hitAreas}, {"tiles", tiles},
    };
    for (const auto& [name, build] : kinds) {
        SCOPED_TRACE(name);
        auto stage = make<Stage>();
        // The stage holds the top: one link of the limit.
        Nest nest = build(kLimit - 1);
        stage->addChild(nest.top.get());
        EXPECT_EQ(runtime::linkHeight(stage.get()), kLimit);
        walks(*stage);

        // A bubbling event from the deepest object of the display list visits every ancestor
        // twice, capturing and bubbling.
        int32_t captured = 0;
        int32_t bubbled = 0;
        nest.top->addEventListener("deep", [&](heron::events::Event& e) { ++(e.eventPhase == 1 ? captured : bubbled); }, true);
        nest.top->addEventListener("deep", [&](heron::events::Event& e) { ++(e.eventPhase == 3 ? bubbled : captured); });
        heron::events::Event deep("deep", true);
        nest.deepest->dispatchEvent(deep);
        if (nest.deepest != nest.top.get() && nest.deepest->parent) {
            EXPECT_EQ(captured, 1);
            EXPECT_EQ(bubbled, 1);
        }

        // One link more, at the bottom or by a holder put between the stage and the top, is
        // refused; off the stage, the same holder may take the top.
        EXPECT_THROW(nest.deeper(*nest.deepest), runtime::Exception);
        auto between = make<Sprite>();
        stage->addChild(between.get());
        EXPECT_THROW(between->addChild(nest.top.get()), runtime::Exception);
        EXPECT_EQ(nest.top->parent, stage.get());
        stage->removeChild(between.get());
        between->addChild(nest.top.get());
        EXPECT_EQ(runtime::linkHeight(between.get()), kLimit);
        stage->addChild(nest.top.get());
        walks(*stage);

        // Leaving the stage reaches every object; the release goes down the whole structure.
        stage->removeChild(nest.top.get());
        stage->__cleanup();
        nest = Nest{};
        walks(*stage);
    }
}

}  // namespace nesting_limit_test
