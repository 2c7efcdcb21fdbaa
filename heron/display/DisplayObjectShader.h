// The default shader of display objects and bitmaps: one texture ("heron_Texture") drawn with the
// object's alpha and colour transform. The graphics shader's sources with the display sampler.
#pragma once

#include "heron/display/Shader.h"

namespace heron::display {

class DisplayObjectShader : public Shader {
public:
    DisplayObjectShader();
};

}  // namespace heron::display
