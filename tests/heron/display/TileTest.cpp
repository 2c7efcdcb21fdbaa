#include <gtest/gtest.h>

#include <cmath>

#include "heron/display/BitmapData.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "DisplayListFixture.h"

using heron::display::BitmapData;
using heron::display::Tile;
using heron::display::TileContainer;
using heron::display::Tilemap;
using heron::display::Tileset;
using heron::geom::Rectangle;

namespace {

using TileTest = testsupport::DisplayListFixture;

runtime::Ref<Rectangle> rect(double x, double y, double w, double h) { return runtime::make<Rectangle>(x, y, w, h); }

}  // namespace

TEST_F(TileTest, TilesetsNumberRegionsAndDeriveTextureCoordinates) {
    auto bitmap = runtime::make<BitmapData>(64, 32);
    std::vector<runtime::Ref<Rectangle>> rects{rect(16, 8, 16, 8), nullptr, rect(10.7, 3.2, 16.9, 16), rect(-1.5, 0, 1, 1)};
    Tileset set(bitmap, &rects);
    ASSERT_EQ(set.__data.size(), 3u);
    EXPECT_EQ(set.rectData->get_length(), 12);
    EXPECT_EQ(set.rectData->get(4), 10.7);
    const auto& first = *set.__data[0];
    EXPECT_EQ(first.__uvX, 0.25);
    EXPECT_EQ(first.__uvY, 0.25);
    EXPECT_EQ(first.__uvWidth, 0.5);
    EXPECT_EQ(first.__uvHeight, 0.5);
    auto r = set.getRect(1);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->equals(rect(10, 3, 16, 16).get()));
    EXPECT_NE(set.getRect(1).get(), r.get());
    EXPECT_EQ(set.__data[2]->x, -1);
    EXPECT_FALSE(set.getRect(-1));
    EXPECT_FALSE(set.getRect(3));
    EXPECT_EQ(set.addRect(nullptr), -1);

    Tileset bare;
    EXPECT_FALSE(bare.getRect(0));
    EXPECT_EQ(bare.addRect(rect(1, 2, 3, 4).get()), 0);
    EXPECT_EQ(bare.__data[0]->__uvWidth, 0);
}

TEST_F(TileTest, RotationAndScaleAreDerivedFromTheMatrixAndCached) {
    Tile placed(0, 10, 20, 2, 3);
    EXPECT_EQ(placed.get_matrix()->a, 2);
    EXPECT_EQ(placed.get_matrix()->d, 3);
    EXPECT_EQ(placed.get_matrix()->tx, 10);
    EXPECT_EQ(placed.get_rotation(), 0);
    EXPECT_EQ(placed.__rotationCosine, 1);

    placed.set_rotation(90);
    EXPECT_NEAR(placed.get_matrix()->a, 1.2246e-16, 1e-19);
    EXPECT_EQ(placed.get_matrix()->b, 2);
    EXPECT_EQ(placed.get_matrix()->c, -3);
    EXPECT_EQ(placed.get_rotation(), 90);

    struct Case {
        double a, b, c, d, rotation, scaleX, scaleY;
    };
    for (const Case& k : {Case{0, 1, -1, 0, 90, 1, 1}, Case{-1, 0, 0, -1, 0, -1, -1}}) {
        Tile fresh;
        fresh.get_matrix()->setTo(k.a, k.b, k.c, k.d, 0, 0);
        EXPECT_NEAR(fresh.get_rotation(), k.rotation, 1e-12);
        EXPECT_NEAR(fresh.get_scaleX(), k.scaleX, 1e-12);
        EXPECT_NEAR(fresh.get_scaleY(), k.scaleY, 1e-12);
    }

    Tile turned;
    turned.set_rotation(180);
    EXPECT_EQ(turned.get_rotation(), 180);
    Tile reread;
    reread.get_matrix()->copyFrom(*turned.get_matrix());
    EXPECT_NEAR(reread.get_rotation(), -180, 1e-12);
}

TEST_F(TileTest, ChangesMarkTheTileAndItsContainersUntilOneIsDirty) {
    auto a = runtime::make<TileContainer>();
    auto b = runtime::make<TileContainer>();
    auto c = runtime::make<Tile>();
    a->addTile_(b);
    b->addTile_(c);
    EXPECT_EQ(a->__length, 1);
    EXPECT_EQ(c->parent, b.get());
    a->__dirty = b->__dirty = c->__dirty = false;

    c->set_alpha(0.5);
    EXPECT_TRUE(a->__dirty && b->__dirty && c->__dirty);
    a->__dirty = b->__dirty = false;
    c->set_x(5);
    EXPECT_FALSE(b->__dirty);
    c->__dirty = false;
    c->set_x(5);
    EXPECT_FALSE(c->__dirty);
}

TEST_F(TileTest, SizesAndBoundsComeFromTheRegionUnderTheMatrix) {
    auto set = runtime::make<Tileset>(nullptr);
    set->addRect(rect(0, 0, 16, 8).get());
    set->addRect(rect(0, 0, 16, 16).get());
    set->addRect(rect(0, 0, 32, 8).get());

    Tile rotated(0, 0, 0, 1, 1, 90);
    rotated.set_tileset(set.get());
    EXPECT_NEAR(rotated.get_width(), 8, 1e-12);
    EXPECT_NEAR(rotated.get_height(), 16, 1e-12);
    rotated.set_width(16);
    EXPECT_EQ(rotated.get_scaleX(), 1);

    Tile missing(7);
    missing.set_tileset(set.get());
    missing.set_width(20);
    EXPECT_EQ(missing.get_width(), 0);
    EXPECT_EQ(missing.get_matrix()->a, 1);

    auto container = runtime::make<TileContainer>();
    container->set_tileset(set.get());
    container->addTile_(runtime::make<Tile>(1));
    container->addTile_(runtime::make<Tile>(2, 40));
    EXPECT_EQ(container->get_width(), 72);
    EXPECT_EQ(container->get_height(), 16);
    auto bounds = container->getBounds(nullptr);
    EXPECT_TRUE(bounds->equals(rect(0, 0, 32, 16).get()));
    container->set_width(36);
    EXPECT_EQ(container->get_scaleX(), 0.5);
    container->set_scaleX(2);
    EXPECT_EQ(container->get_width(), 144);
}

TEST_F(TileTest, TilemapsMeasureAndHitTheirWholeRectangle) {
    auto map = runtime::make<Tilemap>(200, 100);
    EXPECT_EQ(map->__drawableType, heron::display::DrawableType::TILEMAP);
    EXPECT_EQ(map->get_width(), 200);
    map->set_scaleX(-2);
    EXPECT_EQ(map->get_width(), 400);
    map->set_scaleX(1);
    map->set_width(150.9);
    EXPECT_EQ(map->__width, 150);

    auto small = runtime::make<Tilemap>(100, 50);
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{0, 10, false}, Case{100, 50, true}, Case{0.0001, 0.0001, true}, Case{100.0001, 10, false}}) {
        SCOPED_TRACE(std::to_string(c.x));
        EXPECT_EQ(small->__hitTest(c.x, c.y, false, nullptr, false, small.get()), c.hit);
    }
    std::vector<heron::display::DisplayObject*> stack;
    EXPECT_TRUE(small->__hitTest(5, 5, false, &stack, true, small.get()));
    EXPECT_TRUE(stack.empty());

    Rectangle bounds;
    small->__getBounds(bounds, heron::geom::Matrix(2, 0, 0, 1, 5, 0));
    EXPECT_TRUE(bounds.equals(rect(5, 0, 200, 50).get()));

    small->__renderDirty = false;
    small->__enterFrame(16);
    EXPECT_TRUE(small->__renderDirty);
    small->__renderDirty = false;
    small->__group->__dirty = false;
    small->__enterFrame(16);
    EXPECT_FALSE(small->__renderDirty);
    auto tile = runtime::make<Tile>();
    small->__group->addTile_(tile);
    tile->__dirty = false;
    small->__group->__dirty = false;
    tile->set_y(3);
    small->__enterFrame(16);
    EXPECT_TRUE(small->__renderDirty);
}
