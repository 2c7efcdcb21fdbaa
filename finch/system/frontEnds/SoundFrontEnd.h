// The framework's one sound service (FinG.sound): the global volume and mute, the recycled list of
// framework sounds it hands out, the default sound group, an optional music track and the keys
// that raise, lower and mute the volume. The saved volume and mute are restored at construction;
// the sound tray writes them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/group/FinTypedGroup.h"
#include "finch/sound/FinSound.h"
#include "finch/sound/FinSoundGroup.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::system::frontEnds {

class SoundFrontEnd : public runtime::Object {
    RUNTIME_CLASS(SoundFrontEnd);
    using Callback = sound::FinSound::Callback;

    SoundFrontEnd();

    // `asset`: an asset identifier, a display-layer sound or a sound class. Null (with a warning)
    // when neither an asset nor a URL is given.
    runtime::Ref<sound::FinSound> load(const runtime::Value& asset = runtime::Value(), double volume = 1, bool looped = false,
                                       const runtime::Ref<sound::FinSoundGroup>& group = nullptr, bool autoDestroy = false,
                                       bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                       const Callback& onComplete = nullptr, const Callback& onLoad = nullptr);
    // Never null: an unknown identifier gives a silent sound.
    runtime::Ref<sound::FinSound> play(const runtime::Value& asset, double volume = 1, bool looped = false,
                                       const runtime::Ref<sound::FinSoundGroup>& group = nullptr, bool autoDestroy = true,
                                       const Callback& onComplete = nullptr);
    runtime::Ref<sound::FinSound> loadHelper(const runtime::Ref<sound::FinSound>& sound, double volume,
                                             const runtime::Ref<sound::FinSoundGroup>& group, bool autoPlay = false);
    // Listeners are told the clamped value (0 while muted) before it is stored.
    double set_volume(double value);
    void changeVolume(double amount);
    void toggleMuted();
    void showSoundTray(bool up = false);
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    void destroy(bool force = false);
    void loadSavedPrefs();

    runtime::Ref<sound::FinSound> music;
    bool muted = false;
    runtime::Function<void(double)> volumeHandler;
    runtime::Ref<util::_FinSignal::FinSignal1> onVolumeChange;
    std::vector<int32_t> volumeUpKeys;
    std::vector<int32_t> volumeDownKeys;
    std::vector<int32_t> muteKeys;
    bool soundTrayEnabled = true;
    runtime::Ref<sound::FinSoundGroup> defaultSoundGroup;
    runtime::Ref<group::FinTypedGroup> list;
    double volume = 1;

private:
    runtime::Ref<sound::FinSound> recycle_();
    void announce_(double value);
};

}  // namespace finch::system::frontEnds
