// Whole-file reading into a byte block for the asset layer's byte buffers.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "native/file/ReadFile.h"
#include "runtime/NativeEntry.h"

namespace native::file {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        runtime::native::setFailure("cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::streamoff size = in.tellg();
    // Byte buffers count their length in a 32-bit signed integer.
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
        runtime::native::setFailure(path + " is not a file of at most 2 GB");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        runtime::native::setFailure("cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

namespace {
namespace read_file_detail {

runtime::Value bytesReadFile(const std::string& path, const runtime::Value& bytes) {
    auto* block = runtime::native::byteBlockOf(bytes);
    if (!block) return runtime::native::failed("the destination is not a byte buffer");
    auto data = readWholeFile(path);
    if (!data) return nullptr;
    block->blockAssign(std::move(*data));
    return bytes;
}

NATIVE_ENTRY(wren_bytes_read_file, bytesReadFile);

}  // namespace read_file_detail
}  // namespace

}  // namespace native::file
