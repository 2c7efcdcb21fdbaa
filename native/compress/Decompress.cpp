// The four decompressors of the entry-point table: zlib, gzip and raw deflate through zlib, LZMA
// (and xz) through liblzma. Each reads the input byte block, fills the output byte block and
// answers it; data that does not decompress answers null and leaves the output untouched.
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/NativeEntry.h"

namespace native::compress {

namespace {
namespace decompress_detail {

using runtime::Value;
using runtime::native::ByteBlock;

// Byte buffers count their length in a 32-bit signed integer: nothing longer fits.
constexpr size_t kMaxOutput = static_cast<size_t>(std::numeric_limits<int32_t>::max());
constexpr size_t kChunk = 64 * 1024;

// How far the output grows next: a guess from the input for the first step, so that a small
// stream does not clear a whole chunk, then doubling up to a chunk at a time.
size_t nextGrowth(size_t produced, size_t inputLength) {
    if (produced == 0) return std::clamp<size_t>(inputLength * 4, 256, kChunk);
    return std::min(produced, kChunk);
}
// What liblzma may allocate for one stream: xz's strongest preset needs 65 MB to decompress, and
// a header asking for a larger dictionary is refused instead of obeyed.
constexpr uint64_t kLzmaMemoryLimit = 128u << 20;

std::optional<std::vector<uint8_t>> inflateAll(const uint8_t* data, size_t length, int windowBits) {
    if (length > std::numeric_limits<uInt>::max()) {
        runtime::native::setFailure("the compressed data is longer than zlib takes at once");
        return std::nullopt;
    }
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        runtime::native::setFailure("zlib could not start");
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(length);
    int rc = Z_OK;
    // Ends: inflate answers Z_OK only when it took input or gave output, and the input is finite
    // and the output is held to kMaxOutput; a gzip member that ends takes its bytes with it.
    for (;;) {
        if (out.size() >= kMaxOutput) {
            rc = Z_MEM_ERROR;
            break;
        }
        size_t used = out.size();
        out.resize(std::min(used + nextGrowth(used, length), kMaxOutput));
        zs.next_out = out.data() + used;
        zs.avail_out = static_cast<uInt>(out.size() - used);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
        if (rc == Z_STREAM_END) {
            // gzip files may hold several members one after another.
            if (windowBits > MAX_WBITS && zs.avail_in > 0) {
                if (inflateReset(&zs) != Z_OK) break;
                continue;
            }
            break;
        }
        if (rc != Z_OK) break;
        if (zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    if (rc != Z_STREAM_END) {
        runtime::native::setFailure(rc == Z_MEM_ERROR ? std::string("the expanded data is larger than 2 GB")
                                    : zs.msg        ? std::string("zlib: ") + zs.msg
                                                    : std::string("the compressed data ends before its stream does"));
        inflateEnd(&zs);
        return std::nullopt;
    }
    inflateEnd(&zs);
    return out;
}

std::optional<std::vector<uint8_t>> unlzma(const uint8_t* data, size_t length) {
    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_auto_decoder(&ls, kLzmaMemoryLimit, LZMA_CONCATENATED) != LZMA_OK) {
        runtime::native::setFailure("liblzma could not start");
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    ls.next_in = data;
    ls.avail_in = length;
    lzma_ret rc = LZMA_OK;
    bool tooLong = false;
    // Ends: lzma_code answers LZMA_OK only when it took input or gave output, and the input is
    // finite and the output is held to kMaxOutput.
    for (;;) {
        if (out.size() >= kMaxOutput) {
            tooLong = true;
            break;
        }
        size_t used = out.size();
        out.resize(std::min(used + nextGrowth(used, length), kMaxOutput));
        ls.next_out = out.data() + used;
        ls.avail_out = out.size() - used;
        rc = lzma_code(&ls, ls.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
        out.resize(out.size() - ls.avail_out);
        if (rc != LZMA_OK) break;
    }
    lzma_end(&ls);
    if (tooLong || rc != LZMA_STREAM_END) {
        runtime::native::setFailure(tooLong                     ? "the expanded data is larger than 2 GB"
                                    : rc == LZMA_MEMLIMIT_ERROR ? "the data needs more than 128 MB of memory to decompress"
                                    : rc == LZMA_FORMAT_ERROR   ? "the data is not in the xz or lzma format"
                                    : rc == LZMA_BUF_ERROR    ? "the compressed data ends before its stream does"
                                                              : "the compressed data is corrupt");
        return std::nullopt;
    }
    return out;
}

template <class Decode>
Value run(const Value& input, const Value& output, Decode decode) {
    const ByteBlock* in = runtime::native::byteBlockOf(input);
    ByteBlock* out = runtime::native::byteBlockOf(output);
    if (!in || !out) return runtime::native::failed("the input or the output is not a byte buffer");
    auto result = decode(in->blockData(), in->blockLength());
    if (!result) return nullptr;  // the decoder recorded why
    out->blockAssign(std::move(*result));
    return output;
}

Value zlibDecompress(const Value& input, const Value& output) {
    return run(input, output, [](const uint8_t* d, size_t n) { return inflateAll(d, n, MAX_WBITS); });
}
Value gzipDecompress(const Value& input, const Value& output) {
    return run(input, output, [](const uint8_t* d, size_t n) { return inflateAll(d, n, MAX_WBITS + 16); });
}
Value deflateDecompress(const Value& input, const Value& output) {
    return run(input, output, [](const uint8_t* d, size_t n) { return inflateAll(d, n, -MAX_WBITS); });
}
Value lzmaDecompress(const Value& input, const Value& output) {
    return run(input, output, [](const uint8_t* d, size_t n) { return unlzma(d, n); });
}

NATIVE_ENTRY(wren_zlib_decompress, zlibDecompress);
NATIVE_ENTRY(wren_gzip_decompress, gzipDecompress);
NATIVE_ENTRY(wren_deflate_decompress, deflateDecompress);
NATIVE_ENTRY(wren_lzma_decompress, lzmaDecompress);

}  // namespace decompress_detail
}  // namespace

}  // namespace native::compress
