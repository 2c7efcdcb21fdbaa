#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "finch/FinG.h"
#include "finch/system/FinAssets.h"
#include "finch/system/GraphicLogo.h"
#include "finch/system/VirtualInputData.h"
#include "finch/system/debug/DebuggerIcons.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/text/_internal/TextLayout.h"
#include "heron/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/text/Font.h"
#include "wren/utils/Resource.h"

namespace {

using finch::FinG;
using finch::system::FinAssets;
using finch::system::debug::log::LogStyle;
using finch::system::frontEnds::AssetFrontEnd;
using finch::system::frontEnds::_AssetFrontEnd::FinAssetType_Impl_;
using runtime::Value;
using Strings = std::vector<std::string>;

TEST(AssetFrontEnd, KindsMapExactlyToTheDisplayLayersNames) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> rows[] = {
        {"binary", "BINARY"}, {"font", "FONT"},       {"image", "IMAGE"},     {"sound", "SOUND"},
        {"text", "TEXT"},     {"Sound", std::nullopt}, {"music", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [kind, heron] : rows) {
        SCOPED_TRACE(kind.value_or("null"));
        EXPECT_EQ(FinAssetType_Impl_::toHeronType(kind), heron);
    }
    AssetFrontEnd assets;
    EXPECT_TRUE(assets.getHeronAssetUnsafe("missing", std::string("music")).isNull());
}

TEST(AssetFrontEnd, GetAssetGoesThroughTheReplaceableFunctionsAndSaysWhy) {
    AssetFrontEnd assets;
    Strings asked;
    bool existing = false;
    bool local = false;
    assets.exists = [&](std::string id, std::optional<std::string>) {
        asked.push_back("exists " + id);
        return existing;
    };
    assets.isLocal = [&](std::string id, std::optional<std::string>, bool useCache) {
        asked.push_back("isLocal " + id + (useCache ? " cached" : ""));
        return local;
    };
    assets.getAssetUnsafe = [&](std::string id, std::optional<std::string> kind, bool useCache) {
        asked.push_back("get " + id + " " + kind.value_or("null") + (useCache ? " cached" : ""));
        return Value("the asset");
    };
    {
        testsupport::LogCapture errors(LogStyle::ERROR);
        EXPECT_TRUE(assets.getAsset("a.png", std::string("image")).isNull());
        EXPECT_EQ(errors.texts, (Strings{"Could not find a image asset with ID 'a.png'."}));
        existing = true;
        EXPECT_TRUE(assets.getAsset("a.png", std::string("image")).isNull());
        EXPECT_EQ(errors.texts.back(), "image asset \"a.png\" exists, but only asynchronously");
        EXPECT_EQ(errors.places.back(), "finch.system.frontEnds.AssetFrontEnd.getAsset");
    }
    {
        // A chosen style takes the message instead of the error style.
        testsupport::LogCapture notices(LogStyle::NOTICE);
        EXPECT_TRUE(assets.getAsset("a.png", std::string("image"), true, LogStyle::NOTICE.get()).isNull());
        EXPECT_EQ(notices.texts.size(), 1u);
    }
    local = true;
    asked.clear();
    EXPECT_EQ(assets.getAsset("a.png", std::string("image"), false), Value("the asset"));
    EXPECT_EQ(asked, (Strings{"exists a.png", "isLocal a.png cached", "get a.png image"}));
}

TEST(FinAssets, SoundsGetTheirExtensionAndTheLogoIsFiveFills) {
    const auto saved = FinG::assets->getAssetUnsafe;
    Strings asked;
    FinG::assets->getAssetUnsafe = [&](std::string id, std::optional<std::string> kind, bool) {
        asked.push_back(id + " " + kind.value_or("null"));
        return Value();
    };
    EXPECT_EQ(FinAssets::getSoundAddExtension("finch/sounds/finch"), nullptr);
    (void)FinAssets::getSoundAddExtension("a.wav");
    (void)FinAssets::getSoundAddExtension("b.mp3");
    (void)FinAssets::getSoundAddExtension("c.OGG");
    FinAssets::defaultSoundExtension = "mp3";
    (void)FinAssets::getSoundAddExtension("finch/sounds/finch");
    FinAssets::defaultSoundExtension = "ogg";
    FinG::assets->getAssetUnsafe = saved;
    EXPECT_EQ(asked, (Strings{"finch/sounds/finch.ogg sound", "a.wav sound", "b.mp3 sound", "c.OGG.ogg sound",
                              "finch/sounds/finch.mp3 sound"}));
    EXPECT_EQ(FinAssets::FONT_DEFAULT, "Cellpix Small");
    EXPECT_EQ(FinAssets::FONT_DEBUGGER, "Debugsans");
}

TEST(EmbeddedGraphics, ContentClassesDecodeTheirResourcesWhateverSizeWasAsked) {
    struct Row {
        const char* name;
        std::vector<Value> args;
        int32_t width, height;
    };
    const Row rows[] = {
        {"finch.system.GraphicLogo", {Value(10), Value(10)}, 100, 100},
        {"finch.system.GraphicLogo", {}, 100, 100},
        {"finch.system.GraphicVirtualInput", {}, 399, 183},
        {"finch.system.debug.GraphicCloseButton", {Value(0), Value(0)}, 0, 0},
        {"finch.system.debug.GraphicConsole", {Value(3), Value(2)}, 3, 2},
        {"finch.system.debug._FinDebugger.GraphicFinch", {Value(4), Value(5), Value(false)}, 4, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(row.name);
        ASSERT_NE(info, nullptr);
        auto data = Value(info->create(row.args)).as<heron::display::BitmapData>();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->width, row.width);
        EXPECT_EQ(data->height, row.height);
        EXPECT_EQ(data->image != nullptr, row.width > 0);
    }
    // The resource name is read at each construction.
    Value logoClass(&finch::system::GraphicLogo::classInfo());
    logoClass.setField("resourceName", Value("__ASSET__:bitmap_finch_system_GraphicVirtualInput"));
    auto swapped = runtime::make<finch::system::GraphicLogo>();
    logoClass.setField("resourceName", Value("__ASSET__:none"));
    auto missing = runtime::make<finch::system::GraphicLogo>();
    finch::system::GraphicLogo::resourceName = "__ASSET__:bitmap_finch_system_GraphicLogo";
    EXPECT_EQ(swapped->width, 399);
    EXPECT_EQ(swapped->height, 183);
    EXPECT_EQ(missing->width, 0);
    EXPECT_EQ(missing->image, nullptr);
}

TEST(EmbeddedGraphics, VirtualInputDataHoldsTheRegionText) {
    auto data = Value(runtime::ClassInfo::forName("finch.system.VirtualInputData")->create(std::vector<Value>{Value(5)}))
                    .as<finch::system::VirtualInputData>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->length, 206);
    EXPECT_EQ(data->position, 0);
    std::string text;
    for (int32_t i = 0; i < data->length; ++i) text += static_cast<char>(data->readUnsignedByte());
    EXPECT_EQ(text.substr(0, text.find('\n')), "base = 266 46 84 84");
    EXPECT_EQ(text.back(), '\n');
}

// The tray's word in both embedded fonts, shaped as a text field shapes it (the native layer's
// shaper): every letter has a glyph of its own, not the font's notdef, that moves the pen forward.
TEST(FinAssets, BothFrameworkFontsShapeTheTraysWord) {
    wren::_internal::backend::native::NativeCFFI::__init();
    const std::pair<const char*, const char*> fonts[] = {
        {"WREN_font___ASSET__finch_fonts_cellpix8_ttf", "Cellpix Small"},
        {"WREN_font___ASSET__finch_fonts_debugsans_ttf", "Debugsans"},
    };
    for (const auto& [resource, family] : fonts) {
        SCOPED_TRACE(family);
        auto font = wren::text::Font::fromBytes(wren::utils::Resource::getBytes(resource));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, family);
        auto layout = runtime::make<heron::text::_internal::TextLayout>(u"VOLUME", font, 10);
        const auto positions = layout->get_positions();
        ASSERT_TRUE(positions);
        ASSERT_EQ(positions->size(), 6u);
        std::vector<int32_t> glyphs;
        for (size_t i = 0; i < positions->size(); ++i) {
            SCOPED_TRACE(std::string(1, "VOLUME"[i]));
            EXPECT_GT((*positions)[i].glyph, 0) << "no glyph";
            EXPECT_GT((*positions)[i].advance.x, 0);
            glyphs.push_back((*positions)[i].glyph);
        }
        // V, O, L, U, M and E are six different letters.
        std::sort(glyphs.begin(), glyphs.end());
        EXPECT_EQ(std::unique(glyphs.begin(), glyphs.end()) - glyphs.begin(), 6);
    }
}

}  // namespace
