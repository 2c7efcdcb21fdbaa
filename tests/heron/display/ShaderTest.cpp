#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../../support/GLDrawFixture.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/Graphics.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shader.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Transform.h"

using heron::display::GraphicsShader;
using heron::display::OpenGLRenderer;
using heron::display::Shader;
using runtime::make;

TEST(Shader, DeclarationsBecomeParametersAndInputsInOrder) {
    auto shader = make<GraphicsShader>();
    EXPECT_TRUE(shader->__isGenerated);
    ASSERT_TRUE(shader->bitmap);
    EXPECT_EQ(shader->__bitmap, shader->bitmap);
    EXPECT_EQ(shader->__inputBitmapData.size(), 1u);
    for (auto* field : {shader->heron_Alpha.get(), shader->heron_ColorMultiplier.get(), shader->heron_ColorOffset.get(),
                        shader->heron_Position.get(), shader->heron_TextureCoord.get(), shader->heron_Matrix.get(),
                        shader->heron_TextureSize.get()})
        EXPECT_NE(field, nullptr);
    EXPECT_TRUE(shader->heron_HasColorTransform);
    // Attributes first, then uniforms of the vertex stage; the fragment stage's repeats are skipped.
    ASSERT_EQ(shader->__paramFloat.size(), 7u);
    EXPECT_EQ(shader->__paramFloat[0]->name, "heron_Alpha");
    EXPECT_FALSE(shader->__paramFloat[0]->isUniform_);
    EXPECT_EQ(shader->__paramFloat[5]->name, "heron_Matrix");
    EXPECT_EQ(shader->__paramFloat[5]->__length, 16);
    EXPECT_TRUE(shader->__paramFloat[5]->isUniform_);
    EXPECT_EQ(shader->__paramBool.size(), 1u);
    EXPECT_FALSE(shader->program);  // no context yet
}

using ShaderGL = testsupport::GLContextFixture;

TEST_F(ShaderGL, ShadersWithEqualSourcesShareOneProgramPerContext) {
    auto renderer = make<OpenGLRenderer>(context);
    const int32_t before = links;
    auto a = make<GraphicsShader>();
    auto b = make<GraphicsShader>();
    EXPECT_EQ(renderer->__initGraphicsShader(a.get()), a.get());
    EXPECT_EQ(renderer->__initGraphicsShader(b.get()), b.get());
    ASSERT_TRUE(a->program);
    EXPECT_EQ(a->program.get(), b->program.get());
    // One link for the program, one for its no-colour-transform form; the second shader links none.
    EXPECT_EQ(links, before + 2);
    EXPECT_TRUE(a->program->noColorTransform_);
    EXPECT_GE(a->heron_Matrix->index, 0);
    EXPECT_EQ(renderer->__initGraphicsShader(nullptr), renderer->defaultGraphicsShader_.get());
    // The precision header leads both stages.
    EXPECT_NE(heron::display::Shader::precisionHeader_(true).find("GL_FRAGMENT_PRECISION_HIGH"), std::string::npos);
}

using ShaderDraw = testsupport::GLDrawFixture;

// A draw without a colour transform binds the shader's reduced program, a draw with one the full
// program; in one frame the two alternate, so each must find its own program, uniform locations
// and sampler unit in place whatever the draw before it bound. Both the shader of plain bitmap
// fills (parameters set per draw) and a shader fill (values from its recorded buffer) go this way.
TEST_F(ShaderDraw, DrawsWithAndWithoutAColourTransformAlternateInOneFrame) {
    auto red = make<heron::display::BitmapData>(8, 8, true, 0xFFFF0000);
    auto shader = make<GraphicsShader>();
    shader->__bitmap->input = red;
    // Red turned to blue at half alpha: premultiplied blue 128 over black.
    heron::geom::ColorTransform toBlue(0, 1, 1, 0.5, 0, 0, 255, 0);
    for (const bool shaderFill : {false, true}) {
        SCOPED_TRACE(shaderFill ? "shader fill" : "bitmap fill");
        auto scene = make<heron::display::Sprite>();
        for (int32_t i = 0; i < 4; ++i) {
            auto shape = make<heron::display::Shape>();
            auto& g = shape->get_graphics();
            if (shaderFill) {
                g.beginShaderFill(shader);
            } else {
                g.__commands->beginBitmapFill(red.get(), runtime::Value(), false, false);
            }
            auto rect = make<heron::_Vector::FloatVector>();
            rect->__array = {0, 0, 8, 8};
            auto at = make<heron::_Vector::FloatVector>();
            at->__array = {10.0 * i, 10.0 * i};
            g.drawQuads(rect, nullptr, at);
            if (i % 2 == 0) shape->get_transform()->set_colorTransform(&toBlue);
            scene->addChild(shape.get());
        }
        draw(*scene);
        EXPECT_EQ(drawCounts.size(), 4u);
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto seen = pixel(10 * i + 4, 10 * i + 4);
            if (i % 2 == 0) {
                EXPECT_EQ(seen[0], 0);
                EXPECT_EQ(seen[1], 0);
                EXPECT_NEAR(seen[2], 128, 1);
            } else {
                EXPECT_EQ(seen, (std::array<int32_t, 4>{255, 0, 0, 255}));
            }
        }
        // The frame ended on a draw without a colour transform: the reduced program is bound.
        Shader* used = shaderFill ? shader.get() : renderer->__initGraphicsShader(nullptr);
        ASSERT_TRUE(used->program->noColorTransform_);
        EXPECT_EQ(context->__state->program, used->program->noColorTransform_.get());
    }
}

// Only a uniform switch is fixed: a game's shader without one keeps a single program, and one that
// declares it as the default does gets the reduced form too, which is sound for any source since a
// uniform that is off for the draw reads the same as a constant off. The reduced program drops the
// switch, so its other uniforms may sit elsewhere than in the full one: each draw must find them.
TEST_F(ShaderDraw, OnlySourcesWithTheUniformSwitchGetAReducedProgram) {
    const std::string vertex =
        "attribute vec4 heron_Position;\n"
        "uniform mat4 heron_Matrix;\n"
        "void main(void) {\n\tgl_Position = heron_Matrix * heron_Position;\n}\n";
    const std::string plain = "uniform sampler2D bitmap;\nvoid main(void) {\n\tgl_FragColor = vec4(1.0);\n}\n";
    const std::string switched =
        "uniform bool heron_HasColorTransform;\n"
        "uniform vec4 tint;\n"
        "uniform sampler2D bitmap;\n"
        "void main(void) {\n\tgl_FragColor = heron_HasColorTransform ? vec4(1.0) : tint * texture2D(bitmap, vec2(0.5));\n}\n";
    auto without = make<GraphicsShader>(vertex, plain);
    auto with = make<GraphicsShader>(vertex, switched);
    (void)renderer->__initGraphicsShader(without.get());
    (void)renderer->__initGraphicsShader(with.get());
    EXPECT_FALSE(without->program->noColorTransform_);
    ASSERT_TRUE(with->program->noColorTransform_);
    EXPECT_EQ(with->program->noColorTransform_->getUniformLocation_("heron_HasColorTransform"), -1);
    EXPECT_EQ(with->get_glFragmentSource(), switched) << "the shader's own sources are untouched";

    with->__bitmap->input = make<heron::display::BitmapData>(4, 4, true, 0xFFFFFFFF);
    for (auto& p : with->__paramFloat)
        if (p->name == "tint") p->value = std::vector<double>{0, 1, 0, 1};
    auto shape = make<heron::display::Shape>();
    auto& g = shape->get_graphics();
    g.beginShaderFill(with);
    auto rect = make<heron::_Vector::FloatVector>();
    rect->__array = {0, 0, 4, 4};
    g.drawQuads(rect);
    const heron::geom::ColorTransform none;
    const heron::geom::ColorTransform nudged(1, 1, 1, 1, 1, 0, 0, 0);
    for (const bool colorTransform : {false, true}) {
        SCOPED_TRACE(colorTransform);
        shape->get_transform()->set_colorTransform(colorTransform ? &nudged : &none);
        draw(*shape);
        EXPECT_EQ(pixel(1, 1), colorTransform ? (std::array<int32_t, 4>{255, 255, 255, 255})
                                              : (std::array<int32_t, 4>{0, 255, 0, 255}));
    }
}
