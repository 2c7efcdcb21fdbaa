#include "native/image/ImageDecode.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "native/file/ReadFile.h"
#include "runtime/NativeCodes.h"
#include "runtime/NativeEntry.h"

namespace native::image {

namespace {
namespace image_decode_detail {

// Anything larger than the shared limit is refused from its header, before a byte is allocated
// for it.
bool pixelsFit(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && runtime::native::image_limit::fits(width, height);
}

// Deflate expands at most 1032-fold, so compressed picture data shorter than this cannot hold
// the rows its header declares: such a file is refused before its pixels are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The total length of the PNG's IDAT chunks, as far as the data holds them.
uint64_t pngImageDataLength(const uint8_t* data, size_t length) {
    uint64_t total = 0;
    size_t at = 8;
    // Ends: each pass moves past one chunk, its 12 bytes of frame at least, or stops.
    while (length - at >= 12) {
        const uint32_t chunk = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
                               uint32_t{data[at + 3]};
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) total += std::min<uint64_t>(chunk, length - at - 12);
        if (chunk > length - at - 12) break;
        at += 12 + static_cast<size_t>(chunk);
    }
    return total;
}

// Allocations between a decoder's setjmp and its clean-up must not throw past that clean-up.
template <class T>
bool reserveOrFail(std::vector<T>& v, size_t count) {
    try {
        v.reserve(count);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// State that must survive a longjmp out of the decoders lives on the heap, behind a pointer set
// before setjmp.
struct PngState {
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t at = 0;
    DecodedImage image;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> row;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (count > state->length - state->at) png_error(png, "truncated data");
    std::memcpy(out, state->data + state->at, count);
    state->at += count;
}

void pngWarning(png_structp, png_const_charp) {}

void pngError(png_structp png, png_const_charp message) {
    runtime::native::setFailure(std::string("PNG: ") + (message ? message : "bad data"));
    png_longjmp(png, 1);
}

bool pngDecodeInto(PngState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, pngRead);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (!pixelsFit(width, height)) png_error(png, "picture too large");
    const uint64_t fileRowBits = uint64_t{width} * png_get_bit_depth(png, info) * png_get_channels(png, info);
    const uint64_t rawBytes = uint64_t{height} * (1 + (fileRowBits + 7) / 8);
    if (rawBytes > (pngImageDataLength(state->data, state->length) + 1) * kMaxDeflateRatio)
        png_error(png, "the data is too short for the picture it declares");
    int colorType = png_get_color_type(png, info);
    // Every colour type and depth becomes 8-bit RGBA: palettes and low depths expand,
    // transparency chunks become alpha, grey becomes RGB, 16-bit samples keep their high byte
    // scaled, and pictures without alpha get an opaque one.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row size");

    state->image.width = static_cast<int32_t>(width);
    state->image.height = static_cast<int32_t>(height);
    auto& pixels = state->image.pixels;
    if (passes == 1) {
        // Rows are appended as they decode, so a file cut short never has its whole picture
        // allocated and cleared first.
        if (!reserveOrFail(pixels, rowBytes * height) || !reserveOrFail(state->row, rowBytes)) png_error(png, "out of memory");
        state->row.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, state->row.data(), nullptr);
            pixels.insert(pixels.end(), state->row.begin(), state->row.end());
        }
    } else {
        // Interlaced passes fill every row a little at a time: the whole picture is needed at once.
        if (!reserveOrFail(pixels, rowBytes * height) || !reserveOrFail(state->rows, height)) png_error(png, "out of memory");
        pixels.resize(rowBytes * height);
        state->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = pixels.data() + static_cast<size_t>(y) * rowBytes;
        png_read_image(png, state->rows.data());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo) {
    {
        char message[JMSG_LENGTH_MAX] = {};
        cinfo->err->format_message(cinfo, message);
        runtime::native::setFailure(std::string("JPEG: ") + message);
    }
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void jpegOutputMessage(j_common_ptr) {}

struct JpegState {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    DecodedImage image;
    std::vector<uint8_t> row;
};

// libjpeg's own buffers for a multi-scan picture hold two bytes a sample for up to four colour
// components; beyond that and a fixed allowance for tables it refuses to allocate.
constexpr uint64_t kJpegBytesPerPixel = 8;
constexpr uint64_t kJpegFixedMemory = 32u << 20;

bool jpegDecodeInto(JpegState* state, const uint8_t* data, size_t length) {
    auto& cinfo = state->cinfo;
    cinfo.err = jpeg_std_error(&state->error.manager);
    state->error.manager.error_exit = jpegErrorExit;
    state->error.manager.output_message = jpegOutputMessage;
    if (setjmp(state->error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        runtime::native::setFailure("JPEG: no image in the data");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    // The size is checked from the header, and libjpeg held to what a picture of that size needs,
    // before jpeg_start_decompress: that is where it allocates (and clears) whole-picture buffers.
    jpeg_calc_output_dimensions(&cinfo);
    if (!pixelsFit(cinfo.output_width, cinfo.output_height) || cinfo.output_components != 4) {
        runtime::native::setFailure("JPEG: the picture is too large or has an unusual colour layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const uint64_t pixelCount = uint64_t{cinfo.output_width} * cinfo.output_height;
    cinfo.mem->max_memory_to_use = static_cast<long>(pixelCount * kJpegBytesPerPixel + kJpegFixedMemory);
    jpeg_start_decompress(&cinfo);
    const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * 4;
    state->image.width = static_cast<int32_t>(cinfo.output_width);
    state->image.height = static_cast<int32_t>(cinfo.output_height);
    auto& pixels = state->image.pixels;
    if (!reserveOrFail(pixels, rowBytes * cinfo.output_height) || !reserveOrFail(state->row, rowBytes)) {
        runtime::native::setFailure("JPEG: out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    state->row.resize(rowBytes);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = state->row.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        // A picture cut short is a failure, not grey rows; it stops at the first missing one.
        if (state->error.manager.num_warnings > 0) {
            runtime::native::setFailure("JPEG: the data ends before the picture does");
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        pixels.insert(pixels.end(), state->row.begin(), state->row.end());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace image_decode_detail
}  // namespace

std::optional<DecodedImage> decodePng(const uint8_t* data, size_t length) {
    using namespace image_decode_detail;
    auto state = std::make_unique<PngState>();
    state->data = data;
    state->length = length;
    if (!pngDecodeInto(state.get())) return std::nullopt;
    return std::move(state->image);
}

std::optional<DecodedImage> decodeJpeg(const uint8_t* data, size_t length) {
    using namespace image_decode_detail;
    if (length == 0 || length > std::numeric_limits<unsigned long>::max()) {
        runtime::native::setFailure("JPEG: no data");
        return std::nullopt;
    }
    auto state = std::make_unique<JpegState>();
    if (!jpegDecodeInto(state.get(), data, length)) return std::nullopt;
    return std::move(state->image);
}

std::optional<DecodedImage> decodeImage(const uint8_t* data, size_t length) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) {
        runtime::native::setFailure("no image data");
        return std::nullopt;
    }
    if (length >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return decodePng(data, length);
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, length);
    runtime::native::setFailure("the data is neither PNG nor JPEG");
    return std::nullopt;
}

namespace {
namespace image_entries_detail {

using runtime::Value;

// Fills the program's empty image buffer: its byte view gets the pixels, then width and height.
Value fillBuffer(std::optional<DecodedImage> decoded, const Value& buffer) {
    if (!decoded) return nullptr;  // the decoder recorded why
    auto* data = runtime::native::byteBlockOf(runtime::native::valField(buffer, "data"));
    if (!data) return runtime::native::failed("the image buffer has no byte data to fill");
    data->blockAssign(std::move(decoded->pixels));
    runtime::native::allocField(buffer, "width", decoded->width);
    runtime::native::allocField(buffer, "height", decoded->height);
    return buffer;
}

Value imageLoadBytes(const Value& bytes, const Value& buffer) {
    const auto* block = runtime::native::byteBlockOf(bytes);
    if (!block) return runtime::native::failed("the image bytes are not a byte buffer");
    if (!buffer.isObject()) return runtime::native::failed("no image buffer to fill");
    return fillBuffer(decodeImage(block->blockData(), block->blockLength()), buffer);
}

Value imageLoadFile(const Value& path, const Value& buffer) {
    if (!path.isString()) return runtime::native::failed("the path is not a string");
    if (!buffer.isObject()) return runtime::native::failed("no image buffer to fill");
    auto bytes = file::readWholeFile(path.asString());
    if (!bytes) return nullptr;
    return fillBuffer(decodeImage(bytes->data(), bytes->size()), buffer);
}

NATIVE_ENTRY(wren_image_load_bytes, imageLoadBytes);
NATIVE_ENTRY(wren_image_load_file, imageLoadFile);

}  // namespace image_entries_detail
}  // namespace

}  // namespace native::image
