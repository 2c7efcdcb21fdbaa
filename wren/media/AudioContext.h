// The global audio context: which kind of audio back end is in use and, for OpenAL, the object
// through which the display layer calls it. The audio manager holds the one instance.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/media/OpenALAudioContext.h"

namespace wren::media {

class AudioContext : public runtime::Object {
    RUNTIME_CLASS(AudioContext);

    // "custom" keeps a context without OpenAL; any other type, or none, makes an OpenAL one.
    explicit AudioContext(const std::optional<std::string>& type = std::nullopt);

    runtime::Ref<OpenALAudioContext> openal;
    std::string type;
};

}  // namespace wren::media
