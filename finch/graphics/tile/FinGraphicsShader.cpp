#include "finch/graphics/tile/FinGraphicsShader.h"

#include "runtime/ClassInfo.h"

namespace finch::graphics::tile {

const char* const FinGraphicsShader::kVertexSource =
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
    "attribute float alpha;\n"
    "attribute vec4 colorMultiplier;\n"
    "attribute vec4 colorOffset;\n"
    "uniform bool hasColorTransform;\n"
    "void main(void) {\n"
    "\theron_Alphav = heron_Alpha;\n"
    "\theron_TextureCoordv = heron_TextureCoord;\n"
    "\tif (heron_HasColorTransform) {\n"
    "\t\theron_ColorMultiplierv = heron_ColorMultiplier;\n"
    "\t\theron_ColorOffsetv = heron_ColorOffset / 255.0;\n"
    "\t}\n"
    "\tgl_Position = heron_Matrix * heron_Position;\n"
    "\theron_Alphav = heron_Alpha * alpha;\n"
    "\tif (hasColorTransform) {\n"
    "\t\tif (heron_HasColorTransform) {\n"
    "\t\t\theron_ColorOffsetv = (heron_ColorOffsetv * colorMultiplier) + (colorOffset / 255.0);\n"
    "\t\t\theron_ColorMultiplierv *= colorMultiplier;\n"
    "\t\t} else {\n"
    "\t\t\theron_ColorOffsetv = colorOffset / 255.0;\n"
    "\t\t\theron_ColorMultiplierv = colorMultiplier;\n"
    "\t\t}\n"
    "\t}\n"
    "}\n";

const char* const FinGraphicsShader::kFragmentSource =
    "varying float heron_Alphav;\n"
    "varying vec4 heron_ColorMultiplierv;\n"
    "varying vec4 heron_ColorOffsetv;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform bool heron_HasColorTransform;\n"
    "uniform vec2 heron_TextureSize;\n"
    "uniform sampler2D bitmap;\n"
    "uniform bool hasTransform;\n"
    "uniform bool hasColorTransform;\n"
    "vec4 finch_texture2D(sampler2D bitmap, vec2 coord) {\n"
    "\tvec4 color = texture2D(bitmap, coord);\n"
    "\tif (!hasTransform && !heron_HasColorTransform) {\n"
    "\t\treturn color;\n"
    "\t}\n"
    // Samples are premultiplied: one of alpha 0 is transparent black already, and only the offsets
    // of a colour transform could light it up. Without one the program reduces to the sample
    // times alpha, which software rasterisers run on their fast path.
    "\tif (heron_HasColorTransform || hasColorTransform) {\n"
    "\t\tif (color.a == 0.0) {\n"
    "\t\t\treturn vec4(0.0, 0.0, 0.0, 0.0);\n"
    "\t\t}\n"
    "\t\tcolor = vec4 (color.rgb / color.a, color.a);\n"
    "\t\tvec4 mult = vec4 (heron_ColorMultiplierv.rgb, 1.0);\n"
    "\t\tcolor = clamp (heron_ColorOffsetv + (color * mult), 0.0, 1.0);\n"
    "\t\tif (color.a == 0.0) {\n"
    "\t\t\treturn vec4 (0.0, 0.0, 0.0, 0.0);\n"
    "\t\t}\n"
    "\t\treturn vec4 (color.rgb * color.a * heron_Alphav, color.a * heron_Alphav);\n"
    "\t}\n"
    "\treturn color * heron_Alphav;\n"
    "}\n"
    "void main(void) {\n"
    "\tvec4 color = texture2D(bitmap, heron_TextureCoordv);\n"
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
    "\tgl_FragColor = finch_texture2D(bitmap, heron_TextureCoordv);\n"
    "}\n";

FinGraphicsShader::FinGraphicsShader() : GraphicsShader(kVertexSource, kFragmentSource) {
    // An item's own colours switch colour work on as the display layer's transform does: a draw
    // with neither gets the program with both off.
    addColorTransformSwitch_("hasColorTransform");
    // Without colour work an item draws its sample, times both alphas where it has a transform.
    declareSampleOpacity_(kVertexSource, kFragmentSource, {"heron_Alpha", "alpha"});
    __isGenerated = true;
    __initGL();
    // The base constructor scanned the sources before this class's field binding existed.
    bindOwnFields_();
}

void FinGraphicsShader::bindOwnFields_() {
    for (const auto& [name, object] : data) setGeneratedField_(name, object);
}

void FinGraphicsShader::setGeneratedField_(const std::string& name, const runtime::Ref<runtime::Object>& object) {
    GraphicsShader::setGeneratedField_(name, object);
    auto* f = dynamic_cast<heron::display::ShaderParameter_Float*>(object.get());
    auto* b = dynamic_cast<heron::display::ShaderParameter_Bool*>(object.get());
    if (name == "alpha" && f) alpha = f;
    if (name == "colorMultiplier" && f) colorMultiplier = f;
    if (name == "colorOffset" && f) colorOffset = f;
    if (name == "hasColorTransform" && b) hasColorTransform = b;
    if (name == "hasTransform" && b) hasTransform = b;
}

}  // namespace finch::graphics::tile

RUNTIME_REGISTER_CLASS(finch::graphics::tile::FinGraphicsShader, "finch.graphics.tile.FinGraphicsShader",
                       heron::display::GraphicsShader) {
    using finch::graphics::tile::FinGraphicsShader;
    c.field("alpha", &FinGraphicsShader::alpha);
    c.field("colorMultiplier", &FinGraphicsShader::colorMultiplier);
    c.field("colorOffset", &FinGraphicsShader::colorOffset);
    c.field("hasColorTransform", &FinGraphicsShader::hasColorTransform);
    c.field("hasTransform", &FinGraphicsShader::hasTransform);
    c.constructor([](runtime::Args) { return runtime::make<FinGraphicsShader>(); });
}
