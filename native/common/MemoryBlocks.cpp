#include "native/common/MemoryBlocks.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native {

namespace {
namespace memory_blocks_detail {

struct Borrower {
    MemoryBlocks::BorrowerId id = 0;
    std::function<void()> onWithdraw;
};

struct Block {
    uintptr_t length = 0;
    std::vector<Borrower> borrowers;
};

// Image decoding and file reading run on worker threads and may lend their buffers there.
struct Table {
    std::mutex mutex;
    std::map<uintptr_t, Block> blocks;
    MemoryBlocks::BorrowerId nextBorrower = 1;
};

Table& table() {
    static Table t;
    return t;
}

// The block holding `p` (start <= p < end), or end() of the map.
std::map<uintptr_t, Block>::iterator blockAt(std::map<uintptr_t, Block>& blocks, uintptr_t p) {
    auto it = blocks.upper_bound(p);
    if (it == blocks.begin()) return blocks.end();
    --it;
    if (p - it->first < it->second.length) return it;
    return blocks.end();
}

void runBorrowers(std::vector<Borrower>& borrowers) {
    for (auto& b : borrowers) b.onWithdraw();
}

std::string hexAddress(uintptr_t p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(p));
    return buf;
}

// Exactly representable doubles reach 2^53; addresses beyond that cannot travel in the table.
constexpr double kLargestAddress = 9007199254740992.0;

}  // namespace memory_blocks_detail
}  // namespace



void MemoryBlocks::lend(const void* data, size_t length) {
    if (!data || length == 0) return;
    auto start = reinterpret_cast<uintptr_t>(data);
    uintptr_t end = start + length;
    if (end < start) throw runtime::Exception("wren_memory_block_register: the block wraps the address space");
    std::vector<memory_blocks_detail::Borrower> dropped;
    {
        auto& t = memory_blocks_detail::table();
        std::lock_guard lock(t.mutex);
        auto it = t.blocks.upper_bound(start);
        if (it != t.blocks.begin()) {
            auto prev = std::prev(it);
            if (prev->first + prev->second.length > start) it = prev;
        }
        while (it != t.blocks.end() && it->first < end) {
            for (auto& b : it->second.borrowers) dropped.push_back(std::move(b));
            it = t.blocks.erase(it);
        }
        t.blocks.emplace(start, memory_blocks_detail::Block{length, {}});
    }
    memory_blocks_detail::runBorrowers(dropped);
}

void MemoryBlocks::withdraw(const void* data) {
    std::vector<memory_blocks_detail::Borrower> dropped;
    {
        auto& t = memory_blocks_detail::table();
        std::lock_guard lock(t.mutex);
        auto it = t.blocks.find(reinterpret_cast<uintptr_t>(data));
        if (it == t.blocks.end()) return;
        dropped = std::move(it->second.borrowers);
        t.blocks.erase(it);
    }
    memory_blocks_detail::runBorrowers(dropped);
}

std::byte* MemoryBlocks::pointerFrom(std::string_view entry, double address) {
    if (!(address >= 0.0 && address <= memory_blocks_detail::kLargestAddress) || std::trunc(address) != address) {
        throw runtime::Exception(std::string(entry) + ": " + runtime::formatFloat(address) + " is not a memory address");
    }
    return reinterpret_cast<std::byte*>(static_cast<uintptr_t>(address));
}

std::byte* MemoryBlocks::require(std::string_view entry, double address, uint64_t bytes) {
    std::byte* p = pointerFrom(entry, address);
    if (bytes == 0) return p;
    auto start = reinterpret_cast<uintptr_t>(p);
    if (start == 0) {
        throw runtime::Exception(std::string(entry) + ": " + std::to_string(bytes) + " bytes at address 0");
    }
    auto& t = memory_blocks_detail::table();
    std::lock_guard lock(t.mutex);
    auto it = memory_blocks_detail::blockAt(t.blocks, start);
    if (it == t.blocks.end()) {
        throw runtime::Exception(std::string(entry) + ": no memory block is registered at " + memory_blocks_detail::hexAddress(start));
    }
    uint64_t room = it->second.length - (start - it->first);
    if (bytes > room) {
        throw runtime::Exception(std::string(entry) + ": " + std::to_string(bytes) + " bytes at " + memory_blocks_detail::hexAddress(start) +
                                 " do not fit the " + std::to_string(room) + " bytes registered there");
    }
    return p;
}

MemoryBlocks::BorrowerId MemoryBlocks::borrow(const void* address, std::function<void()> onWithdraw) {
    auto& t = memory_blocks_detail::table();
    std::lock_guard lock(t.mutex);
    auto it = memory_blocks_detail::blockAt(t.blocks, reinterpret_cast<uintptr_t>(address));
    if (it == t.blocks.end()) return 0;
    BorrowerId id = t.nextBorrower++;
    it->second.borrowers.push_back(memory_blocks_detail::Borrower{id, std::move(onWithdraw)});
    return id;
}

void MemoryBlocks::unborrow(BorrowerId id) {
    if (id == 0) return;
    auto& t = memory_blocks_detail::table();
    std::lock_guard lock(t.mutex);
    for (auto& [start, block] : t.blocks) {
        auto& list = block.borrowers;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                list.erase(it);
                return;
            }
        }
    }
}

namespace {
namespace memory_blocks_entries {

void registerBlock(double address, double length) {
    std::byte* p = MemoryBlocks::pointerFrom("wren_memory_block_register", address);
    if (!(length >= 0.0 && length <= memory_blocks_detail::kLargestAddress) || std::trunc(length) != length) {
        throw runtime::Exception("wren_memory_block_register: " + runtime::formatFloat(length) + " is not a byte length");
    }
    MemoryBlocks::lend(p, static_cast<size_t>(length));
}

void deregisterBlock(double address) {
    MemoryBlocks::withdraw(MemoryBlocks::pointerFrom("wren_memory_block_deregister", address));
}

NATIVE_ENTRY(wren_memory_block_register, "ddv", registerBlock);
NATIVE_ENTRY(wren_memory_block_deregister, "dv", deregisterBlock);

}  // namespace memory_blocks_entries
}  // namespace

}  // namespace native
