#include "heron/display/DisplayObjectShader.h"

#include <string>

#include "heron/display/GraphicsShader.h"

namespace heron::display {

DisplayObjectShader::DisplayObjectShader() {
    std::string fragment = GraphicsShader::kDefaultFragmentSource;
    for (auto at = fragment.find("bitmap"); at != std::string::npos; at = fragment.find("bitmap", at))
        fragment.replace(at, 6, "heron_Texture");
    __glVertexSource = GraphicsShader::kDefaultVertexSource;
    __glFragmentSource = fragment;
    __initGL();
}

}  // namespace heron::display
