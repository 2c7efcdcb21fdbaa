#include <gtest/gtest.h>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/tile/FinBaseTilemap.h"
#include "finch/tile/FinTileblock.h"
#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::math::FinPoint;
using finch::tile::FinBaseTilemap;

namespace {

TEST(FinBaseTilemap, EmptyBaseThrowsForTheConcreteQueries) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tile.FinBaseTilemap");
    ASSERT_NE(info, nullptr);
    runtime::Ref<runtime::Object> made = info->create();
    auto& map = static_cast<FinBaseTilemap&>(*made);
    EXPECT_EQ(info->getField(map, "widthInTiles").toInt32(), 0);
    EXPECT_EQ(info->getField(map, "heightInTiles").toInt32(), 0);
    EXPECT_TRUE(info->getField(map, "_tileObjects").asArray()->items.empty());
    EXPECT_TRUE(info->getField(map, "_data").isNull());
    EXPECT_EQ(map.finchType, 3);
    EXPECT_TRUE(map.immovable);
    EXPECT_FALSE(map.moves);

    FinPoint p(1, 1);
    struct Case {
        const char* method;
        runtime::Value arg;
        const char* text;
    };
    const Case cases[] = {
        {"getColumnAt", runtime::Value(1.0), "getColumnAt must be implemented"},
        {"getRowAt", runtime::Value(1.0), "getRowAt must be implemented"},
        {"overlapsPoint", runtime::Value(runtime::Ref<FinPoint>(&p)), "tileAtPointAllowsCollisions must be implemented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            info->method(map, c.method).asFunction()->operator()(std::span<const runtime::Value>(&c.arg, 1));
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // In screen space too, through the camera given; the weak point goes back to its pool.
    auto camera = runtime::make<finch::FinCamera>(0, 0, 100, 100, 1);
    camera->scroll->set(5, 5);
    runtime::Ref<FinPoint> weak = FinPoint::weakFromPool(10, 10);
    EXPECT_THROW(map.overlapsPoint(*weak, true, camera.get()), runtime::Exception);
    EXPECT_EQ(weak->x, 5);
    EXPECT_TRUE(weak->_inPool);
    camera->destroy();

    map._data = std::vector<int32_t>{1, 2};
    map.destroy();
    EXPECT_FALSE(map._data.has_value());
}

TEST(FinTileblock, ATransparentStillBlockWithABitmapOfItsOwn) {
    finch::FinG::bitmap->reset();
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.tile.FinTileblock");
    ASSERT_NE(info, nullptr);
    const runtime::Value args[] = {runtime::Value(16), runtime::Value(32), runtime::Value(64), runtime::Value(8)};
    runtime::Ref<runtime::Object> made = info->create(args);
    runtime::Ref<finch::tile::FinTileblock> block(dynamic_cast<finch::tile::FinTileblock*>(made.get()));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->x, 16);
    EXPECT_EQ(block->y, 32);
    EXPECT_EQ(block->width, 64);
    EXPECT_EQ(block->height, 8);
    EXPECT_FALSE(block->active);
    EXPECT_TRUE(block->immovable);
    EXPECT_FALSE(block->moves);
    ASSERT_TRUE(block->graphic);
    EXPECT_EQ(block->graphic->bitmap->getPixel32(3, 3), 0u);
    auto twin = runtime::make<finch::tile::FinTileblock>(0, 0, 64, 8);
    EXPECT_NE(twin->graphic->bitmap.get(), block->graphic->bitmap.get());

    // The block owns its tile sprite.
    auto owned = runtime::make<finch::FinSprite>();
    info->setField(*block, "tileSprite", runtime::Value(owned));
    info->method(*block, "destroy").asFunction()->operator()(std::span<const runtime::Value>());
    EXPECT_FALSE(block->tileSprite);
    EXPECT_FALSE(owned->exists);
    twin->destroy();
    finch::FinG::bitmap->reset();
}

}  // namespace
