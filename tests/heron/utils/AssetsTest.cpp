// The display layer's asset access: identity through its cache, the stale entry a dispose
// leaves, the cache switch, library lookup by identifier and the change forwarding.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "heron/display/BitmapData.h"
#include "heron/events/Event.h"
#include "heron/media/Sound.h"
#include "heron/text/Font.h"
#include "heron/utils/AssetCache.h"
#include "heron/utils/AssetLibrary.h"
#include "heron/utils/Assets.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Event.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetCache.h"
#include "wren/system/CFFI.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Log.h"

using heron::utils::Assets;
using runtime::Ref;

namespace heron_assets_test {

// Answers an image for "img", a sound for "snd" and "music", and records what it was asked.
class FakeLibrary : public wren::utils::AssetLibrary {
public:
    bool exists(const std::string& id, const Text&) override {
        return id == "img" || id == "snd" || id == "music" || id == "font";
    }
    bool isLocal(const std::string& id, const Text&) override {
        asked.push_back(id);
        return true;
    }
    runtime::Value getAsset(const std::string& id, const Text&) override {
        if (id == "img") return runtime::Value(runtime::make<wren::graphics::Image>(nullptr, 0, 0, 2, 2));
        if (id == "font") return runtime::Value(wren::text::Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        auto buffer = runtime::make<wren::media::AudioBuffer>();
        buffer->sampleRate = 44100;
        return runtime::Value(buffer);
    }
    std::vector<std::string> asked;
};

class DisplayAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedLibraries = wren::utils::Assets::libraries;
        savedWrenCache = wren::utils::Assets::cache;
        savedOnChange = wren::utils::Assets::onChange;
        savedCache = Assets::cache;
        savedDispatcher = Assets::dispatcher;
        savedLevel = wren::utils::Log::level;
        savedThrow = wren::utils::Log::throwErrors;
        wren::utils::Log::level = 0;
        wren::utils::Log::throwErrors = false;
        wren::utils::Assets::libraries.clear();
        wren::utils::Assets::libraries["default"] = library;
        wren::utils::Assets::cache = runtime::make<wren::utils::AssetCache>();
        wren::utils::Assets::onChange = runtime::make<wren::app::_Event_Void_Void>();
        Assets::cache = runtime::make<heron::utils::AssetCache>();
        Assets::dispatcher = runtime::make<heron::events::EventDispatcher>();
    }
    void TearDown() override {
        wren::utils::Assets::libraries = savedLibraries;
        wren::utils::Assets::cache = savedWrenCache;
        wren::utils::Assets::onChange = savedOnChange;
        Assets::cache = savedCache;
        Assets::dispatcher = savedDispatcher;
        wren::utils::Log::level = savedLevel;
        wren::utils::Log::throwErrors = savedThrow;
    }

    Ref<FakeLibrary> library = runtime::make<FakeLibrary>();
    std::map<std::string, Ref<wren::utils::AssetLibrary>> savedLibraries;
    Ref<wren::utils::AssetCache> savedWrenCache;
    Ref<wren::app::_Event_Void_Void> savedOnChange;
    Ref<heron::utils::IAssetCache> savedCache;
    Ref<heron::events::EventDispatcher> savedDispatcher;
    int32_t savedLevel = 3;
    bool savedThrow = true;
};

}  // namespace heron_assets_test

using heron_assets_test::DisplayAssetsTest;

TEST_F(DisplayAssetsTest, BitmapDataIsSharedUntilDisposedAndTheCacheSwitchIsHonoured) {
    auto first = Assets::getBitmapData("img");
    ASSERT_TRUE(first);
    EXPECT_EQ(Assets::getBitmapData("img"), first);
    EXPECT_NE(Assets::getBitmapData("default:img"), first) << "identifiers are keys as given";

    first->dispose();
    auto fresh = Assets::getBitmapData("img");
    ASSERT_TRUE(fresh && fresh->image);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(Assets::cache->getBitmapData("img"), fresh);

    auto uncached = Assets::getBitmapData("img", false);
    EXPECT_NE(uncached, fresh);
    EXPECT_NE(Assets::getBitmapData("img", false), uncached);
    EXPECT_EQ(Assets::getBitmapData("img"), fresh);

    EXPECT_EQ(Assets::getBitmapData("nothing"), nullptr);
    EXPECT_FALSE(Assets::cache->hasBitmapData("nothing"));
}

TEST_F(DisplayAssetsTest, RemovingBitmapDataDropsTheApplicationLayersImageToo) {
    wren::utils::Assets::cache->image["img"] = runtime::make<wren::graphics::Image>(nullptr, 0, 0, 1, 1);
    EXPECT_FALSE(Assets::cache->removeBitmapData("img")) << "never cached here";
    EXPECT_EQ(wren::utils::Assets::cache->image.count("img"), 0u);
    (void)Assets::getBitmapData("img");
    EXPECT_TRUE(Assets::cache->removeBitmapData("img"));
    EXPECT_FALSE(Assets::cache->hasBitmapData("img"));
}

TEST_F(DisplayAssetsTest, SoundsAndMusicShareOneMapAndCountAsLocal) {
    auto music = Assets::getSound("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(Assets::getSound("music"), music);
    EXPECT_EQ(Assets::getSound("nothing"), nullptr);
    library->asked.clear();
    EXPECT_TRUE(Assets::isLocal("music", std::string("MUSIC")));
    EXPECT_TRUE(library->asked.empty()) << "a cache hit does not ask the library";
}

TEST_F(DisplayAssetsTest, FontsComeAsTheDisplayLayersFontClassAndAreShared) {
    auto font = Assets::getFont("font");
    ASSERT_TRUE(font);
    EXPECT_NE(dynamic_cast<heron::text::Font*>(font.get()), nullptr);
    EXPECT_EQ(font->name, "DejaVu Sans");
    EXPECT_EQ(Assets::getFont("font"), font);
    EXPECT_NE(Assets::getFont("font", false), font);
}

TEST_F(DisplayAssetsTest, IsLocalAsksTheLibraryNamedByTheIdentifier) {
    auto other = runtime::make<heron_assets_test::FakeLibrary>();
    wren::utils::Assets::libraries["other"] = other;
    EXPECT_TRUE(Assets::isLocal("a:b", std::string("IMAGE"), false) == false) << "no library a";
    EXPECT_TRUE(Assets::isLocal("plain", std::nullopt, false));
    EXPECT_EQ(library->asked, std::vector<std::string>{"plain"});
    EXPECT_TRUE(Assets::isLocal("other:x:y", std::nullopt, false));
    EXPECT_EQ(other->asked, std::vector<std::string>{"x:y"});
}

TEST_F(DisplayAssetsTest, ChangeIsForwardedOnceToEveryListener) {
    int first = 0;
    int second = 0;
    Assets::addEventListener("change", [&](heron::events::Event&) { ++first; });
    Assets::addEventListener("change", [&](heron::events::Event&) { ++second; });
    wren::utils::Assets::onChange->dispatch();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(DisplayAssetsTest, LibraryFactoriesWrapOnlyApplicationLayerLibraries) {
    auto own = runtime::make<heron::utils::AssetLibrary>();
    own->__proxy = library;
    EXPECT_TRUE(own->exists("img", std::string("IMAGE")));
    EXPECT_FALSE(own->exists("zzz", std::string("IMAGE")));
    EXPECT_FALSE(own->bind("x"));
    EXPECT_TRUE(runtime::make<heron::utils::AssetLibrary>()->isLocal("anything", std::nullopt));
    EXPECT_EQ(heron::utils::AssetLibrary::fromManifest(nullptr), nullptr);
}

// A listed file that does not decode: the display layer's getters do not answer null in
// silence; the application layer's error names the decoder's reason (thrown by default, printed
// when errors are not thrown, and then nothing is cached).
TEST_F(DisplayAssetsTest, AnUndecodableFileSaysWhy) {
    wren::_internal::backend::native::NativeCFFI::__init();
    const bool savedCffi = wren::system::CFFI::enabled;
    wren::system::CFFI::enabled = true;
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "/bad.png") << "not a picture";
    std::ofstream(dir.path() + "/bad.ogg") << "not a sound";
    auto manifest = wren::utils::AssetManifest::parse(R"({"assets": [
        {"id": "pic", "path": "bad.png", "type": "IMAGE"}, {"id": "tune", "path": "bad.ogg", "type": "SOUND"}]})",
                                                      dir.path());
    wren::utils::Assets::libraries["files"] = wren::utils::AssetLibrary::fromManifest(manifest);
    wren::utils::Log::level = 3;
    wren::utils::Log::throwErrors = true;
    const auto errorOf = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const runtime::Exception& e) {
            return e.message();
        }
        return "no error";
    };
    EXPECT_EQ(errorOf([] { (void)Assets::getBitmapData("files:pic"); }),
              R"([wren.utils.Assets] ERROR: Cannot load IMAGE asset "files:pic": the data is neither PNG nor JPEG)");
    EXPECT_EQ(errorOf([] { (void)Assets::getSound("files:tune"); }).rfind(R"([wren.utils.Assets] ERROR: Cannot load SOUND asset "files:tune": )", 0), 0u);

    wren::utils::Log::throwErrors = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Assets::getBitmapData("files:pic"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[wren.utils.Assets] ERROR: Cannot load IMAGE asset \"files:pic\": the data is neither PNG nor JPEG\n");
    EXPECT_FALSE(Assets::cache->hasBitmapData("files:pic"));
    wren::system::CFFI::enabled = savedCffi;
}
