// The sound system's global state: the transform every playback is combined with and the
// registry of live channels, which sounds count to refuse a 33rd concurrent playback.
#pragma once

#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::media {

class SoundChannel;
class SoundTransform;

class SoundMixer : public runtime::Object {
    RUNTIME_CLASS(SoundMixer);

    SoundMixer() = default;

    // Appends, even when the channel is listed already.
    static void __registerSoundChannel(const runtime::Ref<SoundChannel>& channel);
    // Removes the first entry of the channel; an absent channel changes nothing.
    static void __unregisterSoundChannel(const SoundChannel* channel);

    // Combined pan of a playback: the sum, limited to -1..1.
    [[nodiscard]] static double combinedPan_(double pan);
    // Combined volume of a playback: the product, not limited.
    [[nodiscard]] static double combinedVolume_(double volume);

    static std::vector<runtime::Ref<SoundChannel>> __soundChannels;
    static runtime::Ref<SoundTransform> __soundTransform;
};

}  // namespace heron::media
