#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "TinyPng.h"
#include "ZipBuilder.h"
#include "wren/_internal/format/ZipReader.h"
#include "wren/utils/AssetBundle.h"

using asset_fixture::bytesFrom;
using asset_fixture::bytesOf;
using asset_fixture::textOf;
using runtime::Ref;
using runtime::Value;
using testsupport::ZipBuilder;
using testsupport::ZipEntrySpec;
using wren::utils::AssetBundle;
using wren::utils::AssetLibrary;

namespace {
namespace asset_bundle_test {

std::string archiveError(const std::vector<uint8_t>& archive) {
    try {
        (void)AssetBundle::fromBytes(bytesOf(archive));
    } catch (const runtime::Exception& e) {
        return e.message();
    }
    return "no error";
}


}  // namespace asset_bundle_test
}  // namespace

using namespace asset_bundle_test;

TEST_F(AssetTest, BundleReadsEveryKindOfEntryInArchiveOrder) {
    ZipEntrySpec unsignedDescriptor{"c.txt", bytesFrom("third, described without a signature")};
    unsignedDescriptor.method = 8;
    unsignedDescriptor.descriptor = true;
    unsignedDescriptor.descriptorSignature = false;
    ZipEntrySpec storedDescriptor{"d.bin", bytesFrom("stored with sizes after")};
    storedDescriptor.descriptor = true;
    ZipEntrySpec utf8{"é.txt", bytesFrom("utf-8 name")};
    utf8.flags = 0x0800 | 0x0002;
    const auto archive = ZipBuilder()
                             .stored("a.txt", "first")
                             .deflated("images/b.txt", "second, deflated")
                             .add(unsignedDescriptor)
                             .add(storedDescriptor)
                             .deflated("e.txt", std::string(100000, 'e'), true)
                             .stored("folder/", "")
                             .add(utf8)
                             .stored("a.txt", "replaced")
                             .build();
    auto bundle = AssetBundle::fromBytes(bytesOf(archive));
    EXPECT_EQ(bundle->paths, (std::vector<std::string>{"a.txt", "images/b.txt", "c.txt", "d.bin", "e.txt", "folder/",
                                                       "é.txt", "a.txt"}));
    EXPECT_EQ(textOf(bundle->data.at("a.txt")), "replaced");
    EXPECT_EQ(textOf(bundle->data.at("images/b.txt")), "second, deflated");
    EXPECT_EQ(textOf(bundle->data.at("c.txt")), "third, described without a signature");
    EXPECT_EQ(textOf(bundle->data.at("d.bin")), "stored with sizes after");
    EXPECT_EQ(textOf(bundle->data.at("e.txt")), std::string(100000, 'e'));
    EXPECT_EQ(bundle->data.at("folder/")->length, 0);

    auto future = AssetBundle::loadFromBytes(bytesOf(archive));
    bool heard = false;
    future->onComplete([&](const Value& v) { heard = v.as<AssetBundle>() != nullptr; });
    EXPECT_TRUE(heard);
}

TEST_F(AssetTest, HostileBundlesAreRefusedWithTheirFault) {
    const auto good = ZipBuilder().stored("a.txt", "hello").build();
    ZipEntrySpec encrypted{"a", bytesFrom("x")};
    encrypted.flags = 0x1;
    ZipEntrySpec strongFlag{"a", bytesFrom("x")};
    strongFlag.flags = 0x40;
    ZipEntrySpec bzip{"a", bytesFrom("x")};
    bzip.method = 12;
    ZipEntrySpec badCrc{"a.txt", bytesFrom("hello")};
    badCrc.crc = 0x12345678;
    ZipEntrySpec badCrcDeflated = badCrc;
    badCrcDeflated.method = 8;
    ZipEntrySpec twoSizes{"a.txt", bytesFrom("hello")};
    twoSizes.size = 4;
    ZipEntrySpec shortInflate{"a.txt", bytesFrom("hello")};
    shortInflate.method = 8;
    shortInflate.size = 9;
    ZipEntrySpec notDeflate{"a.txt", bytesFrom("hello")};
    notDeflate.method = 8;
    notDeflate.rawData = bytesFrom("\xff\xff\xff");
    ZipEntrySpec hugeDeclared{"big", {}};
    hugeDeclared.method = 8;
    hugeDeclared.rawData = std::vector<uint8_t>(320000, 0);
    hugeDeclared.size = 300u << 20;
    ZipEntrySpec impossible{"big", {}};
    impossible.method = 8;
    impossible.rawData = std::vector<uint8_t>(10, 0);
    impossible.size = 1u << 20;
    // A bomb that lies about its size: 65 KB of deflate that expands to 10 MB, declared as 100.
    ZipEntrySpec bomb{"bomb", std::vector<uint8_t>(100, 'A')};
    bomb.method = 8;
    bomb.rawData = testsupport::deflateBomb(40000);
    ZipEntrySpec describedBadCrc{"a.txt", bytesFrom("hello")};
    describedBadCrc.method = 8;
    describedBadCrc.descriptor = true;
    describedBadCrc.crc = 1;

    struct Case {
        const char* what;
        std::vector<uint8_t> archive;
        const char* error;
    };
    std::vector<Case> cases = {
        {"empty", {}, "Invalid zip archive: truncated at byte 0"},
        {"no central directory", ZipBuilder().stored("a.txt", "hello").build(false),
         "Invalid zip archive: truncated at byte 40"},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 20), "Invalid zip archive: truncated header at byte 0"},
        {"truncated data", std::vector<uint8_t>(good.begin(), good.begin() + 38), "Invalid zip archive: entry \"a.txt\" is truncated"},
        {"unknown record", bytesFrom("PK\x05\x05zzzz"), "Invalid zip archive: unknown record at byte 0"},
        {"encrypted", ZipBuilder().add(encrypted).build(), "Invalid zip archive: unsupported flags 1"},
        {"strong encryption", ZipBuilder().add(strongFlag).build(), "Invalid zip archive: unsupported flags 64"},
        {"bzip2", ZipBuilder().add(bzip).build(), "Invalid zip archive: unsupported compression method 12"},
        {"stored CRC", ZipBuilder().add(badCrc).build(), "Invalid zip archive: CRC mismatch in entry \"a.txt\""},
        {"deflated CRC", ZipBuilder().add(badCrcDeflated).build(), "Invalid zip archive: CRC mismatch in entry \"a.txt\""},
        {"stored sizes", ZipBuilder().add(twoSizes).build(), "Invalid zip archive: stored entry \"a.txt\" has two sizes"},
        {"inflated size", ZipBuilder().add(shortInflate).build(), "Invalid zip archive: entry \"a.txt\" holds 5 bytes, not 9"},
        {"not deflate", ZipBuilder().add(notDeflate).build(), "Invalid zip archive: entry \"a.txt\" does not inflate"},
        {"over the limit", ZipBuilder().add(hugeDeclared).build(),
         "Invalid zip archive: an entry of 314572800 bytes is over the size limit"},
        {"impossible ratio", ZipBuilder().add(impossible).build(), "Invalid zip archive: entry \"big\" declares an impossible size"},
        {"lying bomb", ZipBuilder().add(bomb).build(), "Invalid zip archive: entry \"bomb\" holds 10320001 bytes, not 100"},
        {"descriptor CRC", ZipBuilder().add(describedBadCrc).build(),
         "Invalid zip archive: entry \"a.txt\" has no valid data descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(archiveError(c.archive), c.error);
    }
}

TEST_F(AssetTest, BundleEntryCountAndTotalSizeAreLimited) {
    ZipBuilder many;
    for (int i = 0; i < 20; ++i) many.stored("f" + std::to_string(i), "x");
    const auto archive = many.build();
    auto input = bytesOf(archive);
    wren::_internal::format::ZipLimits limits;
    limits.maxEntries = 10;
    EXPECT_THROW((void)wren::_internal::format::ZipReader(*input, limits).read(), runtime::Exception);
    limits = {};
    limits.maxTotalSize = 15;
    try {
        (void)wren::_internal::format::ZipReader(*input, limits).read();
        ADD_FAILURE() << "read past the total size limit";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Invalid zip archive: the entries together are over the size limit");
    }
    EXPECT_EQ(wren::_internal::format::ZipReader(*input).read().size(), 20u);
}

TEST_F(AssetTest, LibraryFromABundle) {
    const auto png = testsupport::TinyPng::make(1, 1, {0xAABBCCDD});
    ZipEntrySpec image{"images/a.png", png};
    image.method = 8;
    const auto withManifest = ZipBuilder()
                                  .add(image)
                                  .deflated("data/notes.txt", "some notes")
                                  .stored("data/raw.bin", "raw")
                                  .stored("library.json", R"({"assets": [
                                      {"id": "a", "path": "images/a.png", "type": "IMAGE"},
                                      {"id": "notes", "path": "data/notes.txt", "type": "TEXT"},
                                      {"path": "data/raw.bin"},
                                      {"id": "tpl", "path": "data/raw.bin", "type": "TEMPLATE"},
                                      {"id": "gone", "path": "missing.txt", "type": "TEXT"}
                                  ]})")
                                  .build();
    auto library = AssetLibrary::fromBundle(AssetBundle::fromBytes(bytesOf(withManifest)));
    ASSERT_NE(library, nullptr);
    auto decoded = library->getImage("a");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(decoded->getPixel32(0, 0)), 0xAABBCCDDu);
    EXPECT_EQ(library->getImage("a"), decoded);
    EXPECT_EQ(library->getPath("a"), std::nullopt);
    EXPECT_EQ(library->getText("notes"), "some notes");
    EXPECT_EQ(textOf(library->getBytes("data/raw.bin")), "raw");
    EXPECT_EQ(library->types.at("tpl"), "TEMPLATE");
    EXPECT_EQ(textOf(library->cachedBytes.at("tpl")), "raw");
    EXPECT_EQ(library->cachedText.at("gone"), std::nullopt);
    EXPECT_FALSE(library->types.contains("library.json"));
    EXPECT_EQ(library->bytesTotal, 0);
    EXPECT_TRUE(library->load()->isComplete);

    const auto plain = ZipBuilder().stored("dir/", "").deflated("dir/x.bin", "xx").build();
    auto binary = AssetLibrary::fromBundle(AssetBundle::fromBytes(bytesOf(plain)));
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->types.at("dir/"), "BINARY");
    EXPECT_EQ(textOf(binary->getBytes("dir/x.bin")), "xx");

    wren::utils::Log::level = 3;
    testing::internal::CaptureStderr();
    const auto unknownType = ZipBuilder().stored("library.json", R"({"libraryType": "no.Such"})").build();
    EXPECT_EQ(AssetLibrary::fromBundle(AssetBundle::fromBytes(bytesOf(unknownType))), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[wren.utils.AssetLibrary] WARNING: Could not find library type: no.Such\n");
    const auto emptyManifest = ZipBuilder().stored("library.json", "").build();
    EXPECT_EQ(AssetLibrary::fromBundle(AssetBundle::fromBytes(bytesOf(emptyManifest))), nullptr);
}
