// Memory at an address that the entry-point table passes as a double. The table carries no length,
// so the length comes from the runtime's record of blocks (runtime::native::recordBlock): whoever
// hands out an address (a byte buffer's storage, a locked window surface) records its block there.
// Each entry works out how many bytes its call will touch and asks `memoryAt` for them; bytes that
// do not lie inside one recorded block are refused with a runtime::Exception naming the entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace native {

// The memory for `bytes` bytes at `address`. No bytes need no block (address 0 then gives null).
[[nodiscard]] std::byte* memoryAt(std::string_view entry, double address, uint64_t bytes);

// A double that is not memory but an offset (into a bound GL buffer) as the pointer GL expects;
// refused unless it is a whole, non-negative number that a pointer can hold exactly.
[[nodiscard]] const std::byte* offsetPointer(std::string_view entry, double offset);

}  // namespace native
