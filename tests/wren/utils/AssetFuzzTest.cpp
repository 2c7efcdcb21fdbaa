// Mutated manifests and bundles: every outcome is a library, a null or a runtime error text;
// nothing crashes, hangs or touches memory it does not own (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "AssetFixture.h"
#include "TinyPng.h"
#include "ZipBuilder.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetManifest.h"

using asset_fixture::bytesFrom;
using asset_fixture::bytesOf;
using wren::utils::AssetBundle;
using wren::utils::AssetLibrary;
using wren::utils::AssetManifest;
using testsupport::ZipEntrySpec;

namespace {
namespace asset_fuzz_test {

std::vector<uint8_t> mutate(std::vector<uint8_t> data, std::mt19937& rng) {
    static const uint8_t interesting[] = {0, 0xFF, 0x7F, 0x80, '"', '.', '/', ':', '\\', '{', '[', 'a', 'o', 'y', 'u', '9', 8};
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const size_t at = data.empty() ? 0 : rng() % data.size();
        switch (rng() % 6) {
            case 0: if (!data.empty()) data[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
            case 1: if (!data.empty()) data[at] = interesting[rng() % sizeof interesting]; break;
            case 2: data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng())); break;
            case 3: if (!data.empty()) data.erase(data.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 4: data.resize(at); break;
            default:
                if (data.size() > 8) {
                    const size_t from = rng() % (data.size() - 4);
                    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(from),
                                data.begin() + static_cast<std::ptrdiff_t>(from + 4));
                }
        }
    }
    return data;
}


}  // namespace asset_fuzz_test
}  // namespace

TEST_F(AssetTest, TenThousandMutatedManifestsAndBundles) {
    using namespace asset_fuzz_test;
    wren::utils::Log::level = 0;
    const std::vector<std::vector<uint8_t>> manifests = {
        bytesFrom(R"({"name": "default", "rootPath": "assets", "assets": [
            {"id": "img", "path": "images/a.png", "type": "IMAGE", "size": 300, "preload": true},
            {"id": "snd", "pathGroup": ["s.ogg", "s.wav"], "type": "SOUND"},
            {"path": "data/map.json", "type": "TEXT", "preload": true},
            {"id": "emb", "className": "__ASSET__test_hello_txt", "type": "BINARY", "preload": true}]})"),
        bytesFrom(R"({"version": 1, "libraryType": "test.assets.CustomLibrary", "libraryArgs": ["a"],
            "assets": "aoy2:idy1:ay4:pathy5:a.txty4:typey4:TEXTy7:preloadtgoR0y1:bR2y3:b.pnggh"})"),
    };
    ZipEntrySpec image{"images/a.png", testsupport::TinyPng::make(2, 1, {0x11223344, 0x55667788})};
    image.method = 8;
    ZipEntrySpec described{"data/d.txt", bytesFrom("described entry")};
    described.method = 8;
    described.descriptor = true;
    const std::vector<std::vector<uint8_t>> bundles = {
        testsupport::ZipBuilder()
            .add(image)
            .add(described)
            .stored("data/t.txt", "text")
            .stored("library.json", R"({"assets": [{"id": "a", "path": "images/a.png", "type": "IMAGE"},
                {"id": "d", "path": "data/d.txt", "type": "TEXT"}, {"path": "data/t.txt"}]})")
            .build(),
        testsupport::ZipBuilder().stored("dir/", "").deflated("dir/x.bin", std::string(300, 'x')).build(),
    };
    std::mt19937 rng(20261212);
    int libraries = 0;
    int refused = 0;
    const std::string root = dir.string();
    for (int round = 0; round < 10000; ++round) {
        const bool bundle = round % 2 == 1;
        const auto& seeds = bundle ? bundles : manifests;
        const auto input = mutate(seeds[static_cast<size_t>(round / 2) % seeds.size()], rng);
        try {
            runtime::Ref<AssetLibrary> library;
            if (bundle) {
                library = AssetLibrary::fromBundle(AssetBundle::fromBytes(bytesOf(input)));
            } else {
                library = AssetLibrary::fromManifest(AssetManifest::parse(std::string(input.begin(), input.end()), root));
            }
            if (!library) continue;
            ++libraries;
            for (const auto& [id, type] : library->types) {
                (void)library->exists(id, type);
                (void)library->getPath(id);
                (void)library->getBytes(id);
            }
        } catch (const runtime::Exception&) {
            ++refused;
        }
    }
    EXPECT_GT(libraries, 500);
    EXPECT_GT(refused, 500);
}
