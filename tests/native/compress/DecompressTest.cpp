#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "TestBytes.h"
#include "runtime/NativeEntry.h"

namespace {

using runtime::Value;
using testsupport::asTestBytes;
using testsupport::bytesValue;
using Decompressor = runtime::native::FunctionType<"ooo">;

Decompressor entry(const char* name) {
    const auto* e = runtime::native::findEntry(name);
    EXPECT_NE(e, nullptr) << name;
    EXPECT_EQ(e->signature, "ooo");
    return reinterpret_cast<Decompressor>(e->function);
}

std::vector<uint8_t> deflateWith(const std::string& text, int windowBits) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&zs, text.size()) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<uint8_t> lzmaAlone(const std::string& text) {
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 6);
    lzma_stream ls = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&ls, &opt), LZMA_OK);
    std::vector<uint8_t> out(text.size() + 1024);
    ls.next_in = reinterpret_cast<const uint8_t*>(text.data());
    ls.avail_in = text.size();
    ls.next_out = out.data();
    ls.avail_out = out.size();
    EXPECT_EQ(lzma_code(&ls, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(ls.total_out);
    lzma_end(&ls);
    return out;
}

std::string largerText() {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "line " + std::to_string(i * 7919 % 1000) + " of the larger text\n";
    return s;
}

struct Format {
    const char* entry;
    std::vector<uint8_t> (*compress)(const std::string&);
};

const Format kFormats[] = {
    {"wren_zlib_decompress", [](const std::string& t) { return deflateWith(t, MAX_WBITS); }},
    {"wren_gzip_decompress", [](const std::string& t) { return deflateWith(t, MAX_WBITS + 16); }},
    {"wren_deflate_decompress", [](const std::string& t) { return deflateWith(t, -MAX_WBITS); }},
    {"wren_lzma_decompress", lzmaAlone},
};

}  // namespace

TEST(Decompress, TextsRoundTripThroughEveryFormat) {
    for (const auto& format : kFormats) {
        for (const std::string& text : {std::string("abc"), largerText(), std::string()}) {
            Value input = bytesValue(format.compress(text));
            Value output = bytesValue();
            Value result = entry(format.entry)(input, output);
            ASSERT_NE(asTestBytes(result), nullptr) << format.entry << " " << text.size();
            EXPECT_EQ(result.asObject(), output.asObject());
            EXPECT_EQ(asTestBytes(result)->text(), text) << format.entry;
        }
    }
}

TEST(Decompress, DataThatDoesNotDecompressAnswersNull) {
    const std::string text = largerText();
    auto zlibData = deflateWith(text, MAX_WBITS);
    auto truncated = zlibData;
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* entry;
        std::vector<uint8_t> input;
    };
    const Case cases[] = {
        {"wren_gzip_decompress", zlibData},                       // a zlib stream is not gzip
        {"wren_zlib_decompress", deflateWith(text, MAX_WBITS + 16)},
        {"wren_zlib_decompress", truncated},
        {"wren_deflate_decompress", {0xff, 0xff, 0xff}},
        {"wren_lzma_decompress", zlibData},
        {"wren_zlib_decompress", {}},
    };
    for (const auto& c : cases) {
        Value output = bytesValue({9});
        EXPECT_TRUE(entry(c.entry)(bytesValue(c.input), output).isNull()) << c.entry;
        EXPECT_EQ(asTestBytes(output)->bytes, std::vector<uint8_t>{9}) << "output left untouched";
    }
    // Values that are not byte blocks.
    EXPECT_TRUE(entry("wren_zlib_decompress")(Value(), bytesValue()).isNull());
    EXPECT_TRUE(entry("wren_zlib_decompress")(bytesValue(zlibData), Value("text")).isNull());
}

TEST(Decompress, LzmaHeadersAskingForHugeDictionariesAreRefused) {
    // An lzma header (properties, a 4 GiB dictionary, unknown size) and two bytes of data: the
    // decoder once allocated what the header asked for before finding the data short.
    const std::vector<uint8_t> greedy = {0x5D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    runtime::native::clearFailure();
    Value output = bytesValue({9});
    EXPECT_TRUE(entry("wren_lzma_decompress")(bytesValue(greedy), output).isNull());
    EXPECT_NE(runtime::native::lastFailure().find("memory"), std::string::npos) << runtime::native::lastFailure();
    EXPECT_EQ(asTestBytes(output)->bytes, std::vector<uint8_t>{9});
}
