#include <gtest/gtest.h>

#include <cmath>

#include "AssetFixture.h"
#include "runtime/Json.h"
#include "wren/utils/AssetManifest.h"

using runtime::Value;
using wren::utils::AssetManifest;

namespace {
namespace asset_manifest_test {


}  // namespace asset_manifest_test
}  // namespace

TEST(AssetManifest, KeysDefaultsAndTextForms) {
    EXPECT_EQ(AssetManifest::parse(std::nullopt, std::nullopt), nullptr);
    EXPECT_EQ(AssetManifest::parse("", "root"), nullptr);

    auto empty = AssetManifest::parse("{}", std::nullopt);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->assets->items.empty());
    EXPECT_FALSE(empty->name || empty->libraryType || empty->rootPath);
    EXPECT_EQ(empty->libraryArgs, std::vector<std::string>{});
    EXPECT_EQ(empty->version, 2);

    auto full = AssetManifest::parse(
        R"({"name": 7, "libraryType": "x.Lib", "libraryArgs": ["a", 2, true], "version": 3, "unknown": 1,
            "assets": [{"id": "a"}, {"path": "b.png"}], "rootPath": "sub"})",
        std::nullopt);
    EXPECT_EQ(full->name, "7");
    EXPECT_EQ(full->libraryType, "x.Lib");
    EXPECT_EQ(full->libraryArgs, (std::vector<std::string>{"a", "2", "true"}));
    EXPECT_EQ(full->assets->items.size(), 2u);
    EXPECT_EQ(full->rootPath, "sub");
    EXPECT_EQ(full->version, 2);

    EXPECT_FALSE(AssetManifest::parse(R"({"libraryArgs": "x"})", std::nullopt)->libraryArgs);
}

// A manifest of the wrong shape is refused with the reason, never read as an empty library.
TEST(AssetManifest, MalformedShapesAreRefused) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"[1, 2]", "Invalid asset manifest: the top level is not an object"},
        {"[]", "Invalid asset manifest: the top level is not an object"},
        {R"("text")", "Invalid asset manifest: the top level is not an object"},
        {R"({"assets": {"id": "a"}})", R"(Invalid asset manifest: "assets" is not a list)"},
        {R"({"assets": "a.png"})", R"(Invalid asset manifest: "assets" is not a list)"},
        {R"({"assets": null})", R"(Invalid asset manifest: "assets" is not a list)"},
        {R"({"version": 1, "assets": "i5"})", R"(Invalid asset manifest: "assets" is not a list)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(asset_fixture::errorOf([&] { (void)AssetManifest::parse(c.json, "root"); }), c.error);
    }
}

// The file's "rootPath" is confined like an entry path: it stays inside the folder the manifest
// was loaded from, except that the application's "manifest" folder may name the folder beside it.
TEST(AssetManifest, RootPathStaysInsideTheLoadFolder) {
    struct Case {
        std::optional<std::string> loadRoot;
        const char* fileRoot;
        const char* result;  // the root, or the refusal
    };
    const Case cases[] = {
        {"lib", "sub/dir", "lib/sub/dir"},
        {"lib", "sub/../other", "lib/sub/../other"},
        {"lib", "../../..", R"(Refused asset root path "../../..": outside the library root)"},
        {"lib", "..", R"(Refused asset root path "..": outside the library root)"},
        {"lib", "sub/../../x", R"(Refused asset root path "sub/../../x": outside the library root)"},
        {"lib", "/etc", R"(Refused asset root path "/etc": absolute path)"},
        {"lib", "C:/data", R"(Refused asset root path "C:/data": absolute path)"},
        {"lib", "https://example.com/x", R"(Refused asset root path "https://example.com/x": a URL in a local library)"},
        {"", "../x", R"(Refused asset root path "../x": outside the library root)"},
        {"app/manifest", "../", "app/manifest/../"},
        {"app/manifest", "../assets", "app/manifest/../assets"},
        {"app/manifest", "../..", R"(Refused asset root path "../..": outside the library root)"},
        {"http://host/lib", "sub", "http://host/lib/sub"},
        {"http://host/lib", "../..", R"(Refused asset root path "../..": outside the library root)"},
        {std::nullopt, "../x", "../x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadRoot.value_or("(null)") + " + " + c.fileRoot);
        const std::string json = std::string(R"({"rootPath": ")") + c.fileRoot + R"(", "assets": []})";
        std::string result;
        try {
            result = AssetManifest::parse(json, c.loadRoot)->rootPath.value_or("(null)");
        } catch (const runtime::Exception& e) {
            result = e.message();
        }
        EXPECT_EQ(result, c.result);
    }
}

TEST(AssetManifest, VersionRuleChoosesHowAssetsAreRead) {
    const std::string serialized = R"("aoy2:idy1:ay4:sizei7goy4:pathy5:b.pnggh")";
    struct Case {
        const char* version;  // JSON text of the "version" value, or null for no key
        bool serializedForm;
    };
    const Case cases[] = {
        {nullptr, false}, {"null", false}, {"3", false}, {"2.5", false},
        {"2", true},      {"1", true},     {"true", true}, {"false", true}, {"\"9\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "(no key)");
        const std::string versionKey = c.version ? std::string("\"version\": ") + c.version + ", " : "";
        const std::string json = "{" + versionKey + "\"assets\": " +
                                 (c.serializedForm ? serialized : R"([{"id": "a", "size": 7}, {"path": "b.png"}])") + "}";
        auto manifest = AssetManifest::parse(json, std::nullopt);
        ASSERT_NE(manifest, nullptr);
        ASSERT_EQ(manifest->assets->items.size(), 2u);
        EXPECT_EQ(manifest->assets->items[0].field("id").toString(), "a");
        EXPECT_EQ(manifest->assets->items[0].field("size").toInt32(), 7);
        EXPECT_EQ(manifest->assets->items[1].field("path").toString(), "b.png");
        EXPECT_EQ(manifest->version, 2);
    }
}

TEST(AssetManifest, OldAssetListsAreReadAsPlainDataOnly) {
    using asset_fixture::errorOf;
    auto parsed = AssetManifest::parse(R"({"version": 1, "assets": "ay5:a%20bu2nzi-4d0.5tfkmpR0oy1:xR0gh"})", std::nullopt);
    const auto& items = parsed->assets->items;
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0].toString(), "a b");
    EXPECT_TRUE(items[1].isNull() && items[2].isNull() && items[3].isNull());
    EXPECT_EQ(items[5].toInt32(), -4);
    EXPECT_EQ(items[6].toFloat(), 0.5);
    EXPECT_TRUE(std::isnan(items[9].toFloat()));
    EXPECT_EQ(items[11].toFloat(), INFINITY);
    EXPECT_EQ(items[12].toString(), "a b");
    EXPECT_EQ(items[13].field("x").toString(), "a b");

    struct Case {
        const char* assets;
        const char* error;
    };
    const Case refused[] = {
        {"acy3:Fooy1:xi1gh", "Class not found Foo"},
        {"aAy3:Fooh", "Class not found Foo"},
        {"awy3:Fooy1:X:0h", "Enum not found Foo"},
        {"axy4:boomh", "Thrown value not allowed at position 1"},
        {"ar0h", "Invalid reference"},
        {"ay9:abch", "Invalid string length"},
        {"aR3h", "Invalid string reference"},
        {"aoi1i2gh", "Invalid object key"},
        {"aoy1:a", "Invalid char  at position 6"},
        {"a?h", "Invalid char ? at position 1"},
        {"ai1", "Invalid char  at position 3"},
        {"au0h", "Invalid null run"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.assets);
        const std::string json = std::string(R"({"version": 2, "assets": ")") + c.assets + "\"}";
        EXPECT_EQ(errorOf([&] { (void)AssetManifest::parse(json, std::nullopt); }), c.error);
    }
    EXPECT_EQ(errorOf([] { (void)AssetManifest::parse(R"({"version": 2, "assets": []})", std::nullopt); }),
              "Invalid serialized assets: not a text");
    // A list that is no array is refused rather than read half.
    EXPECT_EQ(errorOf([] { (void)AssetManifest::parse(R"({"version": 2, "assets": "og"})", std::nullopt); }),
              R"(Invalid asset manifest: "assets" is not a list)");
}

TEST(AssetManifest, MalformedJsonRaisesTheReadersText) {
    for (const char* text : {"{", "{\"assets\": [}", "nul"}) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            (void)runtime::json::parse(text);
        } catch (const runtime::Exception& e) {
            expected = e.message();
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(asset_fixture::errorOf([&] { (void)AssetManifest::parse(text, std::nullopt); }), expected);
    }
}

TEST(AssetManifest, RootRule) {
    struct Case {
        std::optional<std::string> argument;
        const char* file;  // the "rootPath" JSON member, or null for none
        std::optional<std::string> root;
    };
    const Case cases[] = {
        {"B", R"("rootPath": "S")", "B/S"},
        {"B", nullptr, "B"},
        {"B", R"("rootPath": "")", "B"},
        {std::nullopt, R"("rootPath": "S")", "S"},
        {"", R"("rootPath": "S")", "S"},
        {std::nullopt, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.value_or("(null)") + " / " + (c.file ? c.file : "(none)"));
        const std::string json = std::string("{") + (c.file ? c.file : "") + "}";
        EXPECT_EQ(AssetManifest::parse(json, c.argument)->rootPath, c.root);
    }
}

TEST(AssetManifest, PathRules) {
    struct Case {
        std::optional<std::string> path;
        std::optional<std::string> resolved;
    };
    const Case paths[] = {
        {"lib.bundle", "lib.bundle/library.json"},
        {"lib.bundle/", "lib.bundle/library.json"},
        {"lib.bundle//", "lib.bundle/library.json"},
        {"lib.bundle?v=2", "lib.bundle/library.json?v=2"},
        {"dir\\lib.bundle\\", "dir/lib.bundle/library.json"},
        {"a\\b.json", "a\\b.json"},
        {"manifest/default.json/", "manifest/default.json/"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : paths) {
        SCOPED_TRACE(c.path.value_or("(null)"));
        EXPECT_EQ(AssetManifest::__resolvePath(c.path), c.resolved);
    }
    struct RootCase {
        std::optional<std::string> root;
        std::string path;
        std::string result;
    };
    const RootCase roots[] = {
        {std::nullopt, "lib.bundle/library.json", "lib.bundle"},
        {std::nullopt, "lib.bundle", "lib.bundle"},
        {std::nullopt, "a/b/default.json", "a/b"},
        {std::nullopt, "a\\b\\default.json", "a/b"},
        {std::nullopt, "default.json", ""},
        {std::nullopt, "/", ""},
        {std::nullopt, "x.bundle?q=1", "x.bundle"},
        {"", "lib.bundle/library.json", ""},
        {"R", "anything", "R"},
    };
    for (const RootCase& c : roots) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AssetManifest::__resolveRootPath(c.root, c.path), c.result);
    }
    EXPECT_EQ(wren::utils::directoryOf(".."), "..");
    EXPECT_EQ(wren::utils::directoryOf("a/.."), "a");
}

TEST_F(AssetTest, ManifestLoadsFromAFileWithItsFolderAsRoot) {
    const std::string path = write("manifest/default.json", R"({"rootPath": "../assets", "assets": []})");
    auto future = AssetManifest::loadFromFile(path);
    ASSERT_TRUE(asset_fixture::settle(future));
    ASSERT_TRUE(future->isComplete);
    auto manifest = future->value.as<AssetManifest>();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->rootPath, (dir / "manifest").string() + "/../assets");

    write("lib.bundle/library.json", R"({"name": "lib"})");
    auto bundledLoad = AssetManifest::loadFromFile((dir / "lib.bundle").string());
    asset_fixture::settle(bundledLoad);
    auto bundled = bundledLoad->value.as<AssetManifest>();
    ASSERT_NE(bundled, nullptr);
    EXPECT_EQ(bundled->name, "lib");
    EXPECT_EQ(bundled->rootPath, (dir / "lib.bundle").string());

    EXPECT_EQ(AssetManifest::loadFromFile(std::nullopt), nullptr);
    auto missing = AssetManifest::loadFromFile((dir / "missing.json").string());
    asset_fixture::settle(missing);
    EXPECT_TRUE(missing->isError);
    EXPECT_EQ(AssetManifest::fromBytes(wren::utils::Bytes::alloc(0), std::nullopt), nullptr);
    EXPECT_EQ(AssetManifest::fromBytes(nullptr, std::nullopt), nullptr);
}
