// RIFF WAVE bytes -> PCM: a sound that decodes holds whole frames of its format.
#include "FuzzSupport.h"
#include "native/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sound = native::audio::decodeWave({data, size});
    if (sound.ok()) {
        const size_t frame = static_cast<size_t>(sound.channels) * static_cast<size_t>(sound.bitsPerSample / 8);
        fuzzsupport::require(frame > 0 && sound.data.size() % frame == 0 && sound.data.size() <= size,
                             "decoded WAVE holds whole frames taken from the file");
    } else {
        fuzzsupport::require(sound.data.empty(), "a failed WAVE decode holds no samples");
    }
    return 0;
}
