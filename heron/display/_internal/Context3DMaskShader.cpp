#include "heron/display/_internal/Context3DMaskShader.h"

namespace heron::display::_internal {

namespace {
const char* const kMaskVertexSource =
    "attribute vec4 heron_Position;\n"
    "attribute vec2 heron_TextureCoord;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform mat4 heron_Matrix;\n"
    "void main(void) {\n"
    "\theron_TextureCoordv = heron_TextureCoord;\n"
    "\tgl_Position = heron_Matrix * heron_Position;\n"
    "}\n";
const char* const kMaskFragmentSource =
    "varying vec2 heron_TextureCoordv;\n"
    "uniform sampler2D heron_Texture;\n"
    "void main(void) {\n"
    "\tvec4 color = texture2D(heron_Texture, heron_TextureCoordv);\n"
    "\tif (color.a == 0.0) {\n"
    "\t\tdiscard;\n"
    "\t} else {\n"
    "\t\tgl_FragColor = color;\n"
    "\t}\n"
    "}\n";
}  // namespace

Context3DMaskShader::Context3DMaskShader() {
    if (!__glFragmentSource) __glFragmentSource = kMaskFragmentSource;
    if (!__glVertexSource) __glVertexSource = kMaskVertexSource;
    __isGenerated = true;
    __initGL();
}

void Context3DMaskShader::setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) {
    if (name == "heron_Texture") heron_Texture = dynamic_cast<ShaderInput_heron_display_BitmapData*>(object.get());
    auto* f = dynamic_cast<ShaderParameter_Float*>(object.get());
    if (name == "heron_Position") heron_Position = f;
    if (name == "heron_TextureCoord") heron_TextureCoord = f;
    if (name == "heron_Matrix") heron_Matrix = f;
}

const runtime::Ref<BitmapData>& Context3DMaskShader::opaqueBitmapData() {
    static const runtime::Ref<BitmapData> bitmap = runtime::make<BitmapData>(1, 1, false, 0u);
    return bitmap;
}

}  // namespace heron::display::_internal
