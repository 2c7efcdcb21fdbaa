#include "heron/media/SoundTransform.h"

#include "runtime/ClassInfo.h"

namespace heron::media {

runtime::Ref<SoundTransform> SoundTransform::clone() const { return runtime::make<SoundTransform>(volume, pan); }

}  // namespace heron::media

RUNTIME_REGISTER_CLASS(heron::media::SoundTransform, "heron.media.SoundTransform", runtime::Object) {
    using heron::media::SoundTransform;
    c.field("leftToLeft", &SoundTransform::leftToLeft)
        .field("leftToRight", &SoundTransform::leftToRight)
        .field("pan", &SoundTransform::pan)
        .field("rightToLeft", &SoundTransform::rightToLeft)
        .field("rightToRight", &SoundTransform::rightToRight)
        .field("volume", &SoundTransform::volume);
    c.method("clone", &SoundTransform::clone);
    c.constructor([](runtime::Args a) {
        return runtime::make<SoundTransform>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 0.0));
    });
}
