// Decodes whole sounds for the audio load entries: RIFF WAVE (8- or 16-bit PCM, mono or stereo)
// and Ogg Vorbis (decoded to 16-bit little-endian signed samples). Anything else is refused with
// a message that says what was wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace native::audio {

struct DecodedSound {
    int32_t bitsPerSample = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    std::vector<uint8_t> data;  // interleaved PCM, frames x channels x bitsPerSample / 8 bytes
    std::string error;          // empty on success

    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
    [[nodiscard]] size_t frameCount() const noexcept {
        const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bitsPerSample / 8);
        return frameBytes ? data.size() / frameBytes : 0;
    }
};

[[nodiscard]] DecodedSound decodeWave(std::span<const uint8_t> bytes);
[[nodiscard]] DecodedSound decodeVorbis(std::span<const uint8_t> bytes);
// Picks the decoder from the data's signature ("RIFF" or "OggS"). Never throws: running out of
// memory is a failure like any other.
[[nodiscard]] DecodedSound decodeSound(std::span<const uint8_t> bytes);

}  // namespace native::audio
