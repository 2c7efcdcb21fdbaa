// A PNG written by hand for decoding tests: 8-bit RGBA, unfiltered rows, stored (uncompressed)
// zlib blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

class TinyPng {
public:
    static std::vector<uint8_t> make(uint32_t width, uint32_t height, const std::vector<uint32_t>& rgba) {
        std::vector<uint8_t> raw;
        for (uint32_t y = 0; y < height; ++y) {
            raw.push_back(0);
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t c = rgba[y * width + x];
                for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(static_cast<uint8_t>(c >> shift));
            }
        }
        // Stored blocks hold at most 65535 bytes each; the last one is marked final.
        std::vector<uint8_t> z{0x78, 0x01};
        size_t at = 0;
        do {
            const size_t n = std::min<size_t>(raw.size() - at, 65535);
            const bool last = at + n == raw.size();
            z.insert(z.end(), {static_cast<uint8_t>(last ? 1 : 0), static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                               static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
            z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        } while (at < raw.size());
        uint32_t a = 1, b = 0;
        for (uint8_t v : raw) {
            a = (a + v) % 65521;
            b = (b + a) % 65521;
        }
        put32(z, (b << 16) | a);
        std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> ihdr;
        put32(ihdr, width);
        put32(ihdr, height);
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
        chunk(png, "IHDR", ihdr);
        chunk(png, "IDAT", z);
        chunk(png, "IEND", {});
        return png;
    }

private:
    static void put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
    }
    static void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
        put32(out, static_cast<uint32_t>(body.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        uint32_t crc = 0xFFFFFFFF;
        for (uint8_t v : typed) {
            crc ^= v;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        out.insert(out.end(), typed.begin(), typed.end());
        put32(out, ~crc);
    }
};

}  // namespace testsupport
