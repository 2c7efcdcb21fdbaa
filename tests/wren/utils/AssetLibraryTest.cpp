#include <gtest/gtest.h>

#include <cstdint>

#include <thread>

#include "AssetFixture.h"
#include "AssetTestClasses.h"
#include "TinyPng.h"
#include "wren/app/FutureWork.h"
#include "wren/system/ThreadPool.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/Preloader.h"
#include "runtime/ClassInfo.h"

using asset_fixture::bytesOf;
using runtime::Ref;
using asset_fixture::errorOf;
using runtime::Value;
using wren::utils::AssetLibrary;
using wren::utils::AssetManifest;
using wren::utils::Bytes;
using wren::utils::Log;

namespace {
namespace asset_library_test {

Ref<AssetLibrary> libraryOf(const std::string& json, const std::optional<std::string>& root = std::nullopt) {
    return AssetLibrary::fromManifest(AssetManifest::parse(json, root));
}


// A library whose bytes arrive when the test says so.
class HeldLibrary : public AssetLibrary {
public:
    Ref<wren::app::Future> loadBytes(const std::string& id) override {
        auto promise = runtime::make<wren::app::Promise>();
        pending[id] = promise;
        return promise->future;
    }
    std::map<std::string, Ref<wren::app::Promise>> pending;
};

}  // namespace asset_library_test
}  // namespace

using namespace asset_library_test;

TEST(AssetLibrary, PathNormalisation) {
    const std::pair<const char*, const char*> cases[] = {
        {"assets/images/a.png", "assets/images/a.png"},
        {"a//b/c.png", "a/b/c.png"},
        {"a///b", "a//b"},
        {"a\\/b", "a/b"},
        {"a\\\\b", "a/b"},
        {"http://host//x//y", "http://host/x/y"},
        {"https://h//a", "https://h/a"},
        {"./a/./b/../c", "./a/c"},
        {"../../x", "../../x"},
        {"a/../../x", "x"},
        {"a/..", "a/.."},
        {"a/./b", "a/b"},
        {"./", "./"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(AssetLibrary::__resolvePath(in), out);
    }
}

TEST(AssetLibrary, FromManifestFillsTheMaps) {
    auto library = libraryOf(R"({"assets": [
        {"id": "img", "path": "images/a.png", "type": "IMAGE", "size": 300.9, "preload": true},
        {"path": "data/b.bin", "type": "BINARY", "preload": 1},
        {"id": "snd", "pathGroup": ["s.ogg", "s.wav"], "type": "SOUND", "size": "12"},
        {"id": "txt", "path": "t.txt", "type": "TEXT", "preload": false, "size": true},
        {"id": "img", "path": "images/a.png", "type": "IMAGE", "size": 300, "preload": true},
        {"id": "pic", "className": "__ASSET__test_picture_png", "type": "IMAGE"},
        {"id": "nope", "className": "test.assets.Gadget", "type": "IMAGE"}
    ]})", "root");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->paths.at("img"), "root/images/a.png");
    EXPECT_EQ(library->paths.at("data/b.bin"), "root/data/b.bin");
    EXPECT_EQ(library->pathGroups.at("snd"), (std::vector<std::string>{"root/s.ogg", "root/s.wav"}));
    EXPECT_EQ(library->getPath("snd"), "root/s.ogg");
    EXPECT_EQ(library->sizes.at("img"), 300);
    EXPECT_EQ(library->sizes.at("data/b.bin"), 100);
    EXPECT_EQ(library->sizes.at("snd"), 0);
    EXPECT_EQ(library->sizes.at("txt"), 1);
    EXPECT_EQ(library->types.at("snd"), "SOUND");
    EXPECT_TRUE(library->preload.at("data/b.bin"));
    EXPECT_FALSE(library->preload.at("txt"));
    // Counted once per preloaded entry: img twice, the binary once.
    EXPECT_EQ(library->bytesTotal, 700);
    EXPECT_EQ(library->classTypes.at("pic"), &asset_test_classes::EmbeddedPicture::classInfo());
    // A class that is no generated embedded asset is never made: its entry holds no class.
    EXPECT_EQ(library->classTypes.at("nope"), nullptr);
    const int before = asset_test_classes::Gadget::made;
    EXPECT_EQ(library->getImage("nope"), nullptr);
    EXPECT_EQ(asset_test_classes::Gadget::made, before);

    auto old = AssetManifest::parse(R"({"assets": [{"id": "a", "size": 5, "preload": true}]})", std::nullopt);
    old->version = 1;
    EXPECT_EQ(AssetLibrary::fromManifest(old)->sizes.at("a"), 100);
    EXPECT_EQ(AssetLibrary::fromManifest(nullptr), nullptr);
}

TEST_F(AssetTest, LibraryTypeNamesOnlyRegisteredLibraryClasses) {
    struct Case {
        const char* type;
        bool made;
    };
    const Case cases[] = {{"", false},
                          {"test.assets.Gadget", false},
                          {"no.such.Library", false},
                          {"wren.utils.CompressionAlgorithm", false},
                          {"test.assets.CustomLibrary", true},
                          {"wren.utils.AssetLibrary", true}};
    Log::level = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int gadgets = asset_test_classes::Gadget::made;
        testing::internal::CaptureStderr();
        auto library = libraryOf(std::string(R"({"libraryType": ")") + c.type + R"(", "libraryArgs": ["x", 2]})");
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(asset_test_classes::Gadget::made, gadgets);
        if (c.made) {
            ASSERT_NE(library, nullptr);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(library, nullptr);
            EXPECT_EQ(out, std::string("[wren.utils.AssetLibrary] WARNING: Could not find library type: ") + c.type + "\n");
        }
    }
    auto custom = libraryOf(R"({"libraryType": "test.assets.CustomLibrary", "libraryArgs": ["x", 2]})");
    auto* typed = dynamic_cast<asset_test_classes::CustomLibrary*>(custom.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->args, (std::vector<std::string>{"x", "2"}));
}

TEST(AssetLibrary, EntryPathsStayInsideTheLibraryRoot) {
    struct Case {
        const char* root;
        const char* entry;  // JSON of one entry
        const char* error;  // null: accepted
    };
    const Case cases[] = {
        {"lib", R"({"path": "../secret.txt"})", R"(Refused asset path "../secret.txt": outside the library root)"},
        {"lib", R"({"path": "a/../../x"})", R"(Refused asset path "a/../../x": outside the library root)"},
        {"lib", R"({"path": "a\\..\\..\\x"})", R"(Refused asset path "a\..\..\x": outside the library root)"},
        {"lib", R"({"path": "/etc/passwd"})", R"(Refused asset path "/etc/passwd": absolute path)"},
        {"lib", R"({"path": "C:\\x.png"})", R"(Refused asset path "C:\x.png": absolute path)"},
        {"lib", R"({"path": "\\\\server\\x"})", R"(Refused asset path "\\server\x": absolute path)"},
        {"lib", R"({"path": "http://evil/x.png"})", R"(Refused asset path "http://evil/x.png": a URL in a local library)"},
        {"lib", R"({"pathGroup": ["ok.ogg", "../x.ogg"]})", R"(Refused asset path "../x.ogg": outside the library root)"},
        {"lib", R"({"path": "a/../b/./c.png"})", nullptr},
        {"../up", R"({"path": "images/a.png"})", nullptr},
        {"https://cdn.example", R"({"path": "https://cdn.example/x.png"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string json = std::string(R"({"assets": [{"id": "first", "path": "fine.png"}, )") + c.entry + "]}";
        auto manifest = AssetManifest::parse(json, c.root);
        if (c.error) {
            // Refused before anything is filled in.
            auto library = runtime::make<AssetLibrary>();
            EXPECT_EQ(errorOf([&] { library->__fromManifest(manifest); }), c.error);
            EXPECT_TRUE(library->paths.empty());
        } else {
            EXPECT_NE(AssetLibrary::fromManifest(manifest), nullptr);
        }
    }
}

TEST(AssetLibrary, ExistsAndGetAssetByKind) {
    auto library = libraryOf(R"({"assets": [
        {"id": "b", "type": "BINARY"}, {"id": "t", "type": "TEXT"}, {"id": "i", "type": "IMAGE"},
        {"id": "s", "type": "SOUND"}, {"id": "m", "type": "MUSIC"}, {"id": "x", "type": "ODD"}, {"id": "n"}
    ]})");
    struct Case {
        const char* id;
        std::optional<std::string> type;
        bool exists;
    };
    const Case cases[] = {
        {"b", "BINARY", true}, {"b", "TEXT", true},   {"b", "IMAGE", false}, {"t", "BINARY", true},
        {"t", "IMAGE", false}, {"t", std::nullopt, true}, {"s", "MUSIC", true}, {"m", "SOUND", true},
        {"x", "ODD", true},    {"x", "BINARY", true}, {"x", "TEXT", false},  {"n", std::nullopt, false},
        {"n", "BINARY", false}, {"unknown", "BINARY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " as " + c.type.value_or("null"));
        EXPECT_EQ(library->exists(c.id, c.type), c.exists);
    }
    EXPECT_TRUE(library->isLocal("whatever", std::nullopt));
    EXPECT_EQ(errorOf([&] { (void)library->getAsset("b", "TEMPLATE"); }), "Not sure how to get template: b");
    EXPECT_EQ(errorOf([&] { (void)library->getAsset("b", "ODD"); }), "Unknown asset type: ODD");
    EXPECT_EQ(errorOf([&] { (void)library->getAsset("b", std::nullopt); }), "Unknown asset type: null");
}

TEST_F(AssetTest, SynchronousGetters) {
    const auto png = testsupport::TinyPng::make(1, 1, {0x11223344});
    write("lib/a.png", png);
    write("lib/notes.txt", "hello notes");
    auto library = libraryOf(R"({"assets": [
        {"id": "a", "path": "a.png", "type": "IMAGE"},
        {"id": "notes", "path": "notes.txt", "type": "TEXT"},
        {"id": "hello", "className": "__ASSET__test_hello_txt", "type": "TEXT"},
        {"id": "pic", "className": "__ASSET__test_picture_png", "type": "IMAGE"},
        {"id": "ghost", "path": "ghost.png", "className": "no.such.Class", "type": "IMAGE"}
    ]})", (dir / "lib").string());
    auto image = library->getImage("a");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(image->getPixel32(0, 0)), 0x11223344u);
    EXPECT_NE(library->getImage("a"), image);  // files are not kept by the library
    EXPECT_EQ(library->getText("notes"), "hello notes");
    EXPECT_EQ(library->getText("hello"), "hello");
    EXPECT_NE(dynamic_cast<asset_test_classes::EmbeddedPicture*>(library->getImage("pic").get()), nullptr);
    EXPECT_EQ(errorOf([&] { (void)library->getImage("hello"); }), "Invalid Cast");
    EXPECT_EQ(errorOf([&] { (void)library->getBytes("pic"); }), "Invalid Cast");
    EXPECT_EQ(library->getImage("ghost"), nullptr);
    EXPECT_EQ(library->getBytes("ghost"), nullptr);
    EXPECT_EQ(library->getBytes("unknown"), nullptr);

    library->cachedText["t"] = "cached";
    auto first = library->getBytes("t");
    EXPECT_EQ(asset_fixture::textOf(first), "cached");
    EXPECT_EQ(library->getBytes("t"), first);
    // Bytes held in the cache are never decoded for another kind.
    library->cachedBytes["raw"] = bytesOf(png);
    EXPECT_EQ(library->getImage("raw"), nullptr);
}

TEST(AssetLibrary, ProgressOfOneAssetIsScaledToItsSize) {
    auto library = runtime::make<AssetLibrary>();
    library->sizes["a"] = 300;
    library->promise = runtime::make<wren::app::Promise_wren_utils_AssetLibrary>();
    library->bytesLoadedCache.emplace();
    struct Step {
        int32_t loaded, total, credited;
    };
    const Step steps[] = {{0, 100, 0}, {50, 100, 150}, {100, 100, 300}, {200, 100, 300}, {20, 100, 60}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.loaded << "/" << s.total);
        library->load_onProgress("a", s.loaded, s.total);
        EXPECT_EQ(library->bytesLoaded, s.credited);
    }
    library->load_onProgress("b", 500, 0);  // no size: the count itself
    EXPECT_EQ(library->bytesLoaded, 560);
    library->sizes["c"] = 300;
    library->load_onProgress("c", 500, 0);
    EXPECT_EQ(library->bytesLoaded, 860);

    // Completion adds only what progress has not credited yet.
    library->assetsTotal = 10;
    library->__assetLoaded(std::string("c"));
    EXPECT_EQ(library->bytesLoaded, 860);
    library->load_onProgress("a", 10, 100);
    library->__assetLoaded(std::string("a"));
    EXPECT_EQ(library->bytesLoaded, 860 - 60 + 300);

    // Counts written by name at the int's limit step on as the int wraps.
    auto atLimit = runtime::make<AssetLibrary>();
    atLimit->assetsLoaded = INT32_MAX;
    atLimit->assetsTotal = INT32_MIN;
    atLimit->__assetLoaded(std::string("x"));
    EXPECT_EQ(atLimit->assetsLoaded, INT32_MIN);
}

TEST_F(AssetTest, PreloadingCountsAndLogsEachAsset) {
    Log::level = 5;
    auto library = libraryOf(R"({"assets": [
        {"id": "hello", "className": "__ASSET__test_hello_txt", "type": "TEXT", "preload": true, "size": 10},
        {"id": "pic", "className": "__ASSET__test_picture_png", "type": "IMAGE", "preload": true, "size": 20},
        {"id": "tpl", "path": "t.tpl", "type": "TEMPLATE", "preload": true},
        {"id": "later", "path": "l.bin", "type": "BINARY"}
    ]})");
    std::vector<std::string> progress;
    testing::internal::CaptureStdout();
    auto future = library->load();
    future->onProgress([&](int32_t a, int32_t b) { progress.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    const auto out = asset_fixture::lines(testing::internal::GetCapturedStdout());
    ASSERT_TRUE(future->isComplete);
    EXPECT_EQ(future->value.as<AssetLibrary>(), library);
    EXPECT_TRUE(library->loaded);
    EXPECT_EQ(library->assetsTotal, 3);
    EXPECT_EQ(library->assetsLoaded, 3);
    EXPECT_EQ(library->bytesLoaded, 30);
    EXPECT_EQ(library->cachedText.at("hello"), "hello");
    EXPECT_EQ(out, (std::vector<std::string>{
                       "[wren.utils.AssetLibrary] Preloading asset: hello [TEXT]",
                       "[wren.utils.AssetLibrary] Loaded asset: hello [TEXT] (0/1)",
                       "[wren.utils.AssetLibrary] Preloading asset: pic [IMAGE]",
                       "[wren.utils.AssetLibrary] Loaded asset: pic [IMAGE] (1/2)",
                       "[wren.utils.AssetLibrary] Preloading asset: tpl [TEMPLATE]",
                   }));
    // Loaded: every later call is a new, settled future.
    auto again = library->load();
    EXPECT_NE(again, future);
    EXPECT_TRUE(again->isComplete);

    auto empty = runtime::make<AssetLibrary>();
    auto done = empty->load();
    EXPECT_TRUE(done->isComplete);
    EXPECT_EQ(empty->assetsTotal, 1);
    EXPECT_EQ(empty->assetsLoaded, 1);
}

TEST(AssetLibrary, PreloadingThatFinishesLater) {
    auto library = runtime::make<HeldLibrary>();
    for (const char* id : {"a", "b"}) {
        library->types[id] = "BINARY";
        library->preload[id] = true;
        library->sizes[id] = 100;
    }
    library->bytesTotal = 200;
    std::vector<std::string> seen;
    auto future = library->load();
    EXPECT_EQ(library->load(), future);
    future->onProgress([&](int32_t a, int32_t b) { seen.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    future->onComplete([&](const Value&) { seen.emplace_back("complete"); });
    library->pending.at("a")->progress(5, 10);
    library->pending.at("a")->complete(Value(Bytes::ofString("A")));
    EXPECT_FALSE(future->isComplete);
    library->pending.at("b")->complete(Value(Bytes::ofString("B")));
    EXPECT_EQ(seen, (std::vector<std::string>{"50/200", "100/200", "200/200", "complete"}));
    EXPECT_EQ(asset_fixture::textOf(library->cachedBytes.at("b")), "B");
    library->pending.clear();

    auto failing = runtime::make<HeldLibrary>();
    failing->types["x"] = "BINARY";
    failing->preload["x"] = true;
    auto failed = failing->load();
    failing->pending.at("x")->error(Value("boom"));
    EXPECT_EQ(failed->error.toString(), "Error loading asset \"x\": boom");
    EXPECT_EQ(failing->load(), failed);
    failing->pending.clear();
    auto quiet = runtime::make<AssetLibrary>();
    quiet->promise = runtime::make<wren::app::Promise_wren_utils_AssetLibrary>();
    quiet->load_onError("y", Value(""));
    EXPECT_EQ(quiet->promise->future->error.toString(), "Error loading asset \"y\"");
}

// Mended: a sound whose embedded class is no byte buffer used to throw out of `load` and leave
// the library's future pending for ever; the preload now fails with the cast error.
TEST(AssetLibrary, AFailedCastWhilePreloadingFailsThePreload) {
    auto library = libraryOf(R"({"assets": [
        {"id": "snd", "className": "__ASSET__test_picture_png", "type": "SOUND", "preload": true}
    ]})");
    auto future = library->load();
    ASSERT_TRUE(future->isError);
    EXPECT_EQ(future->error.toString(), "Error loading asset \"snd\": Invalid Cast");
    EXPECT_FALSE(library->loaded);
}

TEST(AssetLibrary, SoundsSharingAFileShareTheirBuffer) {
    auto library = runtime::make<AssetLibrary>();
    library->pathGroups["a"] = {"x.ogg", "x.wav"};
    library->pathGroups["b"] = {"y.ogg", "x.wav"};
    library->pathGroups["c"] = {"z.ogg"};
    auto buffer = runtime::make<wren::media::AudioBuffer>();
    library->loadAudioBuffer_onComplete("a", buffer);
    EXPECT_EQ(library->cachedAudioBuffers.at("a"), buffer);
    EXPECT_EQ(library->cachedAudioBuffers.at("b"), buffer);
    EXPECT_FALSE(library->cachedAudioBuffers.contains("c"));
}

TEST_F(AssetTest, LoadImageDecodesHeldBytesAndMovesThem) {
    auto library = runtime::make<AssetLibrary>();
    library->cachedBytes["img"] = bytesOf(testsupport::TinyPng::make(1, 1, {0x01020304}));
    auto future = library->loadImage("img");
    asset_fixture::settle(future);
    ASSERT_TRUE(future->isComplete);
    EXPECT_FALSE(library->cachedBytes.contains("img"));
    ASSERT_NE(library->cachedImages.at("img"), nullptr);
    EXPECT_EQ(future->value.as<wren::graphics::Image>(), library->cachedImages.at("img"));
}

// Sizes add up in 64 bits: two preloaded entries of 2e9 units total 4e9, and the progress the
// library reports in 32-bit counts keeps the fraction loaded.
TEST(AssetLibrary, ByteTotalsCountIn64Bits) {
    auto manifest = AssetManifest::parse(R"({"assets": [
        {"id": "a", "path": "a.txt", "type": "TEXT", "size": 2000000000, "preload": true},
        {"id": "b", "path": "b.txt", "type": "TEXT", "size": 2000000000, "preload": true},
        {"id": "c", "path": "c.txt", "type": "TEXT", "size": 2000000000}]})",
                                         std::nullopt);
    auto library = AssetLibrary::fromManifest(manifest);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->bytesTotal, 4000000000LL);
    library->cachedText["a"] = "held";
    library->cachedText["b"] = "held";
    auto future = library->load();
    ASSERT_TRUE(future->isComplete);
    EXPECT_EQ(library->bytesLoaded, 4000000000LL);

    struct Case {
        int64_t loaded, total;
        int32_t loadedUnits, totalUnits;
    };
    const Case cases[] = {
        {150, 300, 150, 300},
        {2147483647, 2147483647, 2147483647, 2147483647},
        {2000000000, 4000000000, 1073741823, 2147483647},
        {4000000000, 4000000000, 2147483647, 2147483647},
        {0, 6000000000, 0, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + "/" + std::to_string(c.total));
        EXPECT_EQ(AssetLibrary::progressUnits(c.loaded, c.total), std::make_pair(c.loadedUnits, c.totalUnits));
    }

    // The preloader adds the libraries' totals in 64 bits too, and reports them scaled.
    auto preloader = runtime::make<wren::utils::Preloader>();
    std::vector<std::string> progress;
    preloader->onProgress->add([&](int32_t a, int32_t b) { progress.push_back(std::to_string(a) + "/" + std::to_string(b)); });
    preloader->addLibrary(library);
    preloader->addLibrary(library);
    preloader->load();
    EXPECT_TRUE(preloader->complete);
    EXPECT_EQ(preloader->bytesTotal, 8000000000LL);
    EXPECT_EQ(preloader->bytesLoaded, 8000000000LL);
    EXPECT_EQ(progress.back(), "2147483647/2147483647");
}
