// The engine behind one audio source: plays the source's buffer through one OpenAL source, either
// from one OpenAL buffer uploaded once per audio buffer and shared by every source over it, or
// streamed from the buffer's Vorbis file into a ring of OpenAL buffers that a 100 ms timer
// refills. It converts between OpenAL offsets and a current time in integer milliseconds counted
// from the source's offset, and arms a completion timer that runs the loops and, after the last
// pass, dispatches the source's onComplete from an application update.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "runtime/Value.h"
#include "wren/math/Vector4.h"
#include "wren/media/vorbis/VorbisFile.h"
#include "wren/system/Timer.h"
#include "wren/utils/UInt8Array.h"

namespace wren::media {
class AudioSource;
}

namespace wren::_internal::backend::native {

class NativeAudioSource : public runtime::Object {
    RUNTIME_CLASS(NativeAudioSource);

    explicit NativeAudioSource(media::AudioSource* parent);
    ~NativeAudioSource() override;

    void init();
    void play();
    void stop();
    void dispose();

    // Never negative; 0 without an OpenAL source, the end once completed.
    [[nodiscard]] int32_t getCurrentTime();
    int32_t setCurrentTime(int32_t value);
    [[nodiscard]] int32_t getLength();
    int32_t setLength(int32_t value);
    [[nodiscard]] double getPitch();
    // A pitch that is not above 0 is refused: OpenAL cannot play at it and no play time follows from it.
    double setPitch(double value);
    double setGain(double value);
    int32_t setLoops(int32_t value);
    [[nodiscard]] runtime::Ref<math::Vector4> getPosition();
    runtime::Ref<math::Vector4> setPosition(const runtime::Ref<math::Vector4>& value);

    // Refills the given buffers, or (null) those OpenAL reports as processed, from the Vorbis file.
    void refillBuffers(const runtime::Value& buffers);
    [[nodiscard]] runtime::Ref<utils::UInt8Array> readVorbisFileBuffer(const runtime::Ref<media::vorbis::VorbisFile>& vorbisFile,
                                                                       int32_t length);
    void streamTimer_onRun();
    void timer_onRun();

    // Called by the owner as it goes: the timers stop and the back-link is cleared.
    void detach_();
    // Disposed, and nothing but its audio source reaches it or its position.
    [[nodiscard]] bool reusable_() const;
    // Back to the state of a new engine of `owner`, keeping its position object and timers.
    void reopen_(media::AudioSource* owner);

    runtime::Value buffers;
    runtime::Nullable<std::vector<double>> bufferTimeBlocks;
    bool completed = false;
    int32_t dataLength = 0;
    int32_t format = 0;
    runtime::Value handle;
    runtime::Nullable<int32_t> length;
    int32_t loops = 0;
    // Back-link: the audio source owns its engine and detaches it when it goes; weak, since an
    // engine made or written by name need not belong to the source it names.
    runtime::Weak<media::AudioSource> parent;
    bool playing = false;
    runtime::Ref<math::Vector4> position;
    int32_t samples = 0;
    bool stream = false;
    runtime::Ref<system::Timer> streamTimer;
    runtime::Ref<system::Timer> timer;

    static int32_t STREAM_BUFFER_SIZE;
    static int32_t STREAM_NUM_BUFFERS;
    static int32_t STREAM_TIMER_FREQUENCY;

private:
    // The stream's last seek failed: nothing is read from it until one succeeds.
    bool seekFailed_ = false;
    // The timers this engine made itself, compared by identity only: one of them starts again
    // instead of a new one.
    const system::Timer* madeTimer_ = nullptr;
    const system::Timer* madeStreamTimer_ = nullptr;

    [[nodiscard]] int32_t parentOffset() const noexcept;
    [[nodiscard]] int32_t sampleRate() const noexcept;
    [[nodiscard]] int32_t channels() const noexcept;
    [[nodiscard]] int32_t bitsPerSample() const noexcept;
    [[nodiscard]] runtime::Ref<media::vorbis::VorbisFile> vorbisFile() const;
    // The whole sound in milliseconds; 0 when the sample rate gives none.
    [[nodiscard]] int32_t soundLength() const noexcept;
    // Bytes of one sample frame.
    [[nodiscard]] int32_t frameBytes() const noexcept;
    // The Vorbis file's decode position in bytes of PCM.
    [[nodiscard]] int32_t streamBytePosition(media::vorbis::VorbisFile& file) const;
    // Replaces the completion timer with one of `remaining` milliseconds (0: the next update).
    void armCompletion(int32_t remaining);
    // Starts `slot`'s timer again, or a new one there, running `run` every `interval` ms.
    void startTimer(runtime::Ref<system::Timer>& slot, const system::Timer*& made, double interval,
                    void (NativeAudioSource::*run)());
};

}  // namespace wren::_internal::backend::native
