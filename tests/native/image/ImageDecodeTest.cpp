#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "NativeEntryCall.h"
#include "TinyPng.h"
#include "TestBytes.h"
#include "runtime/NativeEntry.h"
#include "runtime/Value.h"

namespace {

using runtime::Value;
using testsupport::asTestBytes;
using testsupport::bytesValue;
using testsupport::nativeEntry;

struct PngFixture {
    const char* name;
    int colorType;
    int bitDepth;
    std::vector<int> samples;  // 2 x 2 pixels, channel samples at the file's depth
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    std::vector<int> transparentColor;  // grey or RGB sample that means "transparent"
    bool interlaced;
    std::vector<uint8_t> expected;  // RGBA, 16 bytes
};

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;  // palette index
    }
}

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void noFlush(png_structp) {}

// Writes a 2 x 2 PNG of the fixture's colour type and depth with libpng itself.
std::vector<uint8_t> encodePng(const PngFixture& f) {
    const int width = 2, height = 2, channels = channelsOf(f.colorType);
    std::vector<std::vector<uint8_t>> rows(height);
    for (int y = 0; y < height; ++y) {
        auto& row = rows[y];
        const int perRow = width * channels;
        if (f.bitDepth == 16) {
            for (int i = 0; i < perRow; ++i) {
                int v = f.samples[y * perRow + i];
                row.push_back(static_cast<uint8_t>(v >> 8));
                row.push_back(static_cast<uint8_t>(v & 0xFF));
            }
        } else {
            // Samples packed most significant bits first.
            int bits = 0, acc = 0;
            for (int i = 0; i < perRow; ++i) {
                acc = (acc << f.bitDepth) | f.samples[y * perRow + i];
                bits += f.bitDepth;
                if (bits == 8) {
                    row.push_back(static_cast<uint8_t>(acc));
                    bits = acc = 0;
                }
            }
            if (bits) row.push_back(static_cast<uint8_t>(acc << (8 - bits)));
        }
    }
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << f.name;
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty()) png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()), nullptr);
    if (!f.transparentColor.empty()) {
        png_color_16 c{};
        if (f.transparentColor.size() == 1) {
            c.gray = static_cast<png_uint_16>(f.transparentColor[0]);
        } else {
            c.red = static_cast<png_uint_16>(f.transparentColor[0]);
            c.green = static_cast<png_uint_16>(f.transparentColor[1]);
            c.blue = static_cast<png_uint_16>(f.transparentColor[2]);
        }
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> grey(std::initializer_list<std::pair<int, int>> valueAlpha) {
    std::vector<uint8_t> out;
    for (auto [v, a] : valueAlpha) out.insert(out.end(), {uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(a)});
    return out;
}

const std::vector<uint8_t> kRgba = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 250, 251, 252, 255};

std::vector<PngFixture> fixtures() {
    const std::vector<png_color> palette4 = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    const std::vector<uint8_t> paletteExpected = {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 255};
    return {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 0}, {}, {}, {}, false, grey({{0, 255}, {255, 255}, {255, 255}, {0, 255}})},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}, {}, {}, {}, false, grey({{0, 255}, {85, 255}, {170, 255}, {255, 255}})},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, {0, 5, 10, 15}, {}, {}, {}, false, grey({{0, 255}, {85, 255}, {170, 255}, {255, 255}})},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, {0, 50, 100, 255}, {}, {}, {}, false, grey({{0, 255}, {50, 255}, {100, 255}, {255, 255}})},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, {0, 50 * 257, 100 * 257, 65535}, {}, {}, {}, false,
         grey({{0, 255}, {50, 255}, {100, 255}, {255, 255}})},
        {"grey with a transparent value", PNG_COLOR_TYPE_GRAY, 8, {0, 50, 100, 255}, {}, {}, {50}, false,
         grey({{0, 255}, {50, 0}, {100, 255}, {255, 255}})},
        {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 0, 20, 128, 30, 255, 40, 7}, {}, {}, {}, false,
         grey({{10, 0}, {20, 128}, {30, 255}, {40, 7}})},
        {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16,
         {10 * 257, 0, 20 * 257, 128 * 257, 30 * 257, 65535, 40 * 257, 7 * 257}, {}, {}, {}, false,
         grey({{10, 0}, {20, 128}, {30, 255}, {40, 7}})},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}, {}, {}, {}, false, kRgba},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16,
         {257, 514, 771, 1028, 1285, 1542, 1799, 2056, 2313, 250 * 257, 251 * 257, 252 * 257}, {}, {}, {}, false, kRgba},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}, {}, {},
         {4, 5, 6}, false, {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 255, 250, 251, 252, 255}},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 250, 251, 252, 255}, {}, {},
         {}, false, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 250, 251, 252, 255}},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16,
         {257, 514, 771, 0, 1028, 1285, 1542, 64 * 257, 1799, 2056, 2313, 128 * 257, 250 * 257, 251 * 257, 252 * 257,
          65535},
         {}, {}, {}, false, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 250, 251, 252, 255}},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 250, 251, 252, 255}, {},
         {}, {}, true, {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 250, 251, 252, 255}},
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, {0, 1, 1, 0}, {{255, 0, 0}, {0, 0, 255}}, {}, {}, false,
         {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255}},
        {"palette 2-bit with alpha", PNG_COLOR_TYPE_PALETTE, 2, {0, 1, 2, 3}, palette4, {0, 128}, {}, false, paletteExpected},
        {"palette 4-bit with alpha", PNG_COLOR_TYPE_PALETTE, 4, {0, 1, 2, 3}, palette4, {0, 128}, {}, false, paletteExpected},
        {"palette 8-bit with alpha", PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3}, palette4, {0, 128}, {}, false, paletteExpected},
    };
}

// The program's empty image buffer: a zero-length byte view in "data".
Value emptyBuffer() {
    Value buffer = Value::object();
    buffer.setField("data", bytesValue());
    buffer.setField("width", 0);
    buffer.setField("height", 0);
    return buffer;
}

Value loadBytes(const std::vector<uint8_t>& encoded, const Value& buffer) {
    return nativeEntry<"ooo">("wren_image_load_bytes")(bytesValue(encoded), buffer);
}

std::vector<uint8_t> encodeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

}  // namespace

TEST(ImageDecode, PngOfEveryColourTypeDecodesToStraightRgba) {
    for (const auto& f : fixtures()) {
        auto encoded = encodePng(f);
        ASSERT_FALSE(encoded.empty()) << f.name;
        Value buffer = emptyBuffer();
        Value result = loadBytes(encoded, buffer);
        ASSERT_FALSE(result.isNull()) << f.name;
        EXPECT_EQ(result.asObject(), buffer.asObject()) << f.name;
        EXPECT_EQ(buffer.field("width").toInt32(), 2) << f.name;
        EXPECT_EQ(buffer.field("height").toInt32(), 2) << f.name;
        EXPECT_EQ(asTestBytes(buffer.field("data"))->bytes, f.expected) << f.name;
    }
}

TEST(ImageDecode, BrokenOrForeignDataFailsWithoutTouchingTheBuffer) {
    const auto whole = encodePng(fixtures()[11]);
    std::vector<std::vector<uint8_t>> inputs = {{}, {'a', 'b', 'c'}};
    for (size_t cut : {size_t(8), size_t(20), size_t(40), whole.size() / 2, whole.size() - 1}) {
        inputs.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    auto corrupt = whole;
    corrupt[whole.size() / 2] ^= 0x5A;  // breaks a chunk's checksum
    inputs.push_back(corrupt);
    const auto jpeg = encodeJpeg(16, 16, 200, 100, 50);
    inputs.emplace_back(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    for (size_t i = 0; i < inputs.size(); ++i) {
        Value buffer = emptyBuffer();
        EXPECT_TRUE(loadBytes(inputs[i], buffer).isNull()) << i;
        EXPECT_TRUE(asTestBytes(buffer.field("data"))->bytes.empty()) << i;
        EXPECT_EQ(buffer.field("width").toInt32(), 0) << i;
    }
    // A buffer without a byte view to fill, or bytes that are not a byte block.
    Value noData = Value::object();
    EXPECT_TRUE(loadBytes(whole, noData).isNull());
    EXPECT_TRUE(nativeEntry<"ooo">("wren_image_load_bytes")(Value("png"), emptyBuffer()).isNull());
}

namespace {

// A copy of `png` whose header declares another size, its checksum made right again.
std::vector<uint8_t> pngDeclaring(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));  // type and body of IHDR
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// A copy of `jpeg` whose frame header declares another size.
std::vector<uint8_t> jpegDeclaring(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8), jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8), jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<uint8_t> progressiveJpeg() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(16 * 3, 90);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

}  // namespace

// Pictures whose headers declare more than their data can hold are refused from the header,
// before their pixels are allocated (and, as it was, cleared) only to find the data short.
TEST(ImageDecode, DeclaredSizesAreCheckedBeforeAnythingIsAllocated) {
    const auto png = testsupport::TinyPng::make(1, 1, {0x10203040});
    const auto jpeg = encodeJpeg(16, 16, 10, 20, 30);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* reason;
    };
    const Case cases[] = {
        {"PNG of 20000 x 20000", pngDeclaring(png, 20000, 20000), "too large"},
        {"PNG of 16384 x 16385", pngDeclaring(png, 16384, 16385), "too large"},
        {"PNG of 8000 x 8000 in one small block", pngDeclaring(png, 8000, 8000), "too short"},
        {"JPEG of 20000 x 20000", jpegDeclaring(jpeg, 20000, 20000), "too large"},
        {"progressive JPEG of 63256 x 65283", jpegDeclaring(progressiveJpeg(), 63256, 65283), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::native::clearFailure();
        Value buffer = emptyBuffer();
        EXPECT_TRUE(loadBytes(c.data, buffer).isNull());
        EXPECT_NE(runtime::native::lastFailure().find(c.reason), std::string::npos) << runtime::native::lastFailure();
    }
    // The progressive layout still decodes at its real size.
    Value buffer = emptyBuffer();
    ASSERT_FALSE(loadBytes(progressiveJpeg(), buffer).isNull());
    EXPECT_EQ(asTestBytes(buffer.field("data"))->bytes.size(), 16u * 16u * 4u);
}

// libpng's own reports go nowhere but the failure reason.
TEST(ImageDecode, BrokenPngsWriteNothingToStandardError) {
    auto png = testsupport::TinyPng::make(2, 2, {1, 2, 3, 4});
    auto badCrc = png;
    badCrc.back() ^= 1;
    auto badFilter = png;
    badFilter[41 + 7] = 9;  // the first row's filter type, inside the stored block
    for (const auto& data : {badCrc, badFilter, pngDeclaring(png, 0, 2), std::vector<uint8_t>(png.begin(), png.end() - 20)}) {
        testing::internal::CaptureStderr();
        (void)loadBytes(data, emptyBuffer());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(ImageDecode, JpegDecodesOpaque) {
    Value buffer = emptyBuffer();
    ASSERT_FALSE(loadBytes(encodeJpeg(16, 8, 200, 100, 50), buffer).isNull());
    EXPECT_EQ(buffer.field("width").toInt32(), 16);
    EXPECT_EQ(buffer.field("height").toInt32(), 8);
    const auto& px = asTestBytes(buffer.field("data"))->bytes;
    ASSERT_EQ(px.size(), 16u * 8u * 4u);
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_NEAR(px[i], 200, 3);
        EXPECT_NEAR(px[i + 1], 100, 3);
        EXPECT_NEAR(px[i + 2], 50, 3);
        EXPECT_EQ(px[i + 3], 255);
    }
}

TEST(ImageDecode, FilesAreReadWhole) {
    const auto dir = std::filesystem::temp_directory_path() / ("quobbler-image-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "pixel.png").string();
    const auto fixture = fixtures()[11];
    const auto encoded = encodePng(fixture);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()),
                                                static_cast<std::streamsize>(encoded.size()));

    Value buffer = emptyBuffer();
    ASSERT_FALSE(nativeEntry<"ooo">("wren_image_load_file")(Value(path), buffer).isNull());
    EXPECT_EQ(asTestBytes(buffer.field("data"))->bytes, fixture.expected);
    EXPECT_TRUE(nativeEntry<"ooo">("wren_image_load_file")(Value(path + ".missing"), emptyBuffer()).isNull());

    Value bytes = bytesValue();
    EXPECT_EQ(nativeEntry<"soo">("wren_bytes_read_file")(path, bytes).asObject(), bytes.asObject());
    EXPECT_EQ(asTestBytes(bytes)->bytes, encoded);
    Value untouched = bytesValue();
    EXPECT_TRUE(nativeEntry<"soo">("wren_bytes_read_file")(path + ".missing", untouched).isNull());
    EXPECT_TRUE(asTestBytes(untouched)->bytes.empty());
    std::filesystem::remove_all(dir);
}
