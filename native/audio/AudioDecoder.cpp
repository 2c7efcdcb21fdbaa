#include "native/audio/AudioDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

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
// Sound buffers count their bytes in a 32-bit signed integer.
constexpr uint64_t kMaxSoundBytes = 0x7FFFFFFF;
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
    // Ends: each pass moves past one chunk, its 8-byte header at least, or stops.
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
    using namespace wave_detail;
    if (bytes.empty()) return failure("no Ogg Vorbis data");
    std::string error;
    auto stream = vorbis::VorbisStream::openBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), &error);
    if (!stream) return failure(error);
    const vorbis_info* first = stream->info(-1);
    if (!first) return failure("Ogg Vorbis stream has no header");
    if (first->channels != 1 && first->channels != 2)
        return failure("unsupported Vorbis channel count " + std::to_string(first->channels) + " (only 1 or 2)");
    if (first->rate <= 0 || first->rate > 0x7FFFFFFF) return failure("invalid Vorbis sample rate");
    if (!vorbis::VorbisStream::endsWithWholeStream(bytes))
        return failure("Ogg Vorbis data ends before its stream does (truncated?)");

    DecodedSound s;
    s.bitsPerSample = 16;
    s.channels = first->channels;
    s.sampleRate = static_cast<int32_t>(first->rate);
    const uint64_t frameBytes = static_cast<uint64_t>(s.channels) * 2;
    // The length the file declares is only a claim: it may reserve no more than a byte buffer
    // holds, nor more than the file's packets can expand to (a packet of at least one byte
    // gives at most half a long block of frames).
    const ogg_int64_t declared = stream->pcmTotal(-1);
    if (declared > 0) {
        if (static_cast<uint64_t>(declared) > kMaxSoundBytes / frameBytes)
            return failure("Ogg Vorbis sound declares more audio than a sound can hold");
        const auto framesPerByte = static_cast<uint64_t>(std::max(vorbis_info_blocksize(const_cast<vorbis_info*>(first), 1), 2) / 2);
        const uint64_t reachable = static_cast<uint64_t>(bytes.size()) * framesPerByte;
        s.data.reserve(static_cast<size_t>(std::min(static_cast<uint64_t>(declared), reachable) * frameBytes));
    }

    uint8_t block[16384];
    // Ends: each read takes the stream on (a hole too: it reports the gap it passed), and the bytes
    // are held in memory, so their end answers 0.
    for (;;) {
        int link = 0;
        const long got = stream->read(block, sizeof block, false, 2, true, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; decoding carries on after it
        if (got < 0) return failure("Ogg Vorbis decoding failed (" + std::to_string(got) + ")");
        const vorbis_info* info = stream->info(link);
        if (!info || info->channels != s.channels || info->rate != s.sampleRate)
            return failure("chained Ogg Vorbis streams change their channel count or rate");
        if (s.data.size() + static_cast<size_t>(got) > kMaxSoundBytes)
            return failure("Ogg Vorbis sound is longer than a sound can hold");
        s.data.insert(s.data.end(), block, block + got);
    }
    if (declared > 0 && s.data.size() / frameBytes < static_cast<uint64_t>(declared))
        return failure("Ogg Vorbis audio ends before its declared length (truncated?)");
    return s;
}

DecodedSound decodeSound(std::span<const uint8_t> bytes) {
    // A sound too large for the memory left is a failure to report, never the end of the program.
    try {
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWave(bytes);
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeVorbis(bytes);
    } catch (const std::bad_alloc&) {
        return wave_detail::failure("not enough memory to decode the sound");
    } catch (const std::length_error&) {
        return wave_detail::failure("not enough memory to decode the sound");
    }
    DecodedSound s;
    s.error = "not a RIFF WAVE or Ogg Vorbis sound";
    return s;
}

}  // namespace native::audio
