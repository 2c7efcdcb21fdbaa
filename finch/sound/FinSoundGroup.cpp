#include "finch/sound/FinSoundGroup.h"

#include <algorithm>

#include "finch/sound/FinSound.h"
#include "runtime/ClassInfo.h"

namespace finch::sound {

bool FinSoundGroup::add(const runtime::Ref<FinSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
    if (runtime::Ref<FinSoundGroup> other = sound->group.lock()) {
        auto& list = other->sounds;
        list.erase(std::remove(list.begin(), list.end(), sound), list.end());
    }
    sounds.push_back(sound);
    sound->group = this;
    sound->updateTransform();
    return true;
}

bool FinSoundGroup::remove(const runtime::Ref<FinSound>& sound) {
    auto it = std::find(sounds.begin(), sounds.end(), sound);
    if (it == sounds.end()) return false;
    sound->group = nullptr;
    sounds.erase(it);
    sound->updateTransform();
    return true;
}

double FinSoundGroup::set_volume(double value) {
    volume = value;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i]) sounds[i]->updateTransform();
    }
    return value;
}

}  // namespace finch::sound

RUNTIME_REGISTER_CLASS(finch::sound::FinSoundGroup, "finch.sound.FinSoundGroup", runtime::Object) {
    using finch::sound::FinSoundGroup;
    using runtime::Args;
    c.field("sounds", &FinSoundGroup::sounds).field("volume", &FinSoundGroup::volume);
    c.property("volume", nullptr, &FinSoundGroup::set_volume);
    c.method("add", &FinSoundGroup::add, runtime::mayBeNull<0>)
        .method("remove", &FinSoundGroup::remove, runtime::mayBeNull<0>)
        .method("set_volume", &FinSoundGroup::set_volume);
    c.constructor([](Args a) { return runtime::make<FinSoundGroup>(runtime::argOr(a, 0, 1.0)); });
}
