// One playback of a sound. It either drives an application-layer audio source made by
// Sound.play (position, transform, completion) or, for a sound without data under OpenAL, keeps
// three OpenAL buffers filled with the samples that the sound's "sampleData" listeners write,
// checking the queue on every application update. It stays in the mixer's registry from
// construction until it stops or completes; "soundComplete" always comes from an update.
#pragma once

#include <cstdint>

#include "heron/events/EventDispatcher.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Int16Array.h"

namespace wren::media {
class AudioSource;
}

namespace heron::events {
class SampleDataEvent;
}

namespace heron::media {

class Sound;
class SoundTransform;

class SoundChannel : public events::EventDispatcher {
    RUNTIME_CLASS(SoundChannel);

    // Registers with the mixer; starts `source` when one is given. `transform` is kept as it is.
    SoundChannel(const runtime::Ref<Sound>& sound, const runtime::Ref<wren::media::AudioSource>& source = nullptr,
                 const runtime::Ref<SoundTransform>& transform = nullptr);
    ~SoundChannel() override;

    // Leaves the mixer and ends playback; no event.
    void stop();

    // Milliseconds from the start of the sound data; 0 when not playing.
    [[nodiscard]] double get_position() const;
    double set_position(double value);
    // A copy: changing it changes nothing until it is written back.
    [[nodiscard]] runtime::Ref<SoundTransform> get_soundTransform() const;
    // Takes volume and pan and applies them with the mixer's transform; null changes nothing.
    runtime::Ref<SoundTransform> set_soundTransform(const runtime::Ref<SoundTransform>& value);

    // A channel that has ended and that nothing else reaches, kept by the last `stop` or
    // completion, or null: `Sound.play` starts it again as a new one through `reopen_`.
    [[nodiscard]] static runtime::Ref<SoundChannel> reuse_();
    // What the constructor does, on a channel that `reuse_` handed out.
    void reopen_(const runtime::Ref<Sound>& sound, const runtime::Ref<wren::media::AudioSource>& source,
                 const runtime::Ref<SoundTransform>& transform);

    void __initAudioSource(const runtime::Ref<wren::media::AudioSource>& source);
    void __startSampleData();
    void __updateTransform();
    void __dispose();
    void watchBuffers(int32_t deltaTime);
    void audioSource_onComplete();

    double leftPeak = 1;
    double rightPeak = 1;
    runtime::Ref<Sound> __sound;
    bool __isValid = false;
    runtime::Ref<SoundTransform> __soundTransform;
    runtime::Ref<wren::media::AudioSource> __audioSource;
    runtime::Ref<events::SampleDataEvent> __sampleDataEvent;
    runtime::Value __alSource;
    runtime::Ref<utils::ByteArray> __outputBuffer;
    runtime::Ref<wren::utils::Int16Array> __bufferView;
    runtime::Value __alBuffers;
    int32_t __numberOfBuffers = 3;
    runtime::Value __emptyBuffers;

private:
    // Kept for `reuse_` once it has ended.
    void keepForReuse_();
    [[nodiscard]] bool reusable_() const;

    // One closure for every registration with a source: copied into the source's list without
    // allocating, and removed by its identity.
    runtime::Function<void()> completeListener_;

    // Converts the event's answer and hands its own frame count of 16-bit stereo to `buffer`.
    void uploadAnswer(const runtime::Value& buffer, int32_t frames);
    void endStream();
};

}  // namespace heron::media
