#include <gtest/gtest.h>

#include "../../support/GLContextFixture.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shader.h"

using heron::display::GraphicsShader;
using heron::display::OpenGLRenderer;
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
    EXPECT_EQ(links, before + 1);
    EXPECT_GE(a->heron_Matrix->index, 0);
    EXPECT_EQ(renderer->__initGraphicsShader(nullptr), renderer->defaultGraphicsShader_.get());
    // The precision header leads both stages.
    EXPECT_NE(heron::display::Shader::precisionHeader_(true).find("GL_FRAGMENT_PRECISION_HIGH"), std::string::npos);
}
