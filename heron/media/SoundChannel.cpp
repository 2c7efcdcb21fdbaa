#include "heron/media/SoundChannel.h"

#include <cmath>
#include <vector>

#include "heron/Lib.h"
#include "heron/events/Event.h"
#include "heron/events/SampleDataEvent.h"
#include "heron/media/Sound.h"
#include "heron/media/SoundMixer.h"
#include "heron/media/SoundTransform.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/SpareList.h"
#include "wren/app/Application.h"
#include "wren/math/Vector4.h"
#include "wren/media/AudioSource.h"
#include "wren/media/OpenALAudioContext.h"

namespace heron::media {

using runtime::Ref;
using runtime::Value;

namespace {
namespace soundchannel_detail {

constexpr int32_t kStreamRate = 44100;

using UpdateListener = runtime::Function<void(int32_t)>;

// The update listener of a stream: bound to the channel, which the mixer holds while it streams.
UpdateListener watchListener(SoundChannel* channel) {
    return UpdateListener::bind(channel, &SoundChannel::watchBuffers);
}

// As many as the mixer lets play at once; never destroyed, as the audio sources they may lead to.
runtime::SpareList<SoundChannel>& spare() {
    static auto* list = new runtime::SpareList<SoundChannel>(32);
    return *list;
}

}  // namespace soundchannel_detail
}  // namespace

SoundChannel::SoundChannel(const Ref<Sound>& sound, const Ref<wren::media::AudioSource>& source,
                           const Ref<SoundTransform>& transform)
    : events::EventDispatcher(this),
      __sound(sound),
      __soundTransform(transform ? transform : runtime::make<SoundTransform>()),
      completeListener_(runtime::Function<void()>::reaching(this, [](SoundChannel& c) { c.audioSource_onComplete(); })) {
    __initAudioSource(source);
    SoundMixer::__registerSoundChannel(Ref<SoundChannel>(this));
}

Ref<SoundChannel> SoundChannel::reuse_() {
    return soundchannel_detail::spare().take([](const SoundChannel& c) { return c.reusable_(); });
}

void SoundChannel::reopen_(const Ref<Sound>& sound, const Ref<wren::media::AudioSource>& source,
                           const Ref<SoundTransform>& transform) {
    __numberOfBuffers = 3;
    __sound = sound;
    leftPeak = 1;
    rightPeak = 1;
    __soundTransform = transform ? transform : runtime::make<SoundTransform>();
    __initAudioSource(source);
    SoundMixer::__registerSoundChannel(Ref<SoundChannel>(this));
}

bool SoundChannel::reusable_() const {
    // An unreached channel's weak references are its own: its completion listener's and the
    // dispatcher's link to itself as the target of its events. A listener left on it would hear
    // the next playback.
    const int32_t ownLinks = __targetDispatcher.get() == this ? 3 : 2;
    return refCount() == 1 && weakControl_()->links == ownLinks && !__isValid && !__audioSource && !__eventMap &&
           __alSource.isNull() && !__sampleDataEvent;
}

void SoundChannel::keepForReuse_() {
    // A stream's channel keeps its buffers and request event; it is not taken again.
    if (!__sampleDataEvent) soundchannel_detail::spare().keep(Ref<SoundChannel>(this));
}

SoundChannel::~SoundChannel() {
    // A channel dropped while its source still plays takes its listener off the source first.
    if (__audioSource && __audioSource->onComplete) __audioSource->onComplete->remove(completeListener_);
    if (!__alSource.isNull()) {
        if (auto* app = wren::app::Application::current; app && app->onUpdate) {
            app->onUpdate->remove(soundchannel_detail::watchListener(this));
        }
    }
}

void SoundChannel::__initAudioSource(const Ref<wren::media::AudioSource>& source) {
    __audioSource = source;
    if (!source) return;
    source->onComplete->add(completeListener_);
    __isValid = true;
    source->play();
}

void SoundChannel::audioSource_onComplete() {
    Ref<SoundChannel> self(this);  // the mixer may hold the last reference
    SoundMixer::__unregisterSoundChannel(this);
    __dispose();
    auto complete = runtime::make<events::Event>("soundComplete");
    dispatchEvent(*complete);
    keepForReuse_();
}

void SoundChannel::__dispose() {
    if (!__isValid) return;
    Ref<wren::media::AudioSource> source = std::move(__audioSource);
    source->onComplete->remove(completeListener_);
    source->dispose();
    __isValid = false;
    wren::media::AudioSource::keepForReuse_(std::move(source));
}

void SoundChannel::stop() {
    Ref<SoundChannel> self(this);
    SoundMixer::__unregisterSoundChannel(this);
    if (!__isValid) return;
    if (!__alSource.isNull()) {
        if (auto* app = wren::app::Application::current) app->onUpdate->remove(soundchannel_detail::watchListener(this));
        if (auto& al = __sound->__alAudioContext) {
            al->sourceStop(__alSource);
            al->deleteSource(__alSource);
            al->deleteBuffers(__alBuffers);
        }
        __emptyBuffers = Value();
        __alSource = Value();
    }
    __audioSource->stop();
    __dispose();
    keepForReuse_();
}

double SoundChannel::get_position() const {
    if (!__isValid) return 0;
    return static_cast<double>(__audioSource->get_currentTime()) + static_cast<double>(__audioSource->offset);
}

double SoundChannel::set_position(double value) {
    if (!__isValid) return 0;
    // Counted from the source's offset, which may be written anywhere by name: taken wide.
    __audioSource->set_currentTime(runtime::clampToInt32(std::trunc(value) - __audioSource->offset));
    return value;
}

Ref<SoundTransform> SoundChannel::get_soundTransform() const { return __soundTransform->clone(); }

Ref<SoundTransform> SoundChannel::set_soundTransform(const Ref<SoundTransform>& value) {
    if (!value) return value;
    __soundTransform->pan = value->pan;
    __soundTransform->volume = value->volume;
    if (__isValid) {
        const double pan = SoundMixer::combinedPan_(__soundTransform->pan);
        __audioSource->set_gain(SoundMixer::combinedVolume_(__soundTransform->volume));
        Ref<wren::math::Vector4> position = __audioSource->get_position();
        position->x = pan;
        position->z = -1.0 * std::sqrt(1.0 - pan * pan);
        __audioSource->set_position(position);
    }
    return value;
}

void SoundChannel::__updateTransform() { set_soundTransform(get_soundTransform()); }

void SoundChannel::uploadAnswer(const Value& buffer, int32_t frames) {
    __sampleDataEvent->getSamples(*__outputBuffer);
    // The view is made over the output as it is now: one made while the output was shorter
    // would not reach the bytes just written.
    if (!__bufferView || __bufferView->byteLength != __outputBuffer->length) {
        __bufferView = runtime::make<wren::utils::Int16Array>(Ref<wren::utils::Bytes>(__outputBuffer));
    }
    auto& al = __sound->__alAudioContext;
    al->bufferData(buffer, al->FORMAT_STEREO16, Value(__bufferView), frames * 4, soundchannel_detail::kStreamRate);
}

void SoundChannel::__startSampleData() {
    auto al = __sound->__alAudioContext;
    if (!al) return;
    Ref<SoundChannel> self(this);
    __sampleDataEvent = runtime::make<events::SampleDataEvent>("sampleData");
    // An answer the stream cannot take ends the channel before the error leaves play: it would
    // otherwise keep its mixer slot and its OpenAL objects for good.
    try {
        __sound->dispatchEvent(*__sampleDataEvent);
        if (__sampleDataEvent->getBufferSize() == 0) {
            Ref<SoundChannel> channel(this);
            Lib::setTimeout(
                [channel](runtime::Args) {
                    channel->stop();
                    auto complete = runtime::make<events::Event>("soundComplete");
                    channel->dispatchEvent(*complete);
                    return Value();
                },
                1);
            return;
        }
        __alSource = al->createSource();
        al->sourcef(__alSource, al->GAIN, 1);
        al->source3f(__alSource, al->POSITION, 0, 0, 0);
        al->sourcef(__alSource, al->PITCH, 1);
        __alBuffers = al->genBuffers(__numberOfBuffers);
        __outputBuffer = runtime::make<utils::ByteArray>();

        const runtime::Array* buffers = __alBuffers.asArray();
        int32_t filled = 0;
        for (int32_t i = 0; buffers && i < __numberOfBuffers && i < static_cast<int32_t>(buffers->items.size()); ++i) {
            if (i > 0) {
                // Each answer is taken on its own, so each buffer carries that answer's frames.
                __sampleDataEvent->data->set_length(0);
                __sound->dispatchEvent(*__sampleDataEvent);
            }
            const int32_t frames = __sampleDataEvent->getBufferSize();
            if (frames == 0) break;
            uploadAnswer(buffers->items[static_cast<size_t>(i)], frames);
            ++filled;
        }
        al->sourceQueueBuffers(__alSource, filled, __alBuffers);
        al->sourcePlay(__alSource);
    } catch (...) {
        stop();
        throw;
    }
    if (auto* app = wren::app::Application::current) app->onUpdate->add(soundchannel_detail::watchListener(this));
}

void SoundChannel::endStream() {
    Ref<SoundChannel> self(this);
    stop();
    auto complete = runtime::make<events::Event>("soundComplete");
    dispatchEvent(*complete);
}

void SoundChannel::watchBuffers(int32_t) {
    auto al = __sound->__alAudioContext;
    if (!al || __alSource.isNull()) return;
    Ref<SoundChannel> self(this);
    const Value processed = al->getSourcei(__alSource, al->BUFFERS_PROCESSED);
    if (processed.isNull() || processed.toInt32() < 1) return;
    __emptyBuffers = al->sourceUnqueueBuffers(__alSource, processed.toInt32());
    bool hasData = true;
    if (const runtime::Array* empty = __emptyBuffers.asArray()) {
        const std::vector<Value> items = empty->items;
        for (const Value& buffer : items) {
            __sampleDataEvent->data->set_length(0);
            __sound->dispatchEvent(*__sampleDataEvent);
            if (__sampleDataEvent->data->get_length() == 0) {
                hasData = false;
                continue;
            }
            uploadAnswer(buffer, __sampleDataEvent->getBufferSize());
            al->sourceQueueBuffer(__alSource, buffer);
        }
    }
    if (!hasData) {
        endStream();
        return;
    }
    const Value state = al->getSourcei(__alSource, al->SOURCE_STATE);
    if (state.isNull() || state.toInt32() != al->PLAYING) al->sourcePlay(__alSource);
}

}  // namespace heron::media

RUNTIME_REGISTER_CLASS(heron::media::SoundChannel, "heron.media.SoundChannel", heron::events::EventDispatcher) {
    using heron::media::SoundChannel;
    using runtime::Ref;
    c.field("leftPeak", &SoundChannel::leftPeak)
        .field("rightPeak", &SoundChannel::rightPeak)
        .field("__sound", &SoundChannel::__sound)
        .field("__isValid", &SoundChannel::__isValid)
        .field("__soundTransform", &SoundChannel::__soundTransform)
        .field("__audioSource", &SoundChannel::__audioSource)
        .field("__sampleDataEvent", &SoundChannel::__sampleDataEvent)
        .field("__alSource", &SoundChannel::__alSource)
        .field("__outputBuffer", &SoundChannel::__outputBuffer)
        .field("__bufferView", &SoundChannel::__bufferView)
        .field("__alBuffers", &SoundChannel::__alBuffers)
        .field("__numberOfBuffers", &SoundChannel::__numberOfBuffers)
        .field("__emptyBuffers", &SoundChannel::__emptyBuffers);
    c.property("position", &SoundChannel::get_position, &SoundChannel::set_position)
        .property("soundTransform", &SoundChannel::get_soundTransform, &SoundChannel::set_soundTransform);
    c.method("stop", &SoundChannel::stop)
        .method("__dispose", &SoundChannel::__dispose)
        .method("__startSampleData", &SoundChannel::__startSampleData)
        .method("__updateTransform", &SoundChannel::__updateTransform)
        .method("__initAudioSource", &SoundChannel::__initAudioSource, runtime::mayBeNull<0>)
        .method("get_position", &SoundChannel::get_position)
        .method("set_position", &SoundChannel::set_position)
        .method("get_soundTransform", &SoundChannel::get_soundTransform)
        .method("set_soundTransform", &SoundChannel::set_soundTransform, runtime::mayBeNull<0>)
        .method("watchBuffers", &SoundChannel::watchBuffers)
        .method("audioSource_onComplete", &SoundChannel::audioSource_onComplete);
    c.constructor([](runtime::Args a) {
        return runtime::make<SoundChannel>(runtime::arg<Ref<heron::media::Sound>>(a, 0),
                                           runtime::arg<Ref<wren::media::AudioSource>>(a, 1),
                                           runtime::argOr<Ref<heron::media::SoundTransform>>(a, 2, nullptr));
    });
}
