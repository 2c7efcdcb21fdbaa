// Byte buffers over the native library: whole-file reads and decompression.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/system/Endian.h"
#include "wren/utils/Bytes.h"

using namespace wren::utils;
using runtime::Ref;

namespace {

class BytesNative : public testing::Test {
protected:
    static void SetUpTestSuite() { wren::_internal::backend::native::NativeCFFI::__init(); }
};

std::vector<uint8_t> bytesOf(const Ref<Bytes>& b) {
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < b->length; ++i) out.push_back(static_cast<uint8_t>(b->get(i)));
    return out;
}

// One stored (uncompressed) deflate block holding `data`: enough to drive every path.
std::vector<uint8_t> storedBlock(const std::string& data) {
    const auto n = static_cast<uint16_t>(data.size());
    std::vector<uint8_t> out = {0x01, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> zlibStream(const std::string& data) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    std::vector<uint8_t> out = {0x78, 0x01};
    const auto block = storedBlock(data);
    out.insert(out.end(), block.begin(), block.end());
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}

std::vector<uint8_t> gzipStream(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    std::vector<uint8_t> out = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 0xff};
    const auto block = storedBlock(data);
    out.insert(out.end(), block.begin(), block.end());
    const auto size = static_cast<uint32_t>(data.size());
    for (uint32_t v : {crc, size}) {
        for (int shift : {0, 8, 16, 24}) out.push_back(static_cast<uint8_t>(v >> shift));
    }
    return out;
}

Ref<Bytes> buffer(const std::vector<uint8_t>& v) {
    return Bytes::_new(static_cast<int32_t>(v.size()), runtime::make<BytesData>(v));
}

}  // namespace

TEST_F(BytesNative, FromFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("bytes_native_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto full = dir / "full.bin";
    const auto empty = dir / "empty.bin";
    std::ofstream(full, std::ios::binary) << std::string("ab\0cd", 5);
    std::ofstream(empty, std::ios::binary).flush();

    auto read = Bytes::fromFile(full.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(bytesOf(read), (std::vector<uint8_t>{'a', 'b', 0, 'c', 'd'}));
    EXPECT_FALSE(Bytes::fromFile(empty.string()));  // empty reads as missing
    EXPECT_FALSE(Bytes::fromFile((dir / "missing.bin").string()));
    std::filesystem::remove_all(dir);
}

TEST_F(BytesNative, Decompress) {
    const std::string text = "quobbling along";
    const std::vector<uint8_t> expected(text.begin(), text.end());
    struct Case {
        const char* name;
        CompressionAlgorithm algorithm;
        std::vector<uint8_t> input;
        bool decodes;
    };
    const Case cases[] = {
        {"zlib", CompressionAlgorithm::ZLIB, zlibStream(text), true},
        {"gzip", CompressionAlgorithm::GZIP, gzipStream(text), true},
        {"raw deflate", CompressionAlgorithm::DEFLATE, storedBlock(text), true},
        {"zlib given to gzip", CompressionAlgorithm::GZIP, zlibStream(text), false},
        {"garbage as lzma", CompressionAlgorithm::LZMA, {1, 2, 3, 4}, false},
        {"garbage as zlib", CompressionAlgorithm::ZLIB, {1, 2, 3, 4}, false},
        {"unknown algorithm", static_cast<CompressionAlgorithm>(7), zlibStream(text), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = Bytes::decompress(buffer(c.input), c.algorithm);
        if (!c.decodes) {
            EXPECT_FALSE(out);
            continue;
        }
        ASSERT_TRUE(out);
        EXPECT_EQ(bytesOf(out), expected);
    }
}

TEST_F(BytesNative, DecompressByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.utils.Bytes");
    ASSERT_TRUE(info);
    const runtime::Value zlib = compressionAlgorithmEnum().create("ZLIB");
    const runtime::Value args[] = {runtime::Value(buffer(zlibStream("abc"))), zlib};
    auto out = info->getStatic("decompress").call(args).as<Bytes>();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->length, 3);
    // Only an algorithm's own value or index names one: anything else is refused, never taken as one.
    const runtime::Value notAnAlgorithm[] = {runtime::Value(wren::system::endianEnum().singleton(0)),
                                             runtime::Value("ZLIB"), runtime::Value(1.5), runtime::Value()};
    for (const runtime::Value& algorithm : notAnAlgorithm) {
        SCOPED_TRACE(algorithm.toString());
        const runtime::Value refused[] = {args[0], algorithm};
        try {
            (void)info->getStatic("decompress").call(refused);
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid Cast");
        }
    }
}
