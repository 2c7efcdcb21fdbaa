// Ogg Vorbis bytes -> whole 16-bit PCM, as the sound loaders decode them: every file either
// decodes to whole frames or fails with a reason, and never ends the program.
#include "FuzzSupport.h"
#include "native/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sound = native::audio::decodeSound({data, size});
    if (sound.ok()) {
        fuzzsupport::require(sound.bitsPerSample == 16 || sound.bitsPerSample == 8, "sample size is 8 or 16 bits");
        fuzzsupport::require(sound.data.size() % (static_cast<size_t>(sound.channels) * (sound.bitsPerSample / 8)) == 0,
                             "decoded sound holds whole frames");
    } else {
        fuzzsupport::require(!sound.error.empty() && sound.data.empty(), "a failed decode has a reason and no samples");
    }
    return 0;
}
