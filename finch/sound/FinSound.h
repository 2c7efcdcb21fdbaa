// The framework's playable sound: owns one display-layer sound, plays it on a channel, keeps its
// own position so it can pause and resume, derives the channel's volume from its own, its group's
// and the sound front end's volume and mute (and, with a target, the distance to it), and loops or
// stops at an end time. The sound front end recycles these from its list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finch/FinBasic.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace heron::media {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace heron::media

namespace finch {
class FinObject;
}

namespace finch::sound {

class FinSoundGroup;

class FinSound : public FinBasic {
    RUNTIME_CLASS(FinSound);
    using Callback = runtime::Function<void()>;

    FinSound();
    ~FinSound() override;

    // `asset`: a display-layer sound, a sound class or an asset identifier.
    FinSound* loadEmbedded(const runtime::Value& asset, bool looped = false, bool autoDestroy = false,
                           const Callback& onComplete = nullptr);
    FinSound* loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                         const Callback& onComplete = nullptr, const Callback& whenLoaded = nullptr);
    FinSound* init(bool looped = false, bool autoDestroy = false, const Callback& onComplete = nullptr);
    FinSound* play(bool restart = false, double startAt = 0, std::optional<double> endTime = std::nullopt);
    FinSound* pause();
    FinSound* resume();
    void startSound(double startAt);
    void cleanup(bool releaseSound, bool rewind = true);
    void stopped();
    void reset();
    void destroy() override;
    void kill() override;
    void update(double elapsed) override;
    void updateTransform();
    double set_volume(double value);
    double set_pitch(double value);
    [[nodiscard]] double get_volume() const { return _volume; }
    [[nodiscard]] double get_pitch() const { return _pitch; }
    void onFocus();
    void onFocusLost();
    void gotID3();

    [[nodiscard]] FinSoundGroup* get_group() const { return group.get(); }

    double x = 0;
    double y = 0;
    bool persist = false;
    runtime::Nullable<std::string> name;
    runtime::Nullable<std::string> artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;
    Callback onComplete;
    // Weak: the group's list holds its sounds.
    runtime::Weak<FinSoundGroup> group;
    bool looped = false;
    double loopTime = 0;
    runtime::Nullable<double> endTime = 0.0;
    runtime::Ref<heron::media::Sound> _sound;
    runtime::Ref<heron::media::SoundChannel> _channel;
    runtime::Ref<heron::media::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    runtime::Ref<FinObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

private:
    void dropChannel_();

    // The transform `destroy` let go of, made new again by `reset` when nothing else holds it.
    runtime::Ref<heron::media::SoundTransform> spareTransform_;

    // Channels that a start over a playing channel left listening: taken off them at the end.
    std::vector<runtime::Weak<heron::media::SoundChannel>> earlierChannels_;

    // Kept to be removed by identity. The completion listener reaches the sound directly, as it
    // is taken off every channel; the others reach it weakly, as the display-layer sound may
    // outlive it.
    heron::events::EventListener onStopped_;
    heron::events::EventListener onID3_;
    heron::events::EventListener onLoaded_;
    Callback whenLoaded_;
};

}  // namespace finch::sound
