// The display layer's sound: one sound's data, loaded from a URL with events or handed over as a
// decoded buffer, and played any number of times at once, each playback on a new channel under
// the mixer's limit of 32. A sound without data under OpenAL plays what its "sampleData"
// listeners generate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "heron/media/ID3Info.h"
#include "heron/media/SoundLoaderContext.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace wren::media {
class AudioBuffer;
class AudioSource;
class OpenALAudioContext;
}  // namespace wren::media

namespace heron::net {
class URLRequest;
}

namespace heron::media {

class SoundChannel;
class SoundTransform;

class Sound : public events::EventDispatcher {
    RUNTIME_CLASS(Sound);

    // With a request the sound starts loading it; without one it takes the OpenAL context, if
    // the audio manager runs one, for sample-data playback.
    explicit Sound(const runtime::Ref<net::URLRequest>& stream = nullptr,
                   const runtime::Ref<SoundLoaderContext>& context = nullptr);
    ~Sound() override;

    [[nodiscard]] static runtime::Ref<Sound> fromAudioBuffer(const runtime::Ref<wren::media::AudioBuffer>& buffer);

    // Dispatches "open", then "progress", and "complete" or "ioError" as the load reports.
    void load(const runtime::Ref<net::URLRequest>& stream, const runtime::Ref<SoundLoaderContext>& context = nullptr);
    // A new channel, started at once unless the sound is still loading; null while 32 channels
    // are registered with the mixer.
    runtime::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                    const runtime::Ref<SoundTransform>& sndTransform = nullptr);

    [[nodiscard]] runtime::Ref<ID3Info> get_id3() const;
    // Milliseconds of sound data.
    [[nodiscard]] int32_t get_length() const;

    void AudioBuffer_onURLLoad(const runtime::Ref<wren::media::AudioBuffer>& buffer);
    void AudioBuffer_onURLProgress(int32_t bytesLoaded, int32_t bytesTotal);

    int32_t bytesLoaded = 0;
    int32_t bytesTotal = 0;
    bool isBuffering = false;
    runtime::Nullable<std::string> url;
    bool __urlLoading = false;
    runtime::Ref<SoundChannel> __pendingSoundChannel;
    runtime::Ref<wren::media::AudioSource> __pendingAudioSource;
    runtime::Ref<wren::media::AudioBuffer> __buffer;
    runtime::Ref<wren::media::OpenALAudioContext> __alAudioContext;

private:
    // The pending channel leaves the mixer when its load can no longer start it; a slot it kept
    // would never be given back.
    void releasePendingChannel();
};

}  // namespace heron::media
