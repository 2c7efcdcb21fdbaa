// Graphics that remember where their pixels came from take fresh ones on a reload; a sprite with
// nothing to show takes the framework's placeholder picture.
#include <gtest/gtest.h>

#include "../system/LogCapture.h"
#include "FrameworkImages.h"
#include "ScopedAssign.h"
#include "finch/FinBasic.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"

namespace {

using finch::FinG;
using finch::FinSprite;
using finch::graphics::FinGraphic;
using heron::display::BitmapData;
using runtime::make;
using runtime::Ref;

class GraphicReload : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    testsupport::FrameworkImages images{{{FinSprite::PLACEHOLDER, "__ASSET__:image___ASSET__finch_images_logo_default_png"}}};
};

TEST_F(GraphicReload, AnAssetGraphicTakesFreshPixelsAndOthersKeepTheirs) {
    Ref<FinGraphic> asset = FinGraphic::fromAssetKey(FinSprite::PLACEHOLDER);
    ASSERT_TRUE(asset);
    const int32_t width = asset->width, height = asset->height;
    ASSERT_GT(width, 2);
    const uint32_t centre = asset->bitmap->getPixel32(width / 2, height / 2);

    // Pixels written over since: a reload brings the picture back, at its own size.
    auto scribble = make<BitmapData>(2, 2, true, 0xFF00FF00u);
    asset->set_bitmap(scribble);
    EXPECT_EQ(asset->width, 2);
    asset->onAssetsReload();
    EXPECT_NE(asset->bitmap, scribble);
    EXPECT_EQ(asset->width, width);
    EXPECT_EQ(asset->height, height);
    EXPECT_EQ(asset->bitmap->getPixel32(width / 2, height / 2), centre);

    // A private copy reloads into a private copy.
    Ref<FinGraphic> copy = FinGraphic::fromGraphic(asset, true);
    copy->refresh();
    EXPECT_NE(copy->bitmap, asset->bitmap);
    EXPECT_EQ(copy->width, width);

    // A class that makes no bitmap gives nothing, and it is asked before the asset identifier.
    asset->set_bitmap(scribble);
    asset->assetsClass = &finch::FinBasic::classInfo();
    asset->onAssetsReload();
    EXPECT_EQ(asset->bitmap, scribble);
    asset->assetsClass = nullptr;

    // Made from bare pixels: nothing to reload from.
    auto pixels = make<BitmapData>(3, 3, true, 0xFF0000FFu);
    Ref<FinGraphic> bare = FinGraphic::fromBitmapData(pixels);
    bare->onAssetsReload();
    bare->refresh();
    EXPECT_EQ(bare->bitmap, pixels);
}

// A game that serves its images itself serves its graphics too; what it lacks is reported as the
// asset front end reports every missing asset.
TEST_F(GraphicReload, AssetGraphicsComeThroughTheAssetFrontEnd) {
    using AssetType = std::optional<std::string>;
    Ref<BitmapData> served = make<BitmapData>(3, 2, true, 0xFF102030u);
    std::vector<std::string> fetched;
    auto& assets = *FinG::assets;
    ScopedAssign<decltype(assets.exists)> exists_{assets.exists, [](std::string id, AssetType) { return id == "game/pic"; }};
    ScopedAssign<decltype(assets.isLocal)> local_{assets.isLocal, [](std::string, AssetType, bool) { return true; }};
    ScopedAssign<decltype(assets.getAssetUnsafe)> get_{assets.getAssetUnsafe, [&](std::string id, AssetType kind, bool cached) {
        fetched.push_back(id + " " + kind.value_or("null") + (cached ? " cached" : ""));
        return runtime::Value(served);
    }};

    Ref<FinGraphic> cached = FinGraphic::fromAssetKey("game/pic");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->bitmap, served);
    EXPECT_EQ(cached->assetsKey, std::optional<std::string>("game/pic"));
    Ref<FinGraphic> loose = FinGraphic::fromAssetKey("game/pic", false, std::nullopt, false);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->bitmap, served);
    cached->set_bitmap(make<BitmapData>(1, 1));
    cached->refresh();
    EXPECT_EQ(cached->bitmap, served);
    EXPECT_EQ(fetched, (std::vector<std::string>(3, "game/pic image")));

    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    EXPECT_FALSE(FinGraphic::fromAssetKey(FinSprite::PLACEHOLDER)) << "the game does not serve it";
    cached->assetsKey = "gone";
    cached->refresh();
    EXPECT_EQ(cached->bitmap, served);
    EXPECT_EQ(errors.texts, (std::vector<std::string>{"Could not find a image asset with ID '" + std::string(FinSprite::PLACEHOLDER) + "'.",
                                                      "Could not find a image asset with ID 'gone'."}));
}

TEST_F(GraphicReload, ASpriteWithoutAFrameShowsThePlaceholder) {
    auto s = make<FinSprite>();
    s->checkEmptyFrame();
    ASSERT_TRUE(s->graphic);
    EXPECT_EQ(s->graphic->assetsKey, std::optional<std::string>(FinSprite::PLACEHOLDER));
    EXPECT_GT(s->frameWidth, 0);
    EXPECT_EQ(s->frameWidth, s->graphic->width);
    EXPECT_EQ(s->graphic->useCount, 1) << "the sprite holds one use";
    s->destroy();
}

}  // namespace
