// Blocks of program memory lent to the native layer. The entry-point table passes memory as a bare
// address in a double; the program lends each block (address and byte length) once, when its
// storage is allocated, and withdraws it before freeing it. Every entry that reads or writes
// memory at an address asks `require` for the bytes it will touch and is refused when they do not
// lie inside one lent block. Entries outside the table:
//   wren_memory_block_register "ddv"   (address, byte length)
//   wren_memory_block_deregister "dv"  (address)
// Native objects that keep using a block after the call (cairo surfaces over pixels) `borrow` it:
// withdrawing the block tells them to stop touching it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace native {

class MemoryBlocks {
public:
    using BorrowerId = uint64_t;

    // A block overlapping blocks already lent replaces them (they are withdrawn first).
    static void lend(const void* data, size_t length);
    // Withdraws the block that starts at `data`; unknown addresses are ignored.
    static void withdraw(const void* data);

    // The memory for `bytes` bytes at `address`, or a runtime::Exception naming `entry` when the
    // address is not a valid pointer value or the bytes do not fit inside one lent block. No bytes
    // need no block; address 0 then gives null.
    static std::byte* require(std::string_view entry, double address, uint64_t bytes);

    // Runs `onWithdraw` (once) when the block holding `address` is withdrawn or replaced.
    // Returns 0, and never calls it, when no lent block holds the address.
    static BorrowerId borrow(const void* address, std::function<void()> onWithdraw);
    static void unborrow(BorrowerId id);

    // The pointer that a table address stands for, or a runtime::Exception naming `entry` when the
    // double is not a whole, non-negative, exactly representable address.
    static std::byte* pointerFrom(std::string_view entry, double address);
    static double addressOf(const void* data) { return static_cast<double>(reinterpret_cast<uintptr_t>(data)); }
};

}  // namespace native
