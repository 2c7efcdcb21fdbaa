#include "wren/media/AudioSource.h"

#include <algorithm>
#include <vector>

#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "runtime/ClassInfo.h"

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
            return runtime::make<AudioSource>(arg<Ref<AudioBuffer>>(a, 0), runtime::argOr<int32_t>(a, 1, 0),
                                              arg<std::optional<int32_t>>(a, 2), runtime::argOr<int32_t>(a, 3, 0));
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

// As many as the mixer lets play at once.
constexpr size_t kSpareLimit = 32;

// Never destroyed: a kept source holds its buffer and engine, which must not go after the
// audio device at the program's exit.
std::vector<Ref<AudioSource>>& spare() {
    static auto* list = [] {
        auto* made = new std::vector<Ref<AudioSource>>();
        made->reserve(kSpareLimit);
        return made;
    }();
    return *list;
}

}  // namespace audio_source_detail
}  // namespace

void AudioSource::keepForReuse_(Ref<AudioSource> source) {
    if (!source) return;
    auto& spares = audio_source_detail::spare();
    for (const Ref<AudioSource>& kept : spares)
        if (kept == source) return;
    if (spares.size() >= audio_source_detail::kSpareLimit) {
        // One still held elsewhere will not come back soon; the new one takes its place.
        auto held = std::find_if(spares.begin(), spares.end(), [](const Ref<AudioSource>& s) { return !s->heldOnlyOnce(); });
        if (held == spares.end()) return;
        *held = std::move(source);
        return;
    }
    spares.push_back(std::move(source));
}

bool AudioSource::reusable_() const {
    // Whoever still reaches the source, its completion event or its engine would see it play again.
    return heldOnlyOnce() && onComplete && onComplete->heldOnlyOnce() && onComplete->__listeners.empty() && __backend &&
           __backend->parent == this && __backend->reusable_();
}

Ref<AudioSource> AudioSource::reuse_(const Ref<AudioBuffer>& buffer) {
    auto& spares = audio_source_detail::spare();
    for (size_t i = spares.size(); i-- > 0;) {
        if (!spares[i]->reusable_()) continue;
        Ref<AudioSource> source = std::move(spares[i]);
        spares[i] = std::move(spares.back());
        spares.pop_back();
        source->onComplete->canceled = false;
        source->buffer = buffer;
        source->offset = 0;
        source->__backend->reopen_(source.get());
        if (source->buffer) source->__backend->init();
        return source;
    }
    return nullptr;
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
