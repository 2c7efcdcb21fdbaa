#include "wren/_internal/format/ZipReader.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/Exception.h"
#include "wren/_internal/format/Deflate.h"

namespace wren::_internal::format {

namespace {
namespace zip_reader_detail {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kDescriptor = 0x08074b50;
constexpr size_t kLocalHeaderSize = 30;
// Bits 1 and 2 (deflate options), 3 (sizes after the data) and 11 (UTF-8 names).
constexpr uint32_t kAllowedFlags = 0x080E;
// A deflate stream cannot expand by more than this factor; a declared size beyond it is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Candidate descriptors tried for one entry before the archive is given up on.
constexpr int kMaxDescriptorTries = 64;

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

[[noreturn]] void fail(const std::string& why) { throw runtime::Exception("Invalid zip archive: " + why); }

}  // namespace zip_reader_detail
}  // namespace

using namespace zip_reader_detail;
using runtime::Ref;
using wren::utils::Bytes;

ZipReader::ZipReader(const Bytes& input, ZipLimits limits)
    : __data(input.getData()), __size(static_cast<size_t>(input.availableLength())), limits_(limits) {}

uint32_t ZipReader::crc32(const uint8_t* data, size_t length) {
    const auto& table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t ZipReader::u16(size_t at) const { return uint32_t{__data[at]} | uint32_t{__data[at + 1]} << 8; }
uint32_t ZipReader::u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }

Ref<Bytes> ZipReader::slice(size_t at, size_t length) const {
    auto out = Bytes::alloc(static_cast<int32_t>(length));
    if (length) std::memcpy(out->getData(), __data + at, length);
    return out;
}

void ZipReader::countSize(uint64_t size) {
    if (size > limits_.maxEntrySize) fail("an entry of " + std::to_string(size) + " bytes is over the size limit");
    total_ += size;
    if (total_ > limits_.maxTotalSize) fail("the entries together are over the size limit");
}

std::vector<ZipEntry> ZipReader::read() {
    std::vector<ZipEntry> entries;
    // Ends: each pass moves past one entry's header and data, or fails; the entries are counted.
    for (;;) {
        if (__size - pos_ < 4) fail("truncated at byte " + std::to_string(pos_));
        const uint32_t signature = u32(pos_);
        if (signature == kCentralHeader || signature == kEndRecord) return entries;
        if (signature != kLocalHeader) fail("unknown record at byte " + std::to_string(pos_));
        if (entries.size() >= limits_.maxEntries) fail("more than " + std::to_string(limits_.maxEntries) + " entries");
        if (__size - pos_ < kLocalHeaderSize) fail("truncated header at byte " + std::to_string(pos_));

        const uint32_t flags = u16(pos_ + 6);
        const uint32_t method = u16(pos_ + 8);
        ZipEntry entry;
        entry.crc32 = u32(pos_ + 14);
        const uint32_t compressedSize = u32(pos_ + 18);
        entry.fileSize = u32(pos_ + 22);
        const size_t nameLength = u16(pos_ + 26);
        const size_t extraLength = u16(pos_ + 28);
        if (flags & ~kAllowedFlags) fail("unsupported flags " + std::to_string(flags));
        if (method != 0 && method != 8) fail("unsupported compression method " + std::to_string(method));
        const size_t nameStart = pos_ + kLocalHeaderSize;
        if (__size - nameStart < nameLength + extraLength) fail("truncated header at byte " + std::to_string(pos_));
        entry.fileName.assign(reinterpret_cast<const char*>(__data + nameStart), nameLength);
        const size_t dataStart = nameStart + nameLength + extraLength;

        if (flags & 0x8) {
            readDescribedEntry(entry, method, dataStart);
        } else {
            if (__size - dataStart < compressedSize) fail("entry \"" + entry.fileName + "\" is truncated");
            if (method == 0 && compressedSize != entry.fileSize) fail("stored entry \"" + entry.fileName + "\" has two sizes");
            if (method == 8 && entry.fileSize > uint64_t{compressedSize} * kMaxDeflateRatio + 64) {
                fail("entry \"" + entry.fileName + "\" declares an impossible size");
            }
            countSize(entry.fileSize);
            entry.compressed = method == 8;
            entry.data = slice(dataStart, compressedSize);
            pos_ = dataStart + compressedSize;
        }
        entries.push_back(std::move(entry));
    }
}

void ZipReader::readDescribedEntry(ZipEntry& entry, uint32_t method, size_t dataStart) {
    // The sizes come after the data, so the data ends where a descriptor that records exactly
    // that distance begins; a match by chance inside the data fails its checks and the search
    // goes on.
    int tries = 0;
    for (size_t at = dataStart; at + 12 <= __size; ++at) {
        const size_t distance = at - dataStart;
        // The descriptor's own signature is optional: try the signed form, then the bare one.
        const bool isSigned = at + 16 <= __size && u32(at) == kDescriptor;
        for (const size_t fields : {isSigned ? at + 4 : SIZE_MAX, at}) {
            if (fields == SIZE_MAX || u32(fields + 4) != distance) continue;
            if (++tries > kMaxDescriptorTries) fail("entry \"" + entry.fileName + "\" has no valid data descriptor");
            ZipEntry candidate;
            candidate.fileName = entry.fileName;
            candidate.crc32 = u32(fields);
            candidate.fileSize = u32(fields + 8);
            if (method == 0 && candidate.fileSize != distance) continue;
            if (method == 8 && candidate.fileSize > uint64_t{distance} * kMaxDeflateRatio + 64) continue;
            if (candidate.fileSize > limits_.maxEntrySize || total_ + candidate.fileSize > limits_.maxTotalSize) {
                countSize(candidate.fileSize);
            }
            candidate.data = slice(dataStart, distance);
            try {
                if (method == 8) {
                    candidate.data = inflate(candidate);
                } else {
                    verify(candidate, *candidate.data);
                }
            } catch (const runtime::Exception&) {
                continue;
            }
            countSize(candidate.fileSize);
            candidate.compressed = false;
            entry = std::move(candidate);
            pos_ = fields + 12;
            return;
        }
    }
    fail("entry \"" + entry.fileName + "\" has no valid data descriptor");
}

void ZipReader::verify(const ZipEntry& entry, const Bytes& content) {
    const size_t length = static_cast<size_t>(content.availableLength());
    if (length != entry.fileSize) {
        fail("entry \"" + entry.fileName + "\" holds " + std::to_string(length) + " bytes, not " + std::to_string(entry.fileSize));
    }
    if (crc32(content.getData(), length) != entry.crc32) fail("CRC mismatch in entry \"" + entry.fileName + "\"");
}

Ref<Bytes> ZipReader::inflate(const ZipEntry& entry) {
    Ref<Bytes> content = entry.data->length == 0 ? nullptr : wren::utils::Bytes::decompress(entry.data, wren::utils::CompressionAlgorithm::DEFLATE);
    if (!content) fail("entry \"" + entry.fileName + "\" does not inflate");
    verify(entry, *content);
    return content;
}

}  // namespace wren::_internal::format
