// One playing instance of an audio buffer: plays it from a start offset, for an optional length,
// a number of extra times, at a gain, pitch and 3-D position, and reports the end of its last
// pass through `onComplete`. Any number of sources may play one buffer. All work is done by the
// native engine it creates; the display layer's sound channel drives it.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"
#include "wren/math/Vector4.h"
#include "wren/media/AudioBuffer.h"

namespace wren::_internal::backend::native {
class NativeAudioSource;
}

namespace wren::media {

class AudioSource : public runtime::Object {
    RUNTIME_CLASS(AudioSource);

    // A length of 0 counts as none (play to the end). With a buffer the engine is initialised.
    explicit AudioSource(runtime::Ref<AudioBuffer> buffer = nullptr, int32_t offset = 0,
                         std::optional<int32_t> length = std::nullopt, int32_t loops = 0);
    ~AudioSource() override;

    void init();
    void play();
    void stop();
    void dispose();

    // Milliseconds from `offset`.
    [[nodiscard]] int32_t get_currentTime();
    int32_t set_currentTime(int32_t value);
    double set_gain(double value);
    int32_t set_length(int32_t value);
    int32_t set_loops(int32_t value);
    double set_pitch(double value);
    [[nodiscard]] runtime::Ref<math::Vector4> get_position();
    // Copies the components; returns the engine's own position object.
    runtime::Ref<math::Vector4> set_position(const runtime::Ref<math::Vector4>& value);

    // A source that a channel has disposed of, kept to be taken again as a new one.
    static void keepForReuse_(runtime::Ref<AudioSource> source);
    // A kept source that nothing else reaches, made new over `buffer` as the constructor makes
    // one with the default offset, length and loop count; null when there is none.
    [[nodiscard]] static runtime::Ref<AudioSource> reuse_(const runtime::Ref<AudioBuffer>& buffer);

    runtime::Ref<app::_Event_Void_Void> onComplete;
    runtime::Ref<AudioBuffer> buffer;
    int32_t offset = 0;
    runtime::Ref<_internal::backend::native::NativeAudioSource> __backend;

private:
    [[nodiscard]] bool reusable_() const;
};

}  // namespace wren::media
