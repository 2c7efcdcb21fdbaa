#include "wren/media/AudioContext.h"

#include "runtime/ClassInfo.h"

namespace wren::media {

RUNTIME_REGISTER_CLASS(AudioContext, "wren.media.AudioContext", runtime::Object) {
    c.field("openal", &AudioContext::openal)
        .field("type", &AudioContext::type)
        .constructor([](runtime::Args a) { return runtime::make<AudioContext>(runtime::arg<std::optional<std::string>>(a, 0)); });
}

AudioContext::AudioContext(const std::optional<std::string>& type) {
    if (type && *type == "custom") {
        this->type = "custom";
        return;
    }
    openal = runtime::make<OpenALAudioContext>();
    this->type = "openal";
}

}  // namespace wren::media
