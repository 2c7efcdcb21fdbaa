// Builds zip archives for tests: local entries stored, or deflated as stored deflate blocks (a
// valid raw deflate stream without compression), optionally with their sizes in a data
// descriptor after the data, followed by a central directory and end record. Every header field
// can be overridden to make broken archives. `DeflateBomb` makes a small fixed-Huffman stream
// that inflates to a large run of one byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

inline uint32_t zipCrc32(const std::vector<uint8_t>& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t v : data) {
        crc ^= v;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Raw deflate of `data` in stored blocks of at most 65535 bytes.
inline std::vector<uint8_t> storedDeflate(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        const bool last = at + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    return out;
}

// One fixed-Huffman block: the byte 'A' and then `matches` copies of 258 bytes at distance 1,
// so it inflates to 1 + 258 × matches bytes of 'A'.
inline std::vector<uint8_t> deflateBomb(uint32_t matches) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](uint32_t value, int n) {  // LSB first
        for (int i = 0; i < n; ++i) {
            acc |= ((value >> i) & 1u) << bits;
            if (++bits == 8) {
                out.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                bits = 0;
            }
        }
    };
    auto code = [&](uint32_t value, int n) {  // Huffman codes go MSB first
        for (int i = n - 1; i >= 0; --i) put((value >> i) & 1u, 1);
    };
    put(1, 1);              // final block
    put(1, 2);              // fixed Huffman
    code(0x30 + 'A', 8);    // literal 'A'
    for (uint32_t i = 0; i < matches; ++i) {
        code(0xC0 + 5, 8);  // length 258 (symbol 285)
        code(0, 5);         // distance 1
    }
    code(0, 7);             // end of block
    if (bits) out.push_back(static_cast<uint8_t>(acc));
    return out;
}

struct ZipEntrySpec {
    ZipEntrySpec(std::string n, std::vector<uint8_t> c) : name(std::move(n)), content(std::move(c)) {}

    std::string name;
    std::vector<uint8_t> content;
    uint16_t method = 0;  // 0 stored, 8 deflate
    bool descriptor = false;
    bool descriptorSignature = true;
    uint16_t flags = 0;
    // Replaces the data written for the entry (the content still gives CRC and size).
    std::optional<std::vector<uint8_t>> rawData;
    std::optional<uint32_t> crc;
    std::optional<uint32_t> compressedSize;
    std::optional<uint32_t> size;
};

class ZipBuilder {
public:
    ZipBuilder& add(ZipEntrySpec entry) {
        entries_.push_back(std::move(entry));
        return *this;
    }
    ZipBuilder& stored(std::string name, const std::string& text) {
        return add({std::move(name), std::vector<uint8_t>(text.begin(), text.end())});
    }
    ZipBuilder& deflated(std::string name, const std::string& text, bool descriptor = false) {
        ZipEntrySpec e{std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
        e.method = 8;
        e.descriptor = descriptor;
        return add(std::move(e));
    }

    [[nodiscard]] std::vector<uint8_t> build(bool centralDirectory = true) const {
        std::vector<uint8_t> out;
        std::vector<uint32_t> offsets;
        for (const ZipEntrySpec& e : entries_) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            const std::vector<uint8_t> data = e.rawData ? *e.rawData : (e.method == 8 ? storedDeflate(e.content) : e.content);
            const uint32_t crc = e.crc.value_or(zipCrc32(e.content));
            const uint32_t csize = e.compressedSize.value_or(static_cast<uint32_t>(data.size()));
            const uint32_t usize = e.size.value_or(static_cast<uint32_t>(e.content.size()));
            const uint16_t flags = static_cast<uint16_t>(e.flags | (e.descriptor ? 0x8 : 0));
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, flags);
            put16(out, e.method);
            put16(out, 0);
            put16(out, 0);
            put32(out, e.descriptor ? 0 : crc);
            put32(out, e.descriptor ? 0 : csize);
            put32(out, e.descriptor ? 0 : usize);
            put16(out, static_cast<uint16_t>(e.name.size()));
            put16(out, 0);
            out.insert(out.end(), e.name.begin(), e.name.end());
            out.insert(out.end(), data.begin(), data.end());
            if (e.descriptor) {
                if (e.descriptorSignature) put32(out, 0x08074b50);
                put32(out, crc);
                put32(out, csize);
                put32(out, usize);
            }
        }
        if (centralDirectory) {
            const uint32_t start = static_cast<uint32_t>(out.size());
            for (size_t i = 0; i < entries_.size(); ++i) {
                const ZipEntrySpec& e = entries_[i];
                put32(out, 0x02014b50);
                for (int k = 0; k < 12; ++k) put16(out, 0);  // versions to sizes
                put16(out, static_cast<uint16_t>(e.name.size()));
                for (int k = 0; k < 4; ++k) put16(out, 0);   // extra, comment, disk, attributes
                put32(out, 0);
                put32(out, offsets[i]);
                out.insert(out.end(), e.name.begin(), e.name.end());
            }
            const uint32_t size = static_cast<uint32_t>(out.size()) - start;
            put32(out, 0x06054b50);
            put16(out, 0);
            put16(out, 0);
            put16(out, static_cast<uint16_t>(entries_.size()));
            put16(out, static_cast<uint16_t>(entries_.size()));
            put32(out, size);
            put32(out, start);
            put16(out, 0);
        }
        return out;
    }

private:
    static void put16(std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void put32(std::vector<uint8_t>& out, uint32_t v) {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    }
    std::vector<ZipEntrySpec> entries_;
};

}  // namespace testsupport
