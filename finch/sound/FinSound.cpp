#include "finch/sound/FinSound.h"

#include <algorithm>
#include <cmath>

#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/sound/FinSoundGroup.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "heron/events/Event.h"
#include "heron/media/ID3Info.h"
#include "heron/media/Sound.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundTransform.h"
#include "heron/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "wren/media/AudioSource.h"

namespace finch::sound {

namespace {

double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

FinSound::FinSound() {
    // Small enough to be copied into a channel's listeners without allocating, once for every
    // playback; a channel that outlives the sound finds it gone.
    onStopped_ = heron::events::EventListener::reaching(this, [](FinSound& s, heron::events::Event&) { s.stopped(); });
    runtime::Weak<FinSound> weak(this);
    onID3_ = [weak](heron::events::Event&) {
        if (runtime::Ref<FinSound> alive = weak.lock()) alive->gotID3();
    };
    onLoaded_ = [weak](heron::events::Event& event) {
        runtime::Ref<heron::media::Sound> target = runtime::cast<heron::media::Sound>(event.target.lock());
        runtime::Ref<FinSound> alive = weak.lock();
        if (target && alive) target->removeEventListener("complete", alive->onLoaded_);
        if (!alive || !target || target != alive->_sound) return;
        alive->_length = std::floor(static_cast<double>(target->get_length()));
        if (Callback whenLoaded = alive->whenLoaded_) whenLoaded();
    };
    reset();
}

FinSound::~FinSound() {
    if (_channel) {
        _channel->removeEventListener("soundComplete", onStopped_);
        _channel->stop();
    }
    for (const runtime::Weak<heron::media::SoundChannel>& earlier : earlierChannels_)
        if (runtime::Ref<heron::media::SoundChannel> channel = earlier.lock()) channel->removeEventListener("soundComplete", onStopped_);
    if (_sound) _sound->removeEventListener("id3", onID3_);
}

FinSound* FinSound::loadEmbedded(const runtime::Value& asset, bool looped, bool autoDestroy, const Callback& onComplete) {
    if (asset.isNull()) return this;
    cleanup(true);
    if (runtime::Ref<heron::media::Sound> sound = asset.as<heron::media::Sound>()) {
        _sound = sound;
    } else if (const runtime::ClassInfo* cls = asset.asClass()) {
        _sound = runtime::Value(cls->create()).as<heron::media::Sound>();
    } else if (asset.isString()) {
        const std::string id = asset.toString();
        if (FinG::assets->exists(id, std::string("sound"))) {
            _sound = FinG::assets->getAssetUnsafe(id, std::string("sound"), true).as<heron::media::Sound>();
        } else {
            FinG::log->advanced(runtime::Value("Could not find a Sound asset with an ID of '" + id + "'."),
                                system::debug::log::LogStyle::ERROR.get(), true,
                                wren::utils::PosInfos("finch.sound.FinSound", "loadEmbedded"));
        }
    }
    return init(looped, autoDestroy, onComplete);
}

FinSound* FinSound::loadStream(const std::string& url, bool looped, bool autoDestroy, const Callback& onComplete,
                               const Callback& whenLoaded) {
    cleanup(true);
    _sound = runtime::make<heron::media::Sound>();
    _sound->addEventListener("id3", onID3_);
    whenLoaded_ = whenLoaded;
    _sound->addEventListener("complete", onLoaded_);
    _sound->load(runtime::make<heron::net::URLRequest>(url));
    return init(looped, autoDestroy, onComplete);
}

FinSound* FinSound::init(bool newLooped, bool newAutoDestroy, const Callback& newOnComplete) {
    looped = newLooped;
    autoDestroy = newAutoDestroy;
    updateTransform();
    set_exists(true);
    onComplete = newOnComplete;
    set_pitch(1);
    _length = _sound ? std::floor(static_cast<double>(_sound->get_length())) : 0;
    endTime = _length;
    return this;
}

FinSound* FinSound::play(bool restart, double startAt, std::optional<double> newEndTime) {
    if (!exists) return this;
    if (restart) cleanup(false, true);
    else if (_channel) return this;
    startSound(_paused ? _time : startAt);
    endTime = newEndTime;
    return this;
}

FinSound* FinSound::pause() {
    if (!_channel) return this;
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return this;
}

FinSound* FinSound::resume() {
    if (_paused) startSound(_time);
    return this;
}

void FinSound::onFocusLost() {
    _alreadyPaused = _paused;
    pause();
}

void FinSound::onFocus() {
    if (!_alreadyPaused && _paused) startSound(_time);
}

void FinSound::startSound(double startAt) {
    if (!_sound) return;
    _time = startAt;
    _paused = false;
    if (_channel) {
        // Started again over a channel it still plays on: that one keeps its listener, and
        // the sound must still take it off before it goes.
        std::erase_if(earlierChannels_, [](const runtime::Weak<heron::media::SoundChannel>& c) { return c.expired(); });
        earlierChannels_.emplace_back(_channel);
    }
    _channel = _sound->play(_time, 0, _transform);
    if (_channel) {
        if (_channel->__audioSource) _channel->__audioSource->set_pitch(_pitch);
        _channel->addEventListener("soundComplete", onStopped_);
        set_active(true);
    } else {
        set_exists(false);
        set_active(false);
    }
}

void FinSound::dropChannel_() {
    if (!_channel) return;
    runtime::Ref<heron::media::SoundChannel> channel = std::move(_channel);
    channel->removeEventListener("soundComplete", onStopped_);
    channel->stop();
}

void FinSound::cleanup(bool releaseSound, bool rewind) {
    if (releaseSound) {
        reset();
        return;
    }
    dropChannel_();
    set_active(false);
    if (rewind) {
        _time = 0;
        _paused = false;
    }
}

void FinSound::stopped() {
    runtime::Ref<FinSound> self(this);
    if (onComplete) onComplete();
    if (looped) {
        cleanup(false);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy);
    }
}

void FinSound::reset() {
    destroy();
    x = 0;
    y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    autoDestroy = false;
    if (_transform) {
        _transform->pan = 0;
    } else if (spareTransform_ && spareTransform_->heldOnlyOnce()) {
        _transform = std::move(spareTransform_);
        *_transform = heron::media::SoundTransform(1, 0);
    } else {
        _transform = runtime::make<heron::media::SoundTransform>(1, 0);
    }
    set_visible(false);
    amplitude = 0;
    amplitudeLeft = 0;
    amplitudeRight = 0;
}

void FinSound::destroy() {
    // Also runs from the constructor, where no reference may be taken yet.
    if (runtime::Ref<FinSoundGroup> in = group.lock()) {
        runtime::Ref<FinSound> self(this);
        in->remove(self);
    }
    if (_transform) spareTransform_ = std::move(_transform);
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name = std::nullopt;
    artist = std::nullopt;
    dropChannel_();
    if (_sound) {
        _sound->removeEventListener("id3", onID3_);
        _sound = nullptr;
    }
    onComplete = nullptr;
    FinBasic::destroy();
}

void FinSound::kill() {
    FinBasic::kill();
    cleanup(false);
}

void FinSound::update(double) {
    if (!_channel) return;
    runtime::Ref<FinSound> self(this);
    _time = _channel->get_position();
    double factor = 1;
    if (_target) {
        // A radius of 0 or less (or NaN) would divide into NaN or infinity: no attenuation, no pan.
        if (_radius > 0) {
            const double d = std::hypot(x - _target->x, y - _target->y) / _radius;
            factor = clamp01(1 - d);
            if (_proximityPan) _transform->pan = std::isnan(x - _target->x) ? 0 : std::clamp((x - _target->x) / _radius, -1.0, 1.0);
        } else if (_proximityPan) {
            _transform->pan = 0;
        }
    }
    _volumeAdjust = factor;
    updateTransform();
    const double volume = _transform ? _transform->volume : 0;
    if (volume > 0 && _channel) {
        amplitudeLeft = _channel->leftPeak / volume;
        amplitudeRight = _channel->rightPeak / volume;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitudeLeft = amplitudeRight = amplitude = 0;
    }
    if (endTime && _time >= *endTime) stopped();
}

void FinSound::updateTransform() {
    if (!_transform) return;
    const system::frontEnds::SoundFrontEnd* front = FinG::sound.get();
    const double mute = front && front->muted ? 0 : 1;
    const double global = front ? front->volume : 1;
    runtime::Ref<FinSoundGroup> in = group.lock();
    const double volume = mute * global * (in ? in->volume : 1) * _volume * _volumeAdjust;
    // NaN never reaches a channel: a NaN factor anywhere makes the sound silent.
    _transform->volume = std::isnan(volume) ? 0 : volume;
    if (_channel) _channel->set_soundTransform(_transform);
}

double FinSound::set_volume(double value) {
    _volume = clamp01(value);
    updateTransform();
    return value;
}

double FinSound::set_pitch(double value) {
    if (_channel && _channel->__audioSource) _channel->__audioSource->set_pitch(value);
    _pitch = value;
    return value;
}

void FinSound::gotID3() {
    if (!_sound) return;
    if (runtime::Ref<heron::media::ID3Info> id3 = _sound->get_id3()) {
        name = id3->songName;
        artist = id3->artist;
    }
    _sound->removeEventListener("id3", onID3_);
}

}  // namespace finch::sound

RUNTIME_REGISTER_CLASS(finch::sound::FinSound, "finch.sound.FinSound", finch::FinBasic) {
    using finch::sound::FinSound;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &FinSound::x).field("y", &FinSound::y).field("persist", &FinSound::persist);
    c.field("name", &FinSound::name).field("artist", &FinSound::artist);
    c.field("amplitude", &FinSound::amplitude)
        .field("amplitudeLeft", &FinSound::amplitudeLeft)
        .field("amplitudeRight", &FinSound::amplitudeRight);
    c.field("autoDestroy", &FinSound::autoDestroy).field("onComplete", &FinSound::onComplete);
    c.field("group", [](FinSound& s) { return Value(s.get_group()); },
            [](FinSound& s, const Value& v) {
                runtime::Ref<finch::sound::FinSoundGroup> to = v.as<finch::sound::FinSoundGroup>();
                if (to) to->add(runtime::Ref<FinSound>(&s));
                else if (runtime::Ref<finch::sound::FinSoundGroup> from = s.group.lock()) from->remove(runtime::Ref<FinSound>(&s));
            });
    c.field("looped", &FinSound::looped).field("loopTime", &FinSound::loopTime).field("endTime", &FinSound::endTime);
    c.field("_sound", &FinSound::_sound).field("_channel", &FinSound::_channel).field("_transform", &FinSound::_transform);
    c.field("_paused", &FinSound::_paused).field("_volume", &FinSound::_volume).field("_time", &FinSound::_time);
    c.field("_length", &FinSound::_length).field("_pitch", &FinSound::_pitch);
    c.field("_volumeAdjust", &FinSound::_volumeAdjust).field("_target", &FinSound::_target);
    c.field("_radius", &FinSound::_radius).field("_proximityPan", &FinSound::_proximityPan);
    c.field("_alreadyPaused", &FinSound::_alreadyPaused);
    c.property("volume", &FinSound::get_volume, &FinSound::set_volume);
    c.property("pitch", &FinSound::get_pitch, &FinSound::set_pitch);
    c.method("loadEmbedded", 4, [](FinSound& s, Args a) {
        return Value(s.loadEmbedded(runtime::arg<Value>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false),
                                    runtime::arg<FinSound::Callback>(a, 3)));
    });
    c.method("loadStream", 5, [](FinSound& s, Args a) {
        return Value(s.loadStream(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false),
                                  runtime::arg<FinSound::Callback>(a, 3), runtime::arg<FinSound::Callback>(a, 4)));
    });
    c.method("init", 3, [](FinSound& s, Args a) {
        return Value(s.init(runtime::argOr(a, 0, false), runtime::argOr(a, 1, false), runtime::arg<FinSound::Callback>(a, 2)));
    });
    c.method("play", 3, [](FinSound& s, Args a) {
        return Value(s.play(runtime::argOr(a, 0, false), runtime::argOr(a, 1, 0.0), runtime::arg<std::optional<double>>(a, 2)));
    });
    c.method("pause", 0, [](FinSound& s, Args) { return Value(s.pause()); });
    c.method("resume", 0, [](FinSound& s, Args) { return Value(s.resume()); });
    c.method("startSound", &FinSound::startSound);
    c.method("cleanup", 2, [](FinSound& s, Args a) {
        s.cleanup(runtime::arg<bool>(a, 0), runtime::argOr(a, 1, true));
        return Value();
    });
    // Listeners: the event is taken and not read.
    c.method("stopped", 1, [](FinSound& s, Args) {
        s.stopped();
        return Value();
    });
    c.method("reset", &FinSound::reset).method("updateTransform", &FinSound::updateTransform);
    c.method("destroy", &FinSound::destroy).method("kill", &FinSound::kill).method("update", &FinSound::update);
    c.method("set_volume", &FinSound::set_volume).method("set_pitch", &FinSound::set_pitch);
    c.method("onFocus", &FinSound::onFocus).method("onFocusLost", &FinSound::onFocusLost);
    c.method("gotID3", 1, [](FinSound& s, Args) {
        s.gotID3();
        return Value();
    });
}
