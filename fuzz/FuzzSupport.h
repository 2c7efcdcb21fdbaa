// What the fuzz programs share: the input as text or bytes, and a check that stops the run with
// a message when a property the code promises does not hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

inline std::string_view textOf(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
inline std::vector<uint8_t> bytesOf(const uint8_t* data, size_t size) { return {data, data + size}; }

// Aborts (and so reports the input) when `ok` is false.
inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
