// Volume, pan and the four channel-mix factors of one playback. Sounds and channels read only
// volume and pan; the mix factors are carried for callers that set and read them back.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::media {

class SoundTransform : public runtime::Object {
    RUNTIME_CLASS(SoundTransform);

    explicit SoundTransform(double volume = 1, double pan = 0) : pan(pan), volume(volume) {}

    // Volume and pan only; the mix factors of the copy are 0.
    [[nodiscard]] runtime::Ref<SoundTransform> clone() const;

    double leftToLeft = 0;
    double leftToRight = 0;
    double pan = 0;
    double rightToLeft = 0;
    double rightToRight = 0;
    double volume = 1;
};

}  // namespace heron::media
