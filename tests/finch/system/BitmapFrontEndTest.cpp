// The graphic cache: keys, unique keys on one shared counter, what clearing and resetting drop,
// and releasing a graphic that was replaced under its own key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/GraphicLogo.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/events/Event.h"
#include "heron/utils/Assets.h"

namespace {

using finch::FinG;
using finch::graphics::FinGraphic;
using finch::system::frontEnds::BitmapFrontEnd;
using heron::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using Key = BitmapFrontEnd::Key;

struct BitmapCache : testing::Test {
    void SetUp() override {
        FinG::bitmap->reset();
        saved = FinG::bitmap->_lastUniqueKeyIndex;
        FinG::bitmap->_lastUniqueKeyIndex = 0;
    }
    void TearDown() override {
        FinG::bitmap->reset();
        FinG::bitmap->_lastUniqueKeyIndex = saved;
    }
    // A cached 2 x 2 graphic under that key.
    static Ref<FinGraphic> cached(const std::string& key) {
        return FinG::bitmap->add(Value(make<BitmapData>(2, 2, true, 0xFF00FF00u)), false, key);
    }
    int32_t saved = 0;
};

TEST_F(BitmapCache, UniqueKeysShareOneCounterThatOnlyGrows) {
    auto& cache = *FinG::bitmap;
    EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text");
    EXPECT_EQ(cache.getUniqueKey(std::nullopt), "pixels");
    EXPECT_EQ(cache._lastUniqueKeyIndex, 0) << "a free base key leaves the counter alone";
    cached("text");
    EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text1");
    EXPECT_EQ(cache._lastUniqueKeyIndex, 1);
    cached("bg_graphic_");
    EXPECT_EQ(cache.getUniqueKey(std::string("bg_graphic_")), "bg_graphic_2") << "the counter is shared";
    EXPECT_EQ(cache._lastUniqueKeyIndex, 2);
    cached("text3");
    EXPECT_EQ(cache.getUniqueKey(std::string("text")), "text4") << "text3 is tried and taken";
    EXPECT_EQ(cache._lastUniqueKeyIndex, 4);
    cache.clearCache();
    cache.reset();
    EXPECT_EQ(cache._lastUniqueKeyIndex, 4) << "neither clearing nor resetting sets it back";
}

TEST_F(BitmapCache, GenerateKeyPrefersTheUserKey) {
    cached("taken");
    struct Case {
        Key system, user;
        bool unique;
        Key expected;
    };
    const Case cases[] = {
        {std::string("sys"), std::string("user"), false, std::string("user")},
        {std::string("sys"), std::nullopt, false, std::string("sys")},
        {std::string("sys"), std::string("user"), true, std::string("user")},  // free: the key itself
        {std::string("sys"), std::string("taken"), true, std::string("taken1")},
        {std::string("taken"), std::nullopt, false, std::string("taken")},  // not unique: a clash is fine
        {std::nullopt, std::nullopt, false, std::string("pixels")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system.value_or("null") + " " + c.user.value_or("null") + (c.unique ? " unique" : ""));
        EXPECT_EQ(FinG::bitmap->generateKey(c.system, c.user, c.unique), c.expected);
    }
}

TEST_F(BitmapCache, ClearingKeepsPersistentAndUsedGraphicsResettingDropsAll) {
    auto& cache = *FinG::bitmap;
    struct Case {
        const char* key;
        bool persist;
        int32_t useCount;
        bool survivesClear;
    };
    const Case cases[] = {
        {"persistent", true, 0, true},
        {"used", false, 1, true},
        {"unused", false, 0, false},
        {"overReleased", false, -1, false},
    };
    std::vector<Ref<FinGraphic>> graphics;
    for (const Case& c : cases) {
        graphics.push_back(cached(c.key));
        graphics.back()->persist = c.persist;
        graphics.back()->useCount = c.useCount;
    }
    cache.clearCache();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(cache.get(cases[i].key) != nullptr, cases[i].survivesClear);
        EXPECT_EQ(graphics[i]->isDestroyed(), !cases[i].survivesClear);
    }
    cache.reset();
    EXPECT_TRUE(cache._cache.empty());
    for (const auto& graphic : graphics) EXPECT_TRUE(graphic->isDestroyed());
}

TEST_F(BitmapCache, RemovingAndFinding) {
    auto& cache = *FinG::bitmap;
    Ref<FinGraphic> kept = cached("kept");
    kept->persist = true;
    cache.removeIfNoUse(kept);
    EXPECT_EQ(cache.get("kept"), kept.get()) << "persistent graphics stay though nobody uses them";
    cache.removeIfNoUse(nullptr);
    cache.remove(nullptr);

    Ref<FinGraphic> gone = cached("gone");
    EXPECT_EQ(cache.findKeyForBitmap(gone->bitmap.get()), std::optional<std::string>("gone"));
    cache.remove(gone);
    EXPECT_TRUE(gone->isDestroyed());
    EXPECT_FALSE(gone->key);
    EXPECT_EQ(cache.get("gone"), nullptr);
    cache.remove(gone);  // no key, no shader: nothing
    EXPECT_EQ(cache.findKeyForBitmap(make<BitmapData>(1, 1).get()), std::nullopt);
    EXPECT_EQ(cache.findKeyForBitmap(nullptr), std::nullopt);
}

TEST_F(BitmapCache, AReplacedGraphicReleasedLaterLeavesItsSuccessor) {
    auto& cache = *FinG::bitmap;
    Ref<FinGraphic> orphan = cached("shared");
    // A second graphic made under the same key replaces the first in the cache.
    Ref<FinGraphic> successor = FinGraphic::createGraphic(make<BitmapData>(3, 3), std::string("shared"), false);
    ASSERT_EQ(cache.get("shared"), successor.get());
    cache.remove(orphan);
    EXPECT_TRUE(orphan->isDestroyed());
    EXPECT_EQ(cache.get("shared"), successor.get());
    EXPECT_FALSE(successor->isDestroyed());
    cache.remove(successor);
    EXPECT_EQ(cache.get("shared"), nullptr);
}

TEST_F(BitmapCache, GameResetDropsEverythingAndAssetChangesReloadAssetGraphics) {
    Ref<FinGraphic> persistent = cached("persistent");
    persistent->persist = true;
    persistent->useCount = 2;
    FinG::reset();
    EXPECT_TRUE(FinG::bitmap->_cache.empty());
    EXPECT_TRUE(persistent->isDestroyed());

    // A graphic made from a picture class reloads from it; one made from plain pixels stays.
    Ref<FinGraphic> fromAsset = cached("fromAsset");
    fromAsset->assetsClass = &finch::system::GraphicLogo::classInfo();
    ASSERT_TRUE(fromAsset->assetsClass->canCreateEmpty());
    Ref<FinGraphic> plain = cached("plain");
    auto& assets = *heron::utils::Assets::dispatcher;
    assets.removeEventListener("change", FinG::bitmap->get_assetsChangeListener());  // a game may have added it
    const bool listenedBefore = assets.hasEventListener("change");
    heron::utils::Assets::addEventListener("change", FinG::bitmap->get_assetsChangeListener());
    heron::utils::Assets::addEventListener("change", FinG::bitmap->get_assetsChangeListener());  // once only
    heron::events::Event change("change");
    heron::utils::Assets::dispatchEvent(change);
    assets.removeEventListener("change", FinG::bitmap->get_assetsChangeListener());
    EXPECT_EQ(assets.hasEventListener("change"), listenedBefore) << "listed once";
    EXPECT_EQ(fromAsset->width, 100);
    EXPECT_EQ(fromAsset->height, 100);
    EXPECT_EQ(plain->width, 2);
}

TEST(BitmapFrontEnd, NoHardwareContextMeansNoTextureLimit) {
    EXPECT_EQ(FinG::bitmap->get_maxTextureSize(), -1);
}

}  // namespace
