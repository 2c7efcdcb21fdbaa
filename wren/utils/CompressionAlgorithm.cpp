#include "wren/utils/CompressionAlgorithm.h"

#include <array>

namespace wren::utils {

namespace {
namespace compression_detail {
constexpr std::array<std::string_view, 4> names = {"DEFLATE", "GZIP", "LZMA", "ZLIB"};
}  // namespace compression_detail
}  // namespace

RUNTIME_REGISTER_ENUM(compressionAlgorithmEnum, "wren.utils.CompressionAlgorithm",
                      {{"DEFLATE", 0}, {"GZIP", 0}, {"LZMA", 0}, {"ZLIB", 0}});

std::string toString(CompressionAlgorithm algorithm) {
    const auto index = static_cast<int32_t>(algorithm);
    if (index < 0 || index >= static_cast<int32_t>(compression_detail::names.size())) {
        return "CompressionAlgorithm." + std::to_string(index);
    }
    return "CompressionAlgorithm." + std::string(compression_detail::names[static_cast<size_t>(index)]);
}

std::optional<CompressionAlgorithm> compressionAlgorithmByName(std::string_view name) {
    for (size_t i = 0; i < compression_detail::names.size(); ++i) {
        if (compression_detail::names[i] == name) return static_cast<CompressionAlgorithm>(i);
    }
    return std::nullopt;
}

}  // namespace wren::utils
