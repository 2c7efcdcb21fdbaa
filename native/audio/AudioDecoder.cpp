#include "native/audio/AudioDecoder.h"

#include <cstring>

#include "native/vorbis/VorbisStream.h"

namespace native::audio {
namespace {
namespace wave_detail {

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

DecodedSound failure(std::string message) {
    DecodedSound s;
    s.error = std::move(message);
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace wave_detail
}  // namespace

DecodedSound decodeWave(std::span<const uint8_t> bytes) {
    using namespace wave_detail;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return failure("not a RIFF WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = readU32(chunk + 4);
        const size_t bodyStart = pos + 8;
        const size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return failure("truncated WAVE format chunk");
            const uint8_t* f = chunk + 8;
            uint16_t tag = readU16(f);
            channels = readU16(f + 2);
            rate = readU32(f + 4);
            blockAlign = readU16(f + 12);
            bits = readU16(f + 14);
            if (tag == kFormatExtensible) {
                // The sub-format GUID's first two bytes carry the real format tag.
                if (size < 40) return failure("truncated WAVE extensible format chunk");
                tag = readU16(f + 24);
            }
            if (tag != kFormatPcm) return failure("unsupported WAVE encoding " + std::to_string(tag) + " (only PCM)");
            if (channels != 1 && channels != 2)
                return failure("unsupported WAVE channel count " + std::to_string(channels) + " (only 1 or 2)");
            if (bits != 8 && bits != 16)
                return failure("unsupported WAVE sample size " + std::to_string(bits) + " bits (only 8 or 16)");
            if (rate == 0 || rate > 0x7FFFFFFFu) return failure("invalid WAVE sample rate");
            if (blockAlign != channels * bits / 8) return failure("invalid WAVE block alignment");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return failure("WAVE data chunk before its format chunk");
            if (size > available) return failure("truncated WAVE data chunk");
            if (size % blockAlign != 0) return failure("WAVE data chunk is not a whole number of frames");
            DecodedSound s;
            s.bitsPerSample = bits;
            s.channels = channels;
            s.sampleRate = static_cast<int32_t>(rate);
            s.data.assign(chunk + 8, chunk + 8 + size);
            return s;
        }
        // Chunks are padded to an even length.
        const size_t advance = 8 + static_cast<size_t>(size) + (size & 1u);
        if (advance > bytes.size() - pos) break;
        pos += advance;
    }
    return failure(haveFormat ? "WAVE file has no data chunk (truncated?)" : "WAVE file has no format chunk (truncated?)");
}

DecodedSound decodeVorbis(std::span<const uint8_t> bytes) {
    DecodedSound s;
    std::string error;
    auto stream = vorbis::VorbisStream::openBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), &error);
    if (!stream) {
        s.error = error;
        return s;
    }
    const vorbis_info* first = stream->info(-1);
    if (!first) {
        s.error = "Ogg Vorbis stream has no header";
        return s;
    }
    if (first->channels != 1 && first->channels != 2) {
        s.error = "unsupported Vorbis channel count " + std::to_string(first->channels) + " (only 1 or 2)";
        return s;
    }
    s.bitsPerSample = 16;
    s.channels = first->channels;
    s.sampleRate = static_cast<int32_t>(first->rate);
    const ogg_int64_t total = stream->pcmTotal(-1);
    if (total > 0) s.data.reserve(static_cast<size_t>(total) * static_cast<size_t>(s.channels) * 2);

    uint8_t block[16384];
    for (;;) {
        int link = 0;
        const long got = stream->read(block, sizeof block, false, 2, true, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; decoding carries on after it
        if (got < 0) {
            s = DecodedSound{};
            s.error = "Ogg Vorbis decoding failed (" + std::to_string(got) + ")";
            return s;
        }
        const vorbis_info* info = stream->info(link);
        if (!info || info->channels != s.channels || info->rate != s.sampleRate) {
            s = DecodedSound{};
            s.error = "chained Ogg Vorbis streams change their channel count or rate";
            return s;
        }
        s.data.insert(s.data.end(), block, block + got);
    }
    return s;
}

DecodedSound decodeSound(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWave(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeVorbis(bytes);
    DecodedSound s;
    s.error = "not a RIFF WAVE or Ogg Vorbis sound";
    return s;
}

}  // namespace native::audio
