#include "wren/media/AudioSource.h"

#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "runtime/ClassInfo.h"
#include "runtime/SpareList.h"

namespace wren::media {

using runtime::Ref;
using runtime::Value;

RUNTIME_REGISTER_CLASS(AudioSource, "wren.media.AudioSource", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.field("onComplete", &AudioSource::onComplete)
        .field("buffer", &AudioSource::buffer)
        .field("offset", &AudioSource::offset)
        .field("__backend", &AudioSource::__backend)
        .property("currentTime", &AudioSource::get_currentTime, &AudioSource::set_currentTime)
        .property("gain", nullptr, &AudioSource::set_gain)
        .property("length", nullptr, &AudioSource::set_length)
        .property("loops", nullptr, &AudioSource::set_loops)
        .property("pitch", nullptr, &AudioSource::set_pitch)
        .property("position", &AudioSource::get_position, &AudioSource::set_position)
        .constructor([](Args a) {
            return runtime::make<AudioSource>(runtime::argOr<Ref<AudioBuffer>>(a, 0, nullptr),
                                              runtime::argOr<int32_t>(a, 1, 0), arg<std::optional<int32_t>>(a, 2),
                                              runtime::argOr<int32_t>(a, 3, 0));
        })
        .method("init", &AudioSource::init)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("dispose", &AudioSource::dispose)
        .method("get_currentTime", &AudioSource::get_currentTime)
        .method("set_currentTime", &AudioSource::set_currentTime)
        .method("set_gain", &AudioSource::set_gain)
        .method("set_length", &AudioSource::set_length)
        .method("set_loops", &AudioSource::set_loops)
        .method("set_pitch", &AudioSource::set_pitch)
        .method("get_position", &AudioSource::get_position)
        .method("set_position", &AudioSource::set_position);
}

AudioSource::AudioSource(Ref<AudioBuffer> buffer, int32_t offset, std::optional<int32_t> length, int32_t loops)
    : onComplete(runtime::make<app::_Event_Void_Void>()), buffer(std::move(buffer)), offset(offset) {
    __backend = runtime::make<_internal::backend::native::NativeAudioSource>(this);
    if (length && *length != 0) __backend->setLength(*length);
    __backend->setLoops(loops);
    if (this->buffer) __backend->init();
}

namespace {
namespace audio_source_detail {

// As many as the mixer lets play at once. Never destroyed: a kept source holds its buffer and
// engine, which must not go after the audio device at the program's exit.
runtime::SpareList<AudioSource>& spare() {
    static auto* list = new runtime::SpareList<AudioSource>(32);
    return *list;
}

}  // namespace audio_source_detail
}  // namespace

void AudioSource::keepForReuse_(Ref<AudioSource> source) { audio_source_detail::spare().keep(std::move(source)); }

bool AudioSource::reusable_() const {
    // Whoever still reaches the source, its completion event or its engine would see it play again.
    // Its own engine's link back is the one weak reference that does not count.
    const bool ownEngine = __backend && __backend->parent == this;
    const bool heldOnlyHere = refCount() == 1 && weakControl_()->links == (ownEngine ? 2 : 1);
    return heldOnlyHere && onComplete && onComplete->heldOnlyOnce() && onComplete->__listeners.empty() && ownEngine &&
           __backend->reusable_();
}

Ref<AudioSource> AudioSource::reuse_(const Ref<AudioBuffer>& buffer) {
    Ref<AudioSource> source = audio_source_detail::spare().take([](const AudioSource& s) { return s.reusable_(); });
    if (!source) return nullptr;
    source->onComplete->canceled = false;
    source->buffer = buffer;
    source->offset = 0;
    source->__backend->reopen_(source.get());
    if (source->buffer) source->__backend->init();
    return source;
}

// The engine's back-link goes with this source: its timers must not outlive it.
AudioSource::~AudioSource() {
    if (__backend) __backend->detach_();
}

void AudioSource::init() { __backend->init(); }
void AudioSource::play() { __backend->play(); }
void AudioSource::stop() { __backend->stop(); }
void AudioSource::dispose() { __backend->dispose(); }
int32_t AudioSource::get_currentTime() { return __backend->getCurrentTime(); }
int32_t AudioSource::set_currentTime(int32_t value) { return __backend->setCurrentTime(value); }
double AudioSource::set_gain(double value) { return __backend->setGain(value); }
int32_t AudioSource::set_length(int32_t value) { return __backend->setLength(value); }
int32_t AudioSource::set_loops(int32_t value) { return __backend->setLoops(value); }
double AudioSource::set_pitch(double value) { return __backend->setPitch(value); }
Ref<math::Vector4> AudioSource::get_position() { return __backend->getPosition(); }
Ref<math::Vector4> AudioSource::set_position(const Ref<math::Vector4>& value) { return __backend->setPosition(value); }

}  // namespace wren::media
