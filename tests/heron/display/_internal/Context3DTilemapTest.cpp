// Tile maps on the GPU path: the packed vertex layout and the runs cut into draw calls, counted
// through the GL draw entries.
#include "heron/display/_internal/Context3DTilemap.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../../support/GLDrawFixture.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/display/_internal/Context3DBuffer.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Rectangle.h"

using heron::display::BitmapData;
using heron::display::Tile;
using heron::display::TileContainer;
using heron::display::Tilemap;
using heron::display::Tileset;
using heron::display::_internal::Context3DBuffer;
using heron::geom::ColorTransform;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;

namespace {

Ref<Tileset> tilesetOf(uint32_t argb) {
    auto set = make<Tileset>(make<BitmapData>(8, 8, true, argb));
    Rectangle whole(0, 0, 8, 8);
    set->addRect(&whole);
    return set;
}

Ref<Tile> tileAt(double x, double y, Tileset* set = nullptr) {
    auto tile = make<Tile>(0, x, y);
    if (set) tile->set_tileset(set);
    return tile;
}

}  // namespace

class Context3DTilemapTest : public testsupport::GLDrawFixture {
protected:
    void TearDown() override {
        context = nullptr;
        GLDrawFixture::TearDown();
    }
    Ref<Tileset> red = tilesetOf(0xFFFF0000);
    Ref<Tileset> blue = tilesetOf(0xFF0000FF);
    Ref<Tilemap> map = make<Tilemap>(64, 64, red);

    [[nodiscard]] const float* vertices() const {
        return static_cast<Context3DBuffer*>(map->__buffer.get())->floats();
    }
};

TEST_F(Context3DTilemapTest, OneTilesetIsOneDrawCallSplitOnlyAtTheQuadIndexLimit) {
    for (int32_t i = 0; i < 7; ++i) map->__group->addTile_(tileAt(8.0 * i, 0));
    draw(*map);
    EXPECT_EQ(drawCounts, std::vector<int32_t>{7 * 6});
    EXPECT_EQ(pixel(52, 4), (std::array<int32_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(60, 4)[0], 0);

    context->__quadIndexBufferElements = 3;
    draw(*map);
    EXPECT_EQ(drawCounts, (std::vector<int32_t>{18, 18, 6}));
    EXPECT_EQ(pixel(52, 4), (std::array<int32_t, 4>{255, 0, 0, 255})) << "the last tile drawn from its own offset";
    context->__quadIndexBufferElements = heron::display3D::Context3D::kQuadIndexBufferElements;
}

TEST_F(Context3DTilemapTest, RunsEndOnANewBitmapButNotOnSkippedTiles) {
    auto hidden = tileAt(8, 0);
    hidden->__visible = false;
    auto clear = tileAt(8, 0);
    clear->set_alpha(0);
    auto missing = tileAt(8, 0);
    missing->__id = 5;
    for (const auto& t : {tileAt(0, 0), hidden, clear, missing, tileAt(8, 0)}) map->__group->addTile_(t);
    draw(*map);
    EXPECT_EQ(drawCounts, std::vector<int32_t>{2 * 6}) << "the second drawn tile packs right after the first";
    EXPECT_EQ(pixel(12, 4), (std::array<int32_t, 4>{255, 0, 0, 255}));

    map->__group->__tiles.clear();
    for (int32_t i = 0; i < 4; ++i) map->__group->addTile_(tileAt(8.0 * i, 0, i % 2 ? blue.get() : red.get()));
    draw(*map);
    EXPECT_EQ(drawCounts.size(), 4u);
    EXPECT_EQ(pixel(12, 4), (std::array<int32_t, 4>{0, 0, 255, 255}));
}

TEST_F(Context3DTilemapTest, VerticesCarryAlphaAndColourOnlyWhenEnabled) {
    auto tile = tileAt(2, 3);
    tile->set_alpha(0.5);
    map->__group->addTile_(tile);
    const struct {
        bool alpha, color;
        int32_t floats;
    } layouts[] = {{false, false, 4}, {true, false, 5}, {false, true, 12}, {true, true, 13}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.floats);
        map->tileAlphaEnabled = l.alpha;
        map->tileColorTransformEnabled = l.color;
        draw(*map);
        EXPECT_EQ(static_cast<Context3DBuffer*>(map->__buffer.get())->dataPerVertex, l.floats);
        const float* v = vertices() + l.floats;  // the top-right vertex
        EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{10, 3, 1, 0}));
        if (l.alpha) {
            EXPECT_EQ(v[4], 0.5f);
        }
        if (l.color) {
            const float* c = v + 4 + (l.alpha ? 1 : 0);
            EXPECT_EQ((std::vector<float>(c, c + 8)), (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 0}));
        }
        const auto p = pixel(4, 4);
        EXPECT_NEAR(p[0], l.alpha ? 128 : 255, 1) << "per-tile alpha shows in pixels";
    }
}

// Each container level combines into its own transform: a nested container's combination must not
// become the default of the tiles that follow it.
TEST_F(Context3DTilemapTest, NestedColourTransformsCombinePerLevel) {
    auto outer = make<TileContainer>();
    outer->__colorTransform = make<ColorTransform>(0.5, 1, 1, 1);
    auto inner = make<TileContainer>();
    inner->__colorTransform = make<ColorTransform>(1, 0.25, 1, 1);
    inner->addTile_(tileAt(0, 0));
    outer->addTile_(inner);
    outer->addTile_(tileAt(8, 0));
    map->__group->addTile_(outer);
    map->tileAlphaEnabled = false;
    draw(*map);
    const float* first = vertices() + 4;
    const float* second = vertices() + 4 * 12 + 4;
    EXPECT_EQ((std::vector<float>(first, first + 4)), (std::vector<float>{0.5, 0.25, 1, 1}));
    EXPECT_EQ((std::vector<float>(second, second + 4)), (std::vector<float>{0.5, 1, 1, 1}));
    const auto p = pixel(12, 4);
    EXPECT_NEAR(p[0], 128, 1);
}

TEST_F(Context3DTilemapTest, TilesAreClippedToTheTileMapsRectangle) {
    auto small = make<Tilemap>(12, 12, red);
    small->__group->addTile_(tileAt(8, 8));
    draw(*small);
    EXPECT_EQ(pixel(10, 10)[0], 255);
    EXPECT_EQ(pixel(13, 13)[0], 0);
}
