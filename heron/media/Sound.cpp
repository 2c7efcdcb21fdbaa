#include "heron/media/Sound.h"

#include <cmath>
#include <limits>

#include "heron/events/Event.h"
#include "heron/events/IOErrorEvent.h"
#include "heron/events/ProgressEvent.h"
#include "heron/media/ID3Info.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundLoaderContext.h"
#include "heron/media/SoundMixer.h"
#include "heron/media/SoundTransform.h"
#include "heron/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "wren/app/Future.h"
#include "wren/math/Vector4.h"
#include "wren/media/AudioBuffer.h"
#include "wren/media/AudioContext.h"
#include "wren/media/AudioManager.h"
#include "wren/media/AudioSource.h"
#include "wren/media/OpenALAudioContext.h"

namespace heron::media {

using runtime::Ref;
using wren::media::AudioBuffer;
using wren::media::AudioSource;

namespace {
namespace sound_detail {

constexpr size_t kChannelLimit = 32;

}  // namespace sound_detail
}  // namespace

Sound::Sound(const Ref<net::URLRequest>& stream, const Ref<SoundLoaderContext>& context) : events::EventDispatcher(this) {
    if (stream) {
        load(stream, context);
        return;
    }
    const auto& audio = wren::media::AudioManager::context;
    if (audio && audio->type == "openal") __alAudioContext = audio->openal;
}

Sound::~Sound() = default;

Ref<Sound> Sound::fromAudioBuffer(const Ref<AudioBuffer>& buffer) {
    auto sound = runtime::make<Sound>();
    sound->__buffer = buffer;
    return sound;
}

void Sound::load(const Ref<net::URLRequest>& stream, const Ref<SoundLoaderContext>&) {
    url = stream->url;
    __urlLoading = true;
    auto open = runtime::make<events::Event>("open");
    dispatchEvent(*open);
    // The listeners hold the sound: a load in flight keeps it alive until it reports.
    Ref<Sound> self(this);
    AudioBuffer::loadFromFile(url)
        ->onProgress([self](int32_t loaded, int32_t total) { self->AudioBuffer_onURLProgress(loaded, total); })
        ->onComplete([self](const runtime::Value& value) { self->AudioBuffer_onURLLoad(value.as<AudioBuffer>()); })
        ->onError([self](const runtime::Value&) { self->AudioBuffer_onURLLoad(nullptr); });
}

void Sound::AudioBuffer_onURLProgress(int32_t loaded, int32_t total) {
    auto progress = runtime::make<events::ProgressEvent>("progress", false, false, static_cast<double>(loaded), static_cast<double>(total));
    dispatchEvent(*progress);
}

void Sound::AudioBuffer_onURLLoad(const Ref<AudioBuffer>& buffer) {
    Ref<Sound> self(this);
    __urlLoading = false;
    if (!buffer) {
        auto error = runtime::make<events::IOErrorEvent>("ioError", true, false, "", 0);
        dispatchEvent(*error);
        releasePendingChannel();
    } else {
        __buffer = buffer;
        auto complete = runtime::make<events::Event>("complete");
        dispatchEvent(*complete);
        if (__pendingSoundChannel) {
            // Taken first: the channel's start may run code that plays this sound again.
            Ref<SoundChannel> channel = std::move(__pendingSoundChannel);
            Ref<AudioSource> source = std::move(__pendingAudioSource);
            source->buffer = __buffer;
            source->init();
            channel->__initAudioSource(source);
        }
    }
    __pendingSoundChannel = nullptr;
    __pendingAudioSource = nullptr;
}

void Sound::releasePendingChannel() {
    if (!__pendingSoundChannel) return;
    Ref<SoundChannel> channel = std::move(__pendingSoundChannel);
    __pendingAudioSource = nullptr;
    SoundMixer::__unregisterSoundChannel(channel.get());
}

Ref<ID3Info> Sound::get_id3() const { return runtime::make<ID3Info>(); }

int32_t Sound::get_length() const {
    if (!__buffer) return 0;
    if (__buffer->data) {
        const int32_t bitsPerFrame = __buffer->channels * __buffer->bitsPerSample;
        const double ms = static_cast<double>(__buffer->data->byteLength) * 8.0 / bitsPerFrame /
                          static_cast<double>(__buffer->sampleRate) * 1000.0;
        return runtime::toInt32(std::trunc(ms));
    }
    if (__buffer->__srcVorbisFile) {
        const int64_t total = __buffer->__srcVorbisFile->pcmTotal();
        if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max()) {
            throw runtime::Exception("Overflow");
        }
        const double ms = static_cast<double>(total) / static_cast<double>(__buffer->sampleRate) * 1000.0;
        return runtime::toInt32(std::trunc(ms));
    }
    return 0;
}

Ref<SoundChannel> Sound::play(double startTime, int32_t loops, const Ref<SoundTransform>& sndTransform) {
    if (SoundMixer::__soundChannels.size() >= sound_detail::kChannelLimit) return nullptr;
    // An ended channel that nothing reaches any more plays this one, with its transform and an
    // ended audio source, as new ones would.
    Ref<SoundChannel> reused = SoundChannel::reuse_();
    Ref<SoundTransform> transform;
    if (reused && reused->__soundTransform && reused->__soundTransform->heldOnlyOnce()) {
        transform = std::move(reused->__soundTransform);
        *transform = sndTransform ? SoundTransform(sndTransform->volume, sndTransform->pan) : SoundTransform();
    } else {
        transform = sndTransform ? sndTransform->clone() : runtime::make<SoundTransform>();
    }
    const double pan = SoundMixer::combinedPan_(transform->pan);
    const double volume = SoundMixer::combinedVolume_(transform->volume);

    Ref<AudioSource> source = AudioSource::reuse_(__buffer);
    if (!source) source = runtime::make<AudioSource>(__buffer);
    // A start time is a place in the sound: NaN is its start, and one past the int's range its
    // nearest end, not the low bits a by-name conversion keeps.
    source->offset = runtime::clampToInt32(std::trunc(startTime));
    if (loops > 1) source->set_loops(loops - 1);
    source->set_gain(volume);
    Ref<wren::math::Vector4> position = source->get_position();
    position->x = pan;
    position->z = -1.0 * std::sqrt(1.0 - pan * pan);
    source->set_position(position);

    Ref<SoundChannel> channel;
    if (reused) {
        channel = std::move(reused);
        channel->reopen_(Ref<Sound>(this), __urlLoading ? nullptr : source, transform);
    } else {
        channel = runtime::make<SoundChannel>(Ref<Sound>(this), __urlLoading ? nullptr : source, transform);
    }
    if (__urlLoading) {
        releasePendingChannel();
        __pendingAudioSource = source;
        __pendingSoundChannel = channel;
    } else if (!__buffer && __alAudioContext) {
        channel->__startSampleData();
    }
    return channel;
}

}  // namespace heron::media

RUNTIME_REGISTER_CLASS(heron::media::Sound, "heron.media.Sound", heron::events::EventDispatcher) {
    using heron::media::Sound;
    using runtime::Ref;
    c.field("bytesLoaded", &Sound::bytesLoaded)
        .field("bytesTotal", &Sound::bytesTotal)
        .field("isBuffering", &Sound::isBuffering)
        .field("url", &Sound::url)
        .field("__urlLoading", &Sound::__urlLoading)
        .field("__pendingSoundChannel", &Sound::__pendingSoundChannel)
        .field("__pendingAudioSource", &Sound::__pendingAudioSource)
        .field("__buffer", &Sound::__buffer)
        .field("__alAudioContext", &Sound::__alAudioContext);
    c.property("id3", &Sound::get_id3, nullptr).property("length", &Sound::get_length, nullptr);
    c.method("load", 2, [](Sound& s, runtime::Args a) {
        s.load(runtime::arg<Ref<heron::net::URLRequest>>(a, 0),
               runtime::argOr<Ref<heron::media::SoundLoaderContext>>(a, 1, nullptr));
        return runtime::Value();
    });
    c.method("play", 3, [](Sound& s, runtime::Args a) {
        return runtime::Value(s.play(runtime::argOr(a, 0, 0.0), runtime::argOr<int32_t>(a, 1, 0),
                                     runtime::argOr<Ref<heron::media::SoundTransform>>(a, 2, nullptr)));
    });
    c.method("get_id3", &Sound::get_id3).method("get_length", &Sound::get_length);
    c.method("AudioBuffer_onURLLoad", &Sound::AudioBuffer_onURLLoad, runtime::mayBeNull<0>)
        .method("AudioBuffer_onURLProgress", &Sound::AudioBuffer_onURLProgress);
    c.staticMethod("fromAudioBuffer", 1, [](runtime::Args a) {
        return runtime::Value(Sound::fromAudioBuffer(runtime::argOr<Ref<wren::media::AudioBuffer>>(a, 0, nullptr)));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<Sound>(runtime::argOr<Ref<heron::net::URLRequest>>(a, 0, nullptr),
                                    runtime::argOr<Ref<heron::media::SoundLoaderContext>>(a, 1, nullptr));
    });
}
