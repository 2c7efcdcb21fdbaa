#include "native/common/MemoryAccess.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native {

namespace {
namespace memory_access_detail {

// Doubles hold every integer up to 2^53 exactly; beyond that an address could not travel intact.
constexpr double kLargestExact = 9007199254740992.0;

bool wholeAddress(double v) { return v >= 0.0 && v <= kLargestExact && std::trunc(v) == v; }

std::string hex(double address) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(address));
    return buf;
}

}  // namespace memory_access_detail
}  // namespace

std::byte* memoryAt(std::string_view entry, double address, uint64_t bytes) {
    namespace d = memory_access_detail;
    if (!d::wholeAddress(address)) {
        throw runtime::Exception(std::string(entry) + ": " + runtime::formatFloat(address) + " is not a memory address");
    }
    auto* p = reinterpret_cast<std::byte*>(static_cast<uintptr_t>(address));
    if (bytes == 0) return p;
    size_t available = runtime::native::bytesAvailableAt(address);
    if (available == 0) {
        throw runtime::Exception(std::string(entry) + ": no memory block is recorded at " + d::hex(address) + " for " +
                                 std::to_string(bytes) + " bytes");
    }
    if (bytes > available) {
        throw runtime::Exception(std::string(entry) + ": " + std::to_string(bytes) + " bytes at " + d::hex(address) +
                                 " do not fit the " + std::to_string(available) + " bytes recorded there");
    }
    return p;
}

const std::byte* offsetPointer(std::string_view entry, double offset) {
    if (!memory_access_detail::wholeAddress(offset)) {
        throw runtime::Exception(std::string(entry) + ": " + runtime::formatFloat(offset) + " is not a byte offset");
    }
    return reinterpret_cast<const std::byte*>(static_cast<uintptr_t>(offset));
}

}  // namespace native
