// The registry, the preloader and the application's wiring of it, through manifests and
// bundles written by the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "AssetFixture.h"
#include "AssetTestClasses.h"
#include "TinyPng.h"
#include "SoundFixtures.h"
#include "ZipBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetCache.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/Preloader.h"

using asset_fixture::lines;
using asset_fixture::textOf;
using runtime::Ref;
using asset_fixture::errorOf;
using runtime::Value;
using wren::utils::AssetCache;
using wren::utils::AssetLibrary;
using wren::utils::Assets;
using wren::utils::Log;
using wren::utils::Preloader;

namespace {
namespace assets_test {

// What the audio and font decoders say of a file that is neither.
const std::string kSoundReason = "not a RIFF WAVE or Ogg Vorbis sound";
const std::string kFontReason = "FreeType could not open the font: error 85";


// Records what the preloader tells the application.
class RecordingApplication : public wren::app::Application {
public:
    void onPreloadProgress(int32_t loaded, int32_t total) override {
        heard.push_back(std::to_string(loaded) + "/" + std::to_string(total));
    }
    void onPreloadComplete() override { heard.emplace_back("complete"); }
    std::vector<std::string> heard;
};

// A library already registered whose preload the test settles.
class SettledByTest : public AssetLibrary {
public:
    Ref<wren::app::Future> load() override { return gate->future; }
    Ref<wren::app::Promise> gate = runtime::make<wren::app::Promise>();
};

Ref<AssetLibrary> textLibrary(std::map<std::string, std::string> texts) {
    auto library = runtime::make<AssetLibrary>();
    for (auto& [id, text] : texts) {
        library->cachedText[id] = text;
        library->types[id] = "TEXT";
    }
    return library;
}

}  // namespace assets_test
}  // namespace

using namespace assets_test;

TEST(AssetCache, StoresAndRefuses) {
    AssetCache cache;
    auto image = runtime::make<wren::graphics::Image>();
    cache.set("img", "IMAGE", Value(image));
    cache.set("f", "FONT", Value());
    EXPECT_TRUE(cache.exists("img", "IMAGE"));
    EXPECT_TRUE(cache.exists("img", std::nullopt));
    EXPECT_TRUE(cache.exists("f", "FONT"));
    EXPECT_FALSE(cache.exists("img", "FONT"));
    EXPECT_FALSE(cache.exists("img", "TEXT"));
    EXPECT_FALSE(cache.exists("img", "BINARY"));
    EXPECT_FALSE(cache.exists("img", "SOUND"));
    struct Case {
        std::optional<std::string> type;
        Value asset;
        const char* error;
    };
    const Case cases[] = {
        {"IMAGE", Value(), "Cannot cache non-Image asset: null as Image"},
        {"IMAGE", Value("text"), "Cannot cache non-Image asset: text as Image"},
        {"SOUND", Value(image), "Cannot cache non-AudioBuffer asset: Image as AudioBuffer"},
        {"MUSIC", Value(), "Cannot cache non-AudioBuffer asset: null as AudioBuffer"},
        {"TEXT", Value("x"), "TEXT assets are not cachable"},
        {std::nullopt, Value("x"), "null assets are not cachable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(errorOf([&] { cache.set("other", c.type, c.asset); }), c.error);
    }
    EXPECT_EQ(cache.image.size(), 1u);
    EXPECT_TRUE(cache.audio.empty());
    EXPECT_EQ(cache.version, 461086);
}

TEST_F(AssetTest, IdentifiersNameALibraryBeforeTheirFirstColon) {
    Assets::libraries["default"] = textLibrary({{"assets/data/a.txt", "A"}, {"x", "X"}});
    Assets::libraries["a"] = textLibrary({{"b:c", "BC"}});
    EXPECT_EQ(Assets::getText("assets/data/a.txt"), "A");
    EXPECT_EQ(Assets::getText("a:b:c"), "BC");
    EXPECT_EQ(Assets::getText(":x"), "X");
    EXPECT_TRUE(Assets::exists("a:b:c"));
    EXPECT_TRUE(Assets::exists("x", std::nullopt));
    EXPECT_FALSE(Assets::exists("nowhere:x"));
    EXPECT_EQ(Assets::getLibrary(""), Assets::libraries["default"]);
    EXPECT_EQ(Assets::getLibrary(std::nullopt), Assets::libraries["default"]);
    EXPECT_EQ(textOf(Assets::getBytes("x")), "X");
}

TEST_F(AssetTest, LookupFailuresAreLoggedErrors) {
    Assets::libraries["default"] = textLibrary({{"t", "T"}});
    auto held = runtime::make<asset_test_classes::HeldLibrary>();
    held->types["remote.png"] = "IMAGE";
    Assets::libraries["net"] = held;
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[] { (void)Assets::getImage("lib:x.png"); }, R"([wren.utils.Assets] ERROR: There is no asset library named "lib")"},
        {[] { (void)Assets::getText("missing"); }, R"([wren.utils.Assets] ERROR: There is no TEXT asset with an ID of "missing")"},
        {[] { (void)Assets::getBytes("missing"); }, R"([wren.utils.Assets] ERROR: There is no BINARY asset with an ID of "missing")"},
        {[] { (void)Assets::getImage("t"); }, R"([wren.utils.Assets] ERROR: There is no IMAGE asset with an ID of "t")"},
        {[] { (void)Assets::getImage("net:remote.png"); },
         R"([wren.utils.Assets] ERROR: IMAGE asset "net:remote.png" exists, but only asynchronously)"},
        {[] { (void)Assets::getAsset("t", "TEMPLATE", true); }, "Not sure how to get template: t"},
        {[] { (void)Assets::getAsset("t", "TEMPLATE", false); }, R"([wren.utils.Assets] ERROR: There is no TEMPLATE asset with an ID of "t")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(errorOf(c.call), c.line);
    }
    // A kind outside the seven answers null at once, without a message.
    Log::throwErrors = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Assets::getAsset("t", "ODD", true).isNull());
    EXPECT_EQ(Assets::getImage("lib:x.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[wren.utils.Assets] ERROR: There is no asset library named \"lib\"\n");
}

TEST_F(AssetTest, TheCacheHandsOutTheSameImage) {
    const auto png = testsupport::TinyPng::make(1, 1, {0x10203040});
    write("lib/a.png", png);
    Assets::libraries["default"] = AssetLibrary::fromManifest(
        wren::utils::AssetManifest::parse(R"({"assets": [{"id": "a.png", "path": "a.png", "type": "IMAGE"}]})", (dir / "lib").string()));
    auto first = Assets::getImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Assets::getImage("a.png"), first);
    EXPECT_EQ(Assets::cache->image.at("a.png"), first);
    EXPECT_TRUE(Assets::isLocal("a.png", "IMAGE"));
    // The prefixed identifier is a key of its own.
    EXPECT_NE(Assets::getImage("default:a.png"), first);
    auto uncached = Assets::getImage("a.png", false);
    EXPECT_NE(uncached, first);
    EXPECT_NE(Assets::getImage("a.png", false), uncached);
    Assets::cache->enabled = false;
    EXPECT_NE(Assets::getImage("a.png"), first);

    Assets::libraries.clear();
    Assets::cache->enabled = true;
    EXPECT_TRUE(Assets::isLocal("a.png", std::nullopt));
    EXPECT_FALSE(Assets::isLocal("a.png", std::nullopt, false));
}

TEST_F(AssetTest, MissingLibraryMessageDependsOnThePreloader) {
    EXPECT_EQ(Assets::__libraryNotFound(""), R"(There is no asset library named "default")");
    auto app = runtime::make<RecordingApplication>();
    ASSERT_EQ(wren::app::Application::current, app.get());
    ASSERT_NE(app->__preloader, nullptr);
    EXPECT_EQ(Assets::__libraryNotFound("lib"), R"(There is no asset library named "lib", or it is not yet preloaded)");
    app->__preloader->load();
    EXPECT_EQ(app->heard, (std::vector<std::string>{"0/0", "complete"}));
    EXPECT_EQ(Assets::__libraryNotFound("lib"), R"(There is no asset library named "lib")");
}

TEST_F(AssetTest, StartUpPreloadsTheDefaultLibrary) {
    Log::level = 5;
    asset_test_classes::HeldLibrary::pending.clear();
    Assets::libraryPaths["default"] = write("manifest/default.json", R"({
        "libraryType": "test.assets.HeldLibrary", "rootPath": "../assets",
        "assets": [
            {"id": "assets/images/a.png", "path": "images/a.png", "type": "IMAGE", "size": 400, "preload": true},
            {"id": "assets/data/notes.txt", "path": "data/notes.txt", "type": "TEXT", "size": 100, "preload": true},
            {"id": "assets/data/later.bin", "path": "data/later.bin", "type": "BINARY"}
        ]})");
    auto app = runtime::make<RecordingApplication>();
    int changes = 0;
    Assets::onChange->add([&] { ++changes; });
    testing::internal::CaptureStdout();
    app->__preloader->addLibraryName("default");
    app->__preloader->addLibraryName("default");
    app->__preloader->load();
    auto& pending = asset_test_classes::HeldLibrary::pending;
    ASSERT_TRUE(asset_fixture::settle([&] { return pending.size() == 2; }));
    auto library = Assets::getLibrary("default");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getPath("assets/images/a.png"), (dir / "assets/images/a.png").string());
    pending.at("assets/images/a.png")->progress(50, 100);
    pending.at("assets/images/a.png")->complete(Value(runtime::make<wren::graphics::Image>(nullptr, 0, 0, 1, 1)));
    EXPECT_TRUE(app->heard.back() != "complete");
    pending.at("assets/data/notes.txt")->complete(Value("hi"));
    const auto out = lines(testing::internal::GetCapturedStdout());
    pending.clear();

    EXPECT_EQ(app->heard, (std::vector<std::string>{"0/200", "200/500", "400/500", "500/500", "500/500", "complete"}));
    EXPECT_EQ(out, (std::vector<std::string>{
                       "[wren.utils.Preloader] Preloading asset library: default",
                       "[wren.utils.AssetLibrary] Preloading asset: assets/data/notes.txt [TEXT]",
                       "[wren.utils.AssetLibrary] Preloading asset: assets/images/a.png [IMAGE]",
                       "[wren.utils.AssetLibrary] Loaded asset: assets/images/a.png [IMAGE] (1/2)",
                       "[wren.utils.AssetLibrary] Loaded asset: assets/data/notes.txt [TEXT] (2/2)",
                       "[wren.utils.Preloader] Loaded asset library: default [1/1]",
                       "[wren.utils.Preloader] Preload complete",
                   }));
    EXPECT_TRUE(app->__preloader->complete);
    EXPECT_EQ(Assets::getText("assets/data/notes.txt"), "hi");
    auto image = Assets::getImage("assets/images/a.png");
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(Assets::getImage("assets/images/a.png"), image);
    library->onChange->dispatch();
    EXPECT_EQ(changes, 1);
    // Loaded: asking again answers from the registered library.
    EXPECT_TRUE(Assets::loadLibrary("default")->isComplete);
    EXPECT_EQ(Assets::libraries.size(), 1u);
}

TEST_F(AssetTest, ALibraryFromFilesOnDisk) {
    Log::level = 5;
    write("assets/images/a.png", testsupport::TinyPng::make(1, 1, {0x0A0B0C0D}));
    write("assets/data/notes.txt", "notes on disk");
    Assets::libraryPaths["default"] = write("manifest/default.json", R"({"rootPath": "../assets", "assets": [
        {"id": "img", "path": "images/a.png", "type": "IMAGE", "preload": true},
        {"id": "notes", "path": "data/notes.txt", "type": "TEXT", "preload": true},
        {"id": "bin", "path": "data/notes.txt", "type": "BINARY"}]})");
    auto preloader = runtime::make<Preloader>();
    std::vector<std::string> heard;
    preloader->onProgress->add([&](int32_t a, int32_t b) { heard.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    testing::internal::CaptureStdout();
    preloader->addLibraryName("default");
    preloader->load();
    asset_fixture::settle([&] { return preloader->complete; });
    const auto out = lines(testing::internal::GetCapturedStdout());
    ASSERT_TRUE(preloader->complete);
    // The library weighs 200 units, as much as its placeholder.
    EXPECT_EQ(heard.front(), "0/200");
    EXPECT_EQ(heard.back(), "200/200");
    EXPECT_EQ(out.front(), "[wren.utils.Preloader] Preloading asset library: default");
    EXPECT_EQ(out.back(), "[wren.utils.Preloader] Preload complete");
    EXPECT_EQ(out.size(), 7u);
    EXPECT_EQ(static_cast<uint32_t>(Assets::getImage("img")->getPixel32(0, 0)), 0x0A0B0C0Du);
    EXPECT_EQ(Assets::getText("notes"), "notes on disk");
    EXPECT_EQ(textOf(Assets::getBytes("bin")), "notes on disk");
}

TEST_F(AssetTest, LibraryLoadingFailures) {
    Log::level = 3;
    write("odd.json", R"({"libraryType": "test.assets.Gadget"})");
    write("bad.json", R"({"assets": [)");
    write("escape.json", R"({"assets": [{"id": "x", "path": "../../etc/passwd"}]})");
    write("corrupt.zip", std::string("PK\x03\x04 not really", 16));
    Assets::libraryPaths["odd"] = (dir / "odd.json").string();
    Assets::libraryPaths["bad"] = (dir / "bad.json").string();
    Assets::libraryPaths["escape"] = (dir / "escape.json").string();
    Assets::bundlePaths["gone"] = (dir / "gone.zip").string();
    Assets::bundlePaths["corrupt"] = (dir / "corrupt.zip").string();

    struct Case {
        const char* name;
        std::string failure;
    };
    const Case failures[] = {
        {"nope", R"(There is no asset library with an ID of "nope": Cannot load file: nope)"},
        {"odd", R"(Cannot open library "odd")"},
        {"gone", R"(There is no asset library with an ID of "gone": Cannot load file: )" + (dir / "gone.zip").string()},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        auto future = Assets::loadLibrary(std::string(c.name));
        asset_fixture::settle(future);
        ASSERT_TRUE(future->isError);
        EXPECT_EQ(future->error.toString(), c.failure);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[wren.utils.AssetLibrary] WARNING: Could not find library type: test.assets.Gadget\n");
    // Hostile manifests and bundles raise their reader's error where they are read.
    write("absolute.json", R"({"assets": [{"id": "x", "path": "/etc/passwd"}]})");
    Assets::libraryPaths["absolute"] = (dir / "absolute.json").string();
    testsupport::ZipEntrySpec bomb("bomb", std::vector<uint8_t>(10, 'A'));
    bomb.method = 8;
    bomb.rawData = testsupport::deflateBomb(4000);
    testsupport::ZipEntrySpec badCrc("a.txt", {'h', 'i'});
    badCrc.crc = 7;
    const auto good = testsupport::ZipBuilder().stored("a.txt", "hello").build();
    Assets::bundlePaths["bomb"] = write("bomb.zip", testsupport::ZipBuilder().add(bomb).build());
    Assets::bundlePaths["crc"] = write("crc.zip", testsupport::ZipBuilder().add(badCrc).build());
    Assets::bundlePaths["truncated"] = write("truncated.zip", std::vector<uint8_t>(good.begin(), good.begin() + 38));
    std::string jsonError;
    try {
        (void)runtime::json::parse(R"({"assets": [)");
    } catch (const runtime::Exception& e) {
        jsonError = e.message();
    }
    // Entry paths outside the root are the library's failure; a malformed manifest or archive
    // fails its reader's future with the reader's text and the library with the registry's,
    // followed by the reader's.
    struct Refusal {
        const char* name;
        std::string failure;
        std::string readerError;  // empty: not read by a reader of its own
    };
    const Refusal refusals[] = {
        {"escape", R"(Refused asset path "../../etc/passwd": outside the library root)", ""},
        {"absolute", R"(Refused asset path "/etc/passwd": absolute path)", ""},
        {"bad", R"(There is no asset library with an ID of "bad")", jsonError},
        {"corrupt", R"(There is no asset library with an ID of "corrupt")", "Invalid zip archive: truncated header at byte 0"},
        {"bomb", R"(There is no asset library with an ID of "bomb")", "Invalid zip archive: entry \"bomb\" holds 1032001 bytes, not 10"},
        {"crc", R"(There is no asset library with an ID of "crc")", "Invalid zip archive: CRC mismatch in entry \"a.txt\""},
        {"truncated", R"(There is no asset library with an ID of "truncated")", "Invalid zip archive: entry \"a.txt\" is truncated"},
    };
    const auto cacheBefore = Assets::cache;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        auto future = Assets::loadLibrary(std::string(r.name));
        ASSERT_TRUE(asset_fixture::settle(future));
        EXPECT_EQ(future->error.toString(), r.readerError.empty() ? r.failure : r.failure + ": " + r.readerError);
        if (r.readerError.empty()) continue;
        auto read = Assets::bundlePaths.contains(r.name) ? wren::utils::AssetBundle::loadFromFile(Assets::bundlePaths.at(r.name))
                                                         : wren::utils::AssetManifest::loadFromFile(Assets::libraryPaths.at(r.name));
        ASSERT_TRUE(asset_fixture::settle(read));
        EXPECT_EQ(read->error.toString(), r.readerError);
    }
    EXPECT_EQ(Assets::cache, cacheBefore);
    EXPECT_TRUE(Assets::cache->image.empty());
    EXPECT_TRUE(Assets::libraries.empty());

    // A preloader logs a failed library as an error (printed here, where errors are not thrown).
    Log::throwErrors = false;
    auto preloader = runtime::make<Preloader>();
    preloader->addLibraryName("nope");
    testing::internal::CaptureStderr();
    preloader->load();
    // Settled once no file read is in flight.
    asset_fixture::settle([] {
        const auto& pool = wren::_internal::backend::native::NativeHTTPRequest::localThreadPool;
        return !pool || (!pool->__activeJobs->hasNext() && !pool->__jobQueue->hasNext());
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[wren.utils.Preloader] ERROR: There is no asset library with an ID of \"nope\": Cannot load file: nope\n");
    EXPECT_FALSE(preloader->complete);
}

TEST_F(AssetTest, BundlesAndBundleFolders) {
    write("packed.zip", testsupport::ZipBuilder()
                            .deflated("data/a.txt", "from the archive")
                            .stored("library.json", R"({"assets": [{"id": "a", "path": "data/a.txt", "type": "TEXT"}]})")
                            .build());
    write("folder.bundle/library.json", R"({"assets": [{"id": "b", "path": "b.txt", "type": "TEXT", "preload": true}]})");
    write("folder.bundle/b.txt", "from the folder");
    Assets::bundlePaths["packed"] = (dir / "packed.zip").string();
    Log::level = 5;
    auto preloader = runtime::make<Preloader>();
    std::vector<std::string> heard;
    preloader->onProgress->add([&](int32_t a, int32_t b) { heard.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    testing::internal::CaptureStdout();
    preloader->addLibraryName("packed");
    preloader->load();
    asset_fixture::settle([&] { return preloader->complete; });
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"[wren.utils.Preloader] Preloading asset library: packed",
                                        "[wren.utils.Preloader] Loaded asset library: packed [1/1]",
                                        "[wren.utils.Preloader] Preload complete"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"0/200", "200/200"}));
    EXPECT_TRUE(preloader->complete);
    Log::level = 3;
    EXPECT_TRUE(Assets::loadLibrary(std::string("packed"))->isComplete);
    EXPECT_EQ(Assets::getText("packed:a"), "from the archive");
    const std::string folder = (dir / "folder.bundle").string();
    auto folderLoad = Assets::loadLibrary(folder);
    asset_fixture::settle([&] { return Assets::getLibrary(folder) && Assets::getLibrary(folder)->loaded; });
    EXPECT_TRUE(folderLoad->isComplete);
    EXPECT_EQ(Assets::getLibrary(folder)->getPath("b"), folder + "/b.txt");
    EXPECT_EQ(Assets::getLibrary(folder)->cachedText.at("b"), "from the folder");
}

TEST_F(AssetTest, PreloaderAccounting) {
    Log::level = 5;
    // The same library object added twice counts twice.
    auto twice = runtime::make<AssetLibrary>();
    twice->bytesTotal = 50;
    auto preloader = runtime::make<Preloader>();
    std::vector<std::string> heard;
    preloader->onProgress->add([&](int32_t a, int32_t b) { heard.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    preloader->addLibrary(twice);
    preloader->addLibrary(twice);
    testing::internal::CaptureStdout();
    preloader->load();
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"[wren.utils.Preloader] Preloading asset library",
                                        "[wren.utils.Preloader] Loaded asset library [1/2]",
                                        "[wren.utils.Preloader] Preloading asset library",
                                        "[wren.utils.Preloader] Loaded asset library [2/2]",
                                        "[wren.utils.Preloader] Preload complete"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"50/100", "100/100", "100/100"}));
    EXPECT_TRUE(preloader->complete);

    // A named library that reports its own progress replaces its placeholder once.
    Log::level = 3;
    auto settled = runtime::make<SettledByTest>();
    Assets::libraries["held"] = settled;
    auto named = runtime::make<Preloader>();
    named->addLibraryName("held");
    named->load();
    EXPECT_EQ(named->bytesTotal, 200);
    settled->gate->progress(50, 0);
    EXPECT_EQ(named->bytesTotal, 200);
    EXPECT_EQ(named->bytesLoaded, 0);
    settled->gate->progress(300, 250);
    EXPECT_EQ(named->bytesTotal, 250);
    EXPECT_EQ(named->bytesLoaded, 250);
    settled->gate->progress(100, 999);
    EXPECT_EQ(named->bytesTotal, 250);
    EXPECT_EQ(named->bytesLoaded, 100);
    settled->gate->complete(Value());
    EXPECT_EQ(named->bytesLoaded, 250);
    EXPECT_TRUE(named->complete);

    // Simulated progress never reports or completes.
    auto simulated = runtime::make<Preloader>();
    simulated->simulateProgress = true;
    bool completed = false;
    simulated->onComplete->add([&] { completed = true; });
    simulated->load();
    simulated->start();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(simulated->preloadComplete);
    EXPECT_EQ(simulated->onProgress->__listeners.size(), 1u);
}

// Byte counts written by name stay within the byte limit, and the preloader's sums hold there
// however large the totals and reports a caller gives, and however often it counts a library.
TEST_F(AssetTest, PreloaderByteCountsHoldWithinTheLimit) {
    Log::level = 3;
    constexpr int64_t most = AssetLibrary::kMostBytes;
    auto preloader = runtime::make<Preloader>();
    auto big = runtime::make<AssetLibrary>();
    for (runtime::Object* owner : {static_cast<runtime::Object*>(preloader.get()), static_cast<runtime::Object*>(big.get())}) {
        const runtime::ClassInfo& info = *owner->getClass();
        for (const char* field : {"bytesLoaded", "bytesTotal"}) {
            info.setField(*owner, field, Value(static_cast<double>(most)));
            for (const Value& v : {Value(-1), Value(static_cast<double>(most) * 2), Value(9e18), Value(-9e18)}) {
                SCOPED_TRACE(info.name() + "." + field + " = " + v.toString());
                EXPECT_THROW(info.setField(*owner, field, v), runtime::Exception);
                EXPECT_EQ(info.getField(*owner, field), Value(static_cast<double>(most)));
            }
        }
    }
    // A library at the limit counted over a thousand times, at the limit: 2^63 and more unheld.
    for (int i = 0; i < 1100; ++i) preloader->addLibrary(big);
    preloader->load();
    EXPECT_EQ(preloader->bytesTotal, most);
    EXPECT_EQ(preloader->bytesLoaded, most);
    EXPECT_TRUE(preloader->complete);

    // Reports from either end of the int range are differences of 33 bits.
    auto settled = runtime::make<SettledByTest>();
    auto reported = runtime::make<Preloader>();
    reported->addLibrary(settled);
    reported->load();
    for (const auto& [loaded, expected] : std::vector<std::pair<int32_t, int64_t>>{{1, 1}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}) {
        settled->gate->progress(loaded, 1);
        EXPECT_EQ(reported->bytesLoaded, expected);
    }
}

TEST_F(AssetTest, SoundsAndFontsComeThroughTheirClasses) {
    const auto wave = testsupport::makeWave(1, 16, 8000, 100);
    write("packed.zip", testsupport::ZipBuilder()
                            .add(testsupport::ZipEntrySpec("sfx/a.wav", wave))
                            .stored("library.json", R"({"assets": [{"id": "a", "path": "sfx/a.wav", "type": "SOUND"}]})")
                            .build());
    Assets::bundlePaths["snd"] = (dir / "packed.zip").string();
    auto bundled = Assets::loadLibrary(std::string("snd"));
    ASSERT_TRUE(asset_fixture::settle(bundled));
    auto sound = Assets::getAudioBuffer("snd:a");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sampleRate, 8000);
    EXPECT_EQ(Assets::getAudioBuffer("snd:a"), sound);
    EXPECT_EQ(Assets::cache->audio.at("snd:a"), sound);
    EXPECT_TRUE(Assets::isLocal("snd:a", "MUSIC"));

    write("assets/sfx/b.wav", wave);
    Assets::libraryPaths["default"] = write("manifest/default.json", R"({"rootPath": "../assets", "assets": [
        {"id": "b", "pathGroup": ["sfx/missing.ogg", "sfx/b.wav"], "type": "SOUND", "preload": true},
        {"id": "b2", "pathGroup": ["sfx/b.wav"], "type": "MUSIC"},
        {"id": "font", "path": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "type": "FONT"},
        {"id": "sans", "path": "fonts/sans.ttf", "type": "FONT", "preload": true}]})");
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    write("assets/fonts/sans.ttf", std::string(std::istreambuf_iterator<char>(font), {}));
    // The absolute font path is refused: nothing is registered.
    auto refused = Assets::loadLibrary(std::string("default"));
    ASSERT_TRUE(asset_fixture::settle(refused));
    EXPECT_EQ(refused->error.toString(),
              R"(Refused asset path "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf": absolute path)");
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);

    Assets::libraryPaths["default"] = write("manifest/fixed.json", R"({"rootPath": "../assets", "assets": [
        {"id": "b", "pathGroup": ["sfx/missing.ogg", "sfx/b.wav"], "type": "SOUND", "preload": true},
        {"id": "b2", "pathGroup": ["sfx/b.wav"], "type": "MUSIC"},
        {"id": "sans", "path": "fonts/sans.ttf", "type": "FONT", "preload": true}]})");
    auto loaded = Assets::loadLibrary(std::string("default"));
    ASSERT_TRUE(asset_fixture::settle(loaded));
    ASSERT_TRUE(loaded->isComplete) << loaded->error.toString();
    auto library = Assets::getLibrary("default");
    ASSERT_NE(library->cachedAudioBuffers.at("b"), nullptr);
    // The group shares its file with "b2", which is filled without loading.
    EXPECT_EQ(library->cachedAudioBuffers.at("b2"), library->cachedAudioBuffers.at("b"));
    auto face = Assets::getFont("sans");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, library->cachedFonts.at("sans"));
    EXPECT_EQ(Assets::cache->font.at("sans").as<wren::text::Font>(), face);
}

// Every failure names its reason: the manifest reader's in a library's failure, the decoder's in
// a preloaded asset's failure and in the preloader's log, and the decoder's in the error of a
// getter asked for a listed file that does not decode (never the cache's "null as Image").
TEST_F(AssetTest, FailuresSayWhy) {
    Log::level = 3;
    const std::string jsonError = errorOf([] { (void)runtime::json::parse(R"({"assets": [)"); });
    Assets::libraryPaths["bad"] = write("bad.json", R"({"assets": [)");
    Assets::libraryPaths["array"] = write("array.json", R"([{"id": "a", "path": "a.png"}])");
    Assets::libraryPaths["record"] = write("record.json", R"({"assets": {"id": "a", "path": "a.png"}})");
    Assets::libraryPaths["missing"] = (dir / "missing.json").string();
    write("lib/bad.png", "not a picture");
    write("lib/bad.ogg", "not a sound");
    write("lib/bad.ttf", "not a font");
    const auto preloaded = [&](const char* name, const char* path, const char* type) {
        Assets::libraryPaths[name] = write(std::string("lib/") + name + ".json", std::string(R"({"assets": [{"id": "x", "path": ")") +
                                                                                  path + R"(", "type": ")" + type + R"(", "preload": true}]})");
    };
    preloaded("image", "bad.png", "IMAGE");
    preloaded("sound", "bad.ogg", "SOUND");
    preloaded("font", "bad.ttf", "FONT");
    Assets::libraryPaths["group"] = write("lib/group.json", R"({"assets": [
        {"id": "x", "pathGroup": ["bad.ogg", "bad.png"], "type": "SOUND", "preload": true}]})");
    const std::string lib = (dir / "lib").string();
    const auto noLibrary = [](const char* name) { return std::string("There is no asset library with an ID of \"") + name + "\": "; };
    struct Case {
        const char* name;
        std::string failure;
    };
    const Case cases[] = {
        {"bad", noLibrary("bad") + jsonError},
        {"array", noLibrary("array") + "Invalid asset manifest: the top level is not an object"},
        {"record", noLibrary("record") + R"(Invalid asset manifest: "assets" is not a list)"},
        {"missing", noLibrary("missing") + "Cannot load file: " + (dir / "missing.json").string()},
        {"image", R"(Error loading asset "x": )" + lib + "/bad.png: the data is neither PNG nor JPEG"},
        {"sound", R"(Error loading asset "x": )" + lib + "/bad.ogg: " + kSoundReason},
        {"font", R"(Error loading asset "x": )" + lib + "/bad.ttf: " + kFontReason},
        {"group", R"(Error loading asset "x": none of its files decodes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto future = Assets::loadLibrary(std::string(c.name));
        ASSERT_TRUE(asset_fixture::settle(future));
        ASSERT_TRUE(future->isError);
        EXPECT_EQ(future->error.toString(), c.failure);
    }

    // The preloader's log carries the same reason.
    Log::throwErrors = false;
    Assets::libraries.clear();
    auto preloader = runtime::make<Preloader>();
    preloader->addLibraryName("image");
    testing::internal::CaptureStderr();
    preloader->load();
    asset_fixture::settle([] {
        const auto& pool = wren::_internal::backend::native::NativeHTTPRequest::localThreadPool;
        return Assets::getLibrary("image") && (!pool || (!pool->__activeJobs->hasNext() && !pool->__jobQueue->hasNext()));
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[wren.utils.Preloader] ERROR: Error loading asset \"x\": " + lib + "/bad.png: the data is neither PNG nor JPEG\n");
    EXPECT_FALSE(preloader->complete);

    // Listed but not preloaded: the getters' error says why, with and without the cache, and
    // nothing is cached.
    Log::throwErrors = true;
    Assets::libraryPaths["lazy"] = write("lib/lazy.json", R"({"assets": [
        {"id": "pic", "path": "bad.png", "type": "IMAGE"}, {"id": "tune", "path": "bad.ogg", "type": "SOUND"},
        {"id": "face", "path": "bad.ttf", "type": "FONT"}, {"id": "gone", "path": "gone.png", "type": "IMAGE"}]})");
    auto lazy = Assets::loadLibrary(std::string("lazy"));
    ASSERT_TRUE(asset_fixture::settle(lazy));
    ASSERT_TRUE(lazy->isComplete);
    const std::string prefix = "[wren.utils.Assets] ERROR: Cannot load ";
    const std::string gone = lib + "/gone.png";
    for (const bool useCache : {true, false}) {
        SCOPED_TRACE(useCache);
        EXPECT_EQ(errorOf([&] { (void)Assets::getImage("lazy:pic", useCache); }),
                  prefix + R"(IMAGE asset "lazy:pic": the data is neither PNG nor JPEG)");
        EXPECT_EQ(errorOf([&] { (void)Assets::getAudioBuffer("lazy:tune", useCache); }),
                  prefix + R"(SOUND asset "lazy:tune": )" + kSoundReason);
        EXPECT_EQ(errorOf([&] { (void)Assets::getFont("lazy:face", useCache); }), prefix + R"(FONT asset "lazy:face": )" + kFontReason);
        EXPECT_EQ(errorOf([&] { (void)Assets::getImage("lazy:gone", useCache); }),
                  prefix + R"(IMAGE asset "lazy:gone": cannot open )" + gone + ": No such file or directory");
    }
    Log::throwErrors = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Assets::getImage("lazy:pic"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), prefix + "IMAGE asset \"lazy:pic\": the data is neither PNG nor JPEG\n");
    EXPECT_TRUE(Assets::cache->image.empty() && Assets::cache->audio.empty() && Assets::cache->font.empty());
}

// A font class that reads its face from a file is still made when the file is missing or bad, under
// its preset name and with no face; preloaded, it fails the library naming the file and why, as a
// font listed by path does, instead of completing with nothing to draw with.
TEST_F(AssetTest, AFileFontClassWithoutItsFileFailsThePreloadNamingTheFile) {
    std::ifstream sans("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::string good = write("faces/good.ttf", std::string(std::istreambuf_iterator<char>(sans), {}));
    const std::string bad = write("faces/bad.ttf", "not a font");
    const std::string missing = (dir / "faces" / "missing.ttf").string();
    const std::string folder = (dir / "faces").string();
    struct Case {
        const char* name;
        std::string path;
        std::string failure;  // empty: the preload completes
    };
    const Case cases[] = {
        {"good", good, ""},
        {"missing", missing, "Cannot load file: " + missing},
        {"folder", folder, "Cannot load file: " + folder},
        {"bad", bad, bad + ": " + kFontReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asset_test_classes::FileFont::path = c.path;
        Assets::libraryPaths[c.name] = write(std::string("faces/") + c.name + ".json", R"({"assets": [
            {"id": "face", "className": "__ASSET__test_file_face_ttf", "type": "FONT", "preload": true}]})");
        auto future = Assets::loadLibrary(std::string(c.name));
        ASSERT_TRUE(asset_fixture::settle(future));
        if (c.failure.empty()) {
            ASSERT_TRUE(future->isComplete) << future->error.toString();
            const auto face = Assets::getLibrary(c.name)->cachedFonts.at("face");
            EXPECT_FALSE(face->src.isNull());
            EXPECT_EQ(face->name, "Test File Face");
            continue;
        }
        ASSERT_TRUE(future->isError);
        EXPECT_EQ(future->error.toString(), R"(Error loading asset "face": )" + c.failure);
        // The class itself still makes its font: faceless, under its preset name.
        auto made = runtime::make<asset_test_classes::FileFont>();
        EXPECT_TRUE(made->src.isNull());
        EXPECT_EQ(made->name, "Test File Face");
    }
}

// A library asked for again while its manifest is still being read shares that one load: one
// library is registered and both callers get the same future.
TEST_F(AssetTest, ASecondLoadOfALoadingLibrarySharesTheFirst) {
    write("shared/t.txt", "text");
    Assets::libraryPaths["shared"] = write("shared/library.json", R"({"assets": [{"id": "t", "path": "t.txt", "type": "TEXT", "preload": true}]})");
    auto first = Assets::loadLibrary(std::string("shared"));
    auto second = Assets::loadLibrary(std::string("shared"));
    EXPECT_EQ(first.get(), second.get());
    ASSERT_TRUE(asset_fixture::settle(first));
    ASSERT_TRUE(first->isComplete);
    EXPECT_EQ(first->value.as<AssetLibrary>(), Assets::getLibrary("shared"));
    EXPECT_EQ(Assets::getText("shared:t"), "text");
    // Loaded, the library answers for itself; a failed load leaves the name free to try again.
    EXPECT_TRUE(Assets::loadLibrary(std::string("shared"))->isComplete);
    Assets::libraryPaths["late"] = (dir / "late.json").string();
    auto failed = Assets::loadLibrary(std::string("late"));
    ASSERT_TRUE(asset_fixture::settle(failed));
    ASSERT_TRUE(failed->isError);
    write("late.json", R"({"assets": []})");
    auto retried = Assets::loadLibrary(std::string("late"));
    EXPECT_NE(retried.get(), failed.get());
    ASSERT_TRUE(asset_fixture::settle(retried));
    EXPECT_TRUE(retried->isComplete);
}
