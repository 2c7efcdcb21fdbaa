#include "heron/display/_internal/Context3DMaskShader.h"

namespace heron::display::_internal {

namespace {
// The sources are the shader's published text, layout included (three-tab indent, blank lines
// between declaration groups, no final newline): readers of `glVertexSource` see exactly this.
const char* const kMaskVertexSource =
    "\t\t\tattribute vec4 heron_Position;\n"
    "\t\t\tattribute vec2 heron_TextureCoord;\n"
    "\n"
    "\t\t\tvarying vec2 heron_TextureCoordv;\n"
    "\n"
    "\t\t\tuniform mat4 heron_Matrix;\n"
    "\n"
    "\t\t\tvoid main(void) {\n"
    "\t\t\t\theron_TextureCoordv = heron_TextureCoord;\n"
    "\t\t\t\tgl_Position = heron_Matrix * heron_Position;\n"
    "\t\t\t}";
const char* const kMaskFragmentSource =
    "\t\t\tvarying vec2 heron_TextureCoordv;\n"
    "\n"
    "\t\t\tuniform sampler2D heron_Texture;\n"
    "\n"
    "\t\t\tvoid main(void) {\n"
    "\t\t\t\tvec4 color = texture2D(heron_Texture, heron_TextureCoordv);\n"
    "\t\t\t\tif (color.a == 0.0) {\n"
    "\t\t\t\t\tdiscard;\n"
    "\t\t\t\t} else {\n"
    "\t\t\t\t\tgl_FragColor = color;\n"
    "\t\t\t\t}\n"
    "\t\t\t}";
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
