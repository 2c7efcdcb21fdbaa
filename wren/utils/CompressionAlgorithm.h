// The formats a byte buffer can be decompressed from, in the order of their indexes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Enum.h"

namespace wren::utils {

enum class CompressionAlgorithm : int32_t {
    DEFLATE = 0,
    GZIP = 1,
    LZMA = 2,
    ZLIB = 3,
};

// The enumeration as the registry knows it ("wren.utils.CompressionAlgorithm").
[[nodiscard]] const runtime::EnumInfo& compressionAlgorithmEnum();
RUNTIME_ENUM_OF(CompressionAlgorithm, compressionAlgorithmEnum)

// "CompressionAlgorithm.ZLIB", ...; an index outside the four gives its number.
[[nodiscard]] std::string toString(CompressionAlgorithm algorithm);
// The constructor of that name ("GZIP"), or nothing.
[[nodiscard]] std::optional<CompressionAlgorithm> compressionAlgorithmByName(std::string_view name);

}  // namespace wren::utils
