// Reading a whole file for the native entries that take a path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace native::file {

// The file's bytes, or nothing when it cannot be read or is too long for a byte buffer.
[[nodiscard]] std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

}  // namespace native::file
