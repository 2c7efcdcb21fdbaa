// The framework's default font names and sound extension, its logo as vector shapes, and a sound
// fetch that supplies a missing file extension.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class Graphics;
}
namespace heron::media {
class Sound;
}

namespace finch::system {

class FinAssets : public runtime::Object {
    RUNTIME_CLASS(FinAssets);
    FinAssets() = delete;

    // Through the asset front end's current fetch; ".<defaultSoundExtension>" is appended unless
    // the identifier ends in ".mp3", ".ogg" or ".wav" (case matters).
    [[nodiscard]] static runtime::Ref<heron::media::Sound> getSoundAddExtension(std::string id, bool useCache = true);
    // Five filled polygons in a 100 × 100 box at the target's origin: a diamond and four corners.
    static void drawLogo(heron::display::Graphics& graphics);

    static inline std::string FONT_DEFAULT = "Cellpix Small";
    static inline std::string FONT_DEBUGGER = "Debugsans";
    static inline std::string defaultSoundExtension = "ogg";
};

}  // namespace finch::system
