#include "heron/media/SoundMixer.h"

#include <algorithm>

#include "heron/media/SoundChannel.h"
#include "heron/media/SoundTransform.h"
#include "runtime/ClassInfo.h"

namespace heron::media {

std::vector<runtime::Ref<SoundChannel>> SoundMixer::__soundChannels;
runtime::Ref<SoundTransform> SoundMixer::__soundTransform = runtime::make<SoundTransform>();

void SoundMixer::__registerSoundChannel(const runtime::Ref<SoundChannel>& channel) { __soundChannels.push_back(channel); }

void SoundMixer::__unregisterSoundChannel(const SoundChannel* channel) {
    auto it = std::find_if(__soundChannels.begin(), __soundChannels.end(),
                           [channel](const runtime::Ref<SoundChannel>& c) { return c.get() == channel; });
    if (it == __soundChannels.end()) return;
    // Released after the entry has left the list: the channel may be its own last owner.
    runtime::Ref<SoundChannel> held = std::move(*it);
    __soundChannels.erase(it);
}

double SoundMixer::combinedPan_(double pan) {
    const double global = __soundTransform ? __soundTransform->pan : 0.0;
    return std::clamp(global + pan, -1.0, 1.0);
}

double SoundMixer::combinedVolume_(double volume) {
    return volume * (__soundTransform ? __soundTransform->volume : 1.0);
}

}  // namespace heron::media

RUNTIME_REGISTER_CLASS(heron::media::SoundMixer, "heron.media.SoundMixer", runtime::Object) {
    using heron::media::SoundMixer;
    c.staticField("__soundChannels", &SoundMixer::__soundChannels);
    c.staticField("__soundTransform", &SoundMixer::__soundTransform);
    c.staticMethod("__registerSoundChannel", 1, [](runtime::Args a) {
        SoundMixer::__registerSoundChannel(runtime::arg<runtime::Ref<heron::media::SoundChannel>>(a, 0));
        return runtime::Value();
    });
    c.staticMethod("__unregisterSoundChannel", 1, [](runtime::Args a) {
        SoundMixer::__unregisterSoundChannel(
            runtime::argOr<runtime::Ref<heron::media::SoundChannel>>(a, 0, nullptr).get());
        return runtime::Value();
    });
}
