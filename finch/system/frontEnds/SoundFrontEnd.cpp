#include "finch/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/FinInputState.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/ui/FinSoundTray.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "heron/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::system::frontEnds {

using sound::FinSound;
using sound::FinSoundGroup;

namespace {

// Typing into an editable input text takes every key, the volume keys included.
bool isTyping() {
    const runtime::Ref<text::FinInputTextManager>& manager = text::FinInputText::globalManager;
    return manager && manager->get_isTyping();
}

}  // namespace

SoundFrontEnd::SoundFrontEnd() {
    // Its sounds are stopped at exit while the display layer's mixer still lists them.
    FinG::takeDownAtExit_();
    volume = 1;
    list = runtime::make<group::FinTypedGroup>(0);
    defaultSoundGroup = runtime::make<FinSoundGroup>(1);
    soundTrayEnabled = true;
    muteKeys = {48, 96};
    volumeDownKeys = {189, 109};
    volumeUpKeys = {187, 107};
    onVolumeChange = runtime::make<util::_FinSignal::FinSignal1>();
    muted = false;
    loadSavedPrefs();
}

void SoundFrontEnd::loadSavedPrefs() {
    const runtime::Ref<util::FinSave> save = FinG::save;
    if (!save || util::save::indexOf(save->status, util::finSaveStatusEnum()) != util::save::BOUND) return;
    if (save->data.isNull()) return;
    if (save->data.hasField("volume")) {
        // Anything but a finite number would turn every sound's volume into NaN or nothing.
        const runtime::Value saved = save->data.field("volume");
        if (saved.isNumber() && std::isfinite(saved.toFloat())) set_volume(saved.toFloat());
    }
    if (save->data.hasField("mute")) {
        const runtime::Value saved = save->data.field("mute");
        if (saved.isBool() || saved.isNumber()) muted = saved.toBool();
    }
}

runtime::Ref<FinSound> SoundFrontEnd::recycle_() {
    return runtime::cast<FinSound>(list->recycle(&FinSound::classInfo(), [] { return runtime::Ref<FinBasic>(runtime::make<FinSound>()); }));
}

runtime::Ref<FinSound> SoundFrontEnd::load(const runtime::Value& asset, double soundVolume, bool looped,
                                           const runtime::Ref<FinSoundGroup>& group, bool autoDestroy, bool autoPlay,
                                           const std::optional<std::string>& url, const Callback& onComplete,
                                           const Callback& onLoad) {
    if (asset.isNull() && !url) {
        FinG::log->advanced(runtime::Value(std::string("FinG.sound.load() requires either\nan embedded sound or a URL to work.")),
                            debug::log::LogStyle::WARNING.get(), true,
                            wren::utils::PosInfos("finch.system.frontEnds.SoundFrontEnd", "load"));
        return nullptr;
    }
    runtime::Ref<FinSound> sound = recycle_();
    if (!asset.isNull()) {
        sound->loadEmbedded(asset, looped, autoDestroy, onComplete);
        loadHelper(sound, soundVolume, group, autoPlay);
        if (onLoad && sound->_sound) onLoad();
    } else {
        Callback handedOn = onLoad;
        if (autoPlay) {
            runtime::Weak<FinSound> weak(sound);
            handedOn = [weak, onLoad] {
                if (runtime::Ref<FinSound> alive = weak.lock()) alive->play();
                if (onLoad) onLoad();
            };
        }
        sound->loadStream(*url, looped, autoDestroy, onComplete, handedOn);
        loadHelper(sound, soundVolume, group);
    }
    return sound;
}

runtime::Ref<FinSound> SoundFrontEnd::play(const runtime::Value& asset, double soundVolume, bool looped,
                                           const runtime::Ref<FinSoundGroup>& group, bool autoDestroy,
                                           const Callback& onComplete) {
    // An identifier becomes its sound, or null; any other asset is handed on as it is.
    runtime::Value resolved;
    if (asset.isString()) {
        const std::string& id = asset.asString();
        if (FinG::assets->exists(id, std::string("sound"))) {
            resolved = runtime::Value(FinG::assets->getAssetUnsafe(id, std::string("sound"), true).as<heron::media::Sound>());
        } else {
            FinG::log->advanced(runtime::Value("Could not find a Sound asset with an ID of '" + id + "'."),
                                debug::log::LogStyle::ERROR.get(), true,
                                wren::utils::PosInfos("finch.system.frontEnds.SoundFrontEnd", "play"));
        }
    }
    runtime::Ref<FinSound> sound = recycle_();
    sound->loadEmbedded(asset.isString() ? resolved : asset, looped, autoDestroy, onComplete);
    return loadHelper(sound, soundVolume, group, true);
}

runtime::Ref<FinSound> SoundFrontEnd::loadHelper(const runtime::Ref<FinSound>& sound, double soundVolume,
                                                 const runtime::Ref<FinSoundGroup>& group, bool autoPlay) {
    const runtime::Ref<FinSoundGroup> into = group ? group : defaultSoundGroup;
    sound->set_volume(soundVolume);
    into->add(sound);
    if (autoPlay) sound->play();
    return sound;
}

void SoundFrontEnd::announce_(double value) {
    if (volumeHandler) volumeHandler(value);
    onVolumeChange->dispatch1(runtime::Value(value));
}

double SoundFrontEnd::set_volume(double value) {
    // NaN is no volume at all: it would silence nothing and poison every product it enters.
    const double clamped = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    announce_(muted ? 0 : clamped);
    volume = clamped;
    return clamped;
}

void SoundFrontEnd::changeVolume(double amount) {
    muted = false;
    set_volume(volume + amount);
    showSoundTray(amount > 0);
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    announce_(muted ? 0 : volume);
    showSoundTray(true);
}

void SoundFrontEnd::showSoundTray(bool up) {
    FinGame* game = FinG::game.get();
    if (game && game->soundTray && soundTrayEnabled) game->soundTray->show(up);
}

void SoundFrontEnd::update(double elapsed) {
    runtime::Ref<SoundFrontEnd> self(this);
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);
    if (isTyping()) return;
    const input::keyboard::FinKeyboard* keys = FinG::keys.get();
    if (!keys) return;
    if (keys->checkKeyArrayState(muteKeys, input::FinInputState::JUST_RELEASED)) toggleMuted();
    else if (keys->checkKeyArrayState(volumeUpKeys, input::FinInputState::JUST_RELEASED)) changeVolume(0.1);
    else if (keys->checkKeyArrayState(volumeDownKeys, input::FinInputState::JUST_RELEASED)) changeVolume(-0.1);
}

void SoundFrontEnd::destroy(bool force) {
    if (music && (force || !music->persist)) {
        music->destroy();
        music = nullptr;
    }
    if (!list || !list->members) return;
    for (size_t i = 0; i < list->members->size(); ++i) {
        runtime::Ref<FinSound> sound = runtime::cast<FinSound>((*list->members)[i]);
        if (sound && (force || !sound->persist)) sound->destroy();
    }
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    if (!list || !list->members) return;
    for (size_t i = 0; i < list->members->size(); ++i) {
        if (runtime::Ref<FinSound> sound = runtime::cast<FinSound>((*list->members)[i])) sound->onFocus();
    }
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    if (!list || !list->members) return;
    for (size_t i = 0; i < list->members->size(); ++i) {
        if (runtime::Ref<FinSound> sound = runtime::cast<FinSound>((*list->members)[i])) sound->onFocusLost();
    }
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::SoundFrontEnd, "finch.system.frontEnds.SoundFrontEnd", runtime::Object) {
    using finch::sound::FinSoundGroup;
    using finch::system::frontEnds::SoundFrontEnd;
    using runtime::Args;
    using runtime::Value;
    using Callback = SoundFrontEnd::Callback;
    c.field("music", &SoundFrontEnd::music).field("muted", &SoundFrontEnd::muted);
    c.field("onVolumeChange", &SoundFrontEnd::onVolumeChange);
    // Replaceable by name like the other fields, but left out of the field list.
    c.field("volumeHandler", &SoundFrontEnd::volumeHandler).unlisted("volumeHandler");
    c.field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys)
        .field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys)
        .field("muteKeys", &SoundFrontEnd::muteKeys);
    c.field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
        .field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup)
        .field("list", &SoundFrontEnd::list);
    c.field("volume", &SoundFrontEnd::volume).property("volume", nullptr, &SoundFrontEnd::set_volume);
    c.method("load", 9, [](SoundFrontEnd& f, Args a) {
        return Value(f.load(runtime::arg<Value>(a, 0), runtime::argOr(a, 1, 1.0), runtime::argOr(a, 2, false),
                            runtime::argOr<runtime::Ref<FinSoundGroup>>(a, 3, nullptr), runtime::argOr(a, 4, false),
                            runtime::argOr(a, 5, false), runtime::arg<std::optional<std::string>>(a, 6),
                            runtime::arg<Callback>(a, 7), runtime::arg<Callback>(a, 8)));
    });
    c.method("play", 6, [](SoundFrontEnd& f, Args a) {
        return Value(f.play(runtime::arg<Value>(a, 0), runtime::argOr(a, 1, 1.0), runtime::argOr(a, 2, false),
                            runtime::argOr<runtime::Ref<FinSoundGroup>>(a, 3, nullptr), runtime::argOr(a, 4, true),
                            runtime::arg<Callback>(a, 5)));
    });
    c.method("loadHelper", 4, [](SoundFrontEnd& f, Args a) {
        return Value(f.loadHelper(runtime::arg<runtime::Ref<finch::sound::FinSound>>(a, 0), runtime::argOr(a, 1, 1.0),
                                  runtime::argOr<runtime::Ref<FinSoundGroup>>(a, 2, nullptr),
                                  runtime::argOr(a, 3, false)));
    });
    c.method("set_volume", &SoundFrontEnd::set_volume).method("changeVolume", &SoundFrontEnd::changeVolume);
    c.method("toggleMuted", &SoundFrontEnd::toggleMuted);
    c.method("showSoundTray", 1, [](SoundFrontEnd& f, Args a) {
        f.showSoundTray(runtime::argOr(a, 0, false));
        return Value();
    });
    c.method("update", &SoundFrontEnd::update).method("onFocus", &SoundFrontEnd::onFocus);
    c.method("onFocusLost", &SoundFrontEnd::onFocusLost);
    c.method("destroy", 1, [](SoundFrontEnd& f, Args a) {
        f.destroy(runtime::argOr(a, 0, false));
        return Value();
    });
    c.method("loadSavedPrefs", &SoundFrontEnd::loadSavedPrefs);
}
