#include "heron/display/GraphicsShader.h"

#include "runtime/ClassInfo.h"

namespace heron::display {

const char* const GraphicsShader::kDefaultVertexSource =
    "attribute float heron_Alpha;\n"
    "attribute vec4 heron_ColorMultiplier;\n"
    "attribute vec4 heron_ColorOffset;\n"
    "attribute vec4 heron_Position;\n"
    "attribute vec2 heron_TextureCoord;\n"
    "varying float heron_Alphav;\n"
    "varying vec4 heron_ColorMultiplierv;\n"
    "varying vec4 heron_ColorOffsetv;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform mat4 heron_Matrix;\n"
    "uniform bool heron_HasColorTransform;\n"
    "uniform vec2 heron_TextureSize;\n"
    "void main(void) {\n"
    "\theron_Alphav = heron_Alpha;\n"
    "\theron_TextureCoordv = heron_TextureCoord;\n"
    "\tif (heron_HasColorTransform) {\n"
    "\t\theron_ColorMultiplierv = heron_ColorMultiplier;\n"
    "\t\theron_ColorOffsetv = heron_ColorOffset / 255.0;\n"
    "\t}\n"
    "\tgl_Position = heron_Matrix * heron_Position;\n"
    "}\n";

const char* const GraphicsShader::kDefaultFragmentSource =
    "varying float heron_Alphav;\n"
    "varying vec4 heron_ColorMultiplierv;\n"
    "varying vec4 heron_ColorOffsetv;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform bool heron_HasColorTransform;\n"
    "uniform vec2 heron_TextureSize;\n"
    "uniform sampler2D bitmap;\n"
    "void main(void) {\n"
    "\tvec4 color = texture2D(bitmap, heron_TextureCoordv);\n"
    // Samples are premultiplied, so one of alpha 0 is transparent black already; only the
    // offsets of a colour transform could light it up. Without one the program is the sample
    // times alpha alone, which software rasterisers run on their fast path.
    "\tif (heron_HasColorTransform) {\n"
    "\t\tif (color.a == 0.0) {\n"
    "\t\t\tgl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);\n"
    "\t\t} else {\n"
    "\t\t\tcolor = vec4(color.rgb / color.a, color.a);\n"
    "\t\t\tcolor = clamp(heron_ColorOffsetv + color * vec4(heron_ColorMultiplierv.rgb, 1.0), 0.0, 1.0);\n"
    "\t\t\tgl_FragColor = vec4(color.rgb * color.a * heron_Alphav, color.a * heron_Alphav);\n"
    "\t\t}\n"
    "\t} else {\n"
    "\t\tgl_FragColor = color * heron_Alphav;\n"
    "\t}\n"
    "}\n";

GraphicsShader::GraphicsShader(runtime::Value code) : Shader(std::move(code)) {
    if (!__glVertexSource) __glVertexSource = kDefaultVertexSource;
    if (!__glFragmentSource) __glFragmentSource = kDefaultFragmentSource;
    __isGenerated = true;
    declareSampleOpacity_(kDefaultVertexSource, kDefaultFragmentSource, {"heron_Alpha"});
    __initGL();
}

GraphicsShader::GraphicsShader(std::string vertexSource, std::string fragmentSource) {
    __glVertexSource = std::move(vertexSource);
    __glFragmentSource = std::move(fragmentSource);
    __isGenerated = true;
    __initGL();
}

void GraphicsShader::setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) {
    auto* input = dynamic_cast<ShaderInput_heron_display_BitmapData*>(object.get());
    auto* f = dynamic_cast<ShaderParameter_Float*>(object.get());
    if (name == "bitmap" && input) bitmap = input;
    if (name == "heron_HasColorTransform") heron_HasColorTransform = dynamic_cast<ShaderParameter_Bool*>(object.get());
    if (!f) return;
    if (name == "heron_Alpha") heron_Alpha = f;
    if (name == "heron_ColorMultiplier") heron_ColorMultiplier = f;
    if (name == "heron_ColorOffset") heron_ColorOffset = f;
    if (name == "heron_Matrix") heron_Matrix = f;
    if (name == "heron_Position") heron_Position = f;
    if (name == "heron_TextureCoord") heron_TextureCoord = f;
    if (name == "heron_TextureSize") heron_TextureSize = f;
}

}  // namespace heron::display

// The parameters the shader scan fills are written by name as well; a value of another class is
// stored as null.
RUNTIME_REGISTER_CLASS(heron::display::GraphicsShader, "heron.display.GraphicsShader", heron::display::Shader) {
    using heron::display::GraphicsShader;
    c.field("bitmap", &GraphicsShader::bitmap)
        .field("heron_Alpha", &GraphicsShader::heron_Alpha)
        .field("heron_ColorMultiplier", &GraphicsShader::heron_ColorMultiplier)
        .field("heron_ColorOffset", &GraphicsShader::heron_ColorOffset)
        .field("heron_Position", &GraphicsShader::heron_Position)
        .field("heron_TextureCoord", &GraphicsShader::heron_TextureCoord)
        .field("heron_Matrix", &GraphicsShader::heron_Matrix)
        .field("heron_HasColorTransform", &GraphicsShader::heron_HasColorTransform)
        .field("heron_TextureSize", &GraphicsShader::heron_TextureSize);
}
