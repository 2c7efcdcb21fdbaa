// Reads the local entries of a zip archive in archive order, walking the local file headers from
// the start until the central directory (or the end record) begins; the central directory is
// never consulted, so a bundle is exactly what its local headers say. Only the stored (0) and
// deflate (8) methods and the general-purpose flag bits 1, 2, 3 and 11 are accepted. An entry
// whose sizes follow its data (bit 3) is delivered inflated; the others are delivered as stored,
// with their declared CRC and size so that the caller checks what it inflates.
//
// Archives come from outside: every size is checked against the input and against the limits
// below, and a malformed, truncated or oversized archive throws a text naming the fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::format {

struct ZipEntry {
    std::string fileName;
    // True when `data` is still a raw deflate stream.
    bool compressed = false;
    runtime::Ref<wren::utils::Bytes> data;
    uint32_t crc32 = 0;
    // The declared size of the entry's content once inflated.
    uint32_t fileSize = 0;
};

struct ZipLimits {
    size_t maxEntries = 16384;
    uint32_t maxEntrySize = 256u << 20;
    uint64_t maxTotalSize = 512u << 20;
};

class ZipReader {
public:
    explicit ZipReader(const wren::utils::Bytes& input, ZipLimits limits = {});

    // Throws "Invalid zip archive: ..." for anything the reader does not accept.
    [[nodiscard]] std::vector<ZipEntry> read();

    // The CRC-32 (ISO 3309, as zip stores it) of a block.
    [[nodiscard]] static uint32_t crc32(const uint8_t* data, size_t length);
    // Inflates a raw deflate entry and checks it against its declared size and CRC; throws on a
    // mismatch or when the data does not inflate.
    [[nodiscard]] static runtime::Ref<wren::utils::Bytes> inflate(const ZipEntry& entry);
    // Checks stored content against the declared size and CRC.
    static void verify(const ZipEntry& entry, const wren::utils::Bytes& content);

private:
    [[nodiscard]] uint32_t u16(size_t at) const;
    [[nodiscard]] uint32_t u32(size_t at) const;
    [[nodiscard]] runtime::Ref<wren::utils::Bytes> slice(size_t at, size_t length) const;
    // The entry whose sizes follow its data: finds the descriptor that closes it.
    void readDescribedEntry(ZipEntry& entry, uint32_t method, size_t dataStart);
    void countSize(uint64_t size);

    const uint8_t* __data;
    size_t __size;
    ZipLimits limits_;
    size_t pos_ = 0;
    uint64_t total_ = 0;
};

}  // namespace wren::_internal::format
