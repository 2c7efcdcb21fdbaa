#include "heron/display/_internal/Context3DMaskShader.h"

#include <gtest/gtest.h>

using heron::display::_internal::Context3DMaskShader;

// The generated text is published through `glVertexSource` / `glFragmentSource`, layout included,
// and must declare the names the drawing code binds.
TEST(Context3DMaskShader, GeneratedSourcesKeepTheirTextAndNames) {
    auto shader = runtime::make<Context3DMaskShader>();
    const auto vertex = shader->get_glVertexSource();
    const auto fragment = shader->get_glFragmentSource();
    ASSERT_TRUE(vertex && fragment);
    EXPECT_EQ(vertex->size(), 262u);
    EXPECT_EQ(fragment->size(), 250u);
    for (const char* name : {"heron_Position", "heron_TextureCoord", "heron_Matrix", "heron_TextureCoordv"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(vertex->find(name), std::string::npos);
    }
    EXPECT_NE(fragment->find("if (color.a == 0.0) {"), std::string::npos);
    EXPECT_NE(fragment->find("discard;"), std::string::npos);
    EXPECT_TRUE(shader->__isGenerated);
    // Every declaration became the parameter object of the same name.
    EXPECT_TRUE(shader->heron_Position && shader->heron_TextureCoord && shader->heron_Matrix && shader->heron_Texture);
    EXPECT_EQ(shader->heron_Texture.get(), shader->__texture.get());
}
