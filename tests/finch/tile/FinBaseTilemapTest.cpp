#include <gtest/gtest.h>

#include "finch/tile/FinBaseTilemap.h"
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
    map._data = std::vector<int32_t>{1, 2};
    map.destroy();
    EXPECT_FALSE(map._data.has_value());
}

}  // namespace
