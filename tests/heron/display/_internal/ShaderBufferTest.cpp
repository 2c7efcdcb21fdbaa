#include <gtest/gtest.h>

#include <vector>

#include "heron/display/GraphicsShader.h"
#include "heron/display/_internal/ShaderBuffer.h"

using heron::display::GraphicsShader;
using heron::display::_internal::ShaderBuffer;
using runtime::make;

namespace {

// Two booleans, one vec4 and one ivec2, declared in that order.
runtime::Ref<GraphicsShader> mixedShader() {
    auto shader = make<GraphicsShader>(
        "uniform bool first;\nuniform bool second;\nuniform vec4 tint;\nuniform ivec2 cell;\n"
        "void main(void) { gl_Position = tint; }\n",
        "uniform sampler2D bitmap;\nvoid main(void) { gl_FragColor = vec4(1.0); }\n");
    shader->__paramBool[0]->value = std::vector<bool>{true};
    shader->__paramBool[1]->value = std::vector<bool>{false};
    shader->__paramFloat[0]->value = std::vector<double>{0.5, 1, 2, 4};
    shader->__paramInt[0]->value = std::vector<int32_t>{3, -1};
    return shader;
}

float packed(const ShaderBuffer& buffer, int32_t i) {
    return reinterpret_cast<const float*>(buffer.paramData->bytes())[i];
}

}  // namespace

TEST(ShaderBuffer, PacksParametersBySlotGroupAndEncodesValuesAsFloats) {
    auto buffer = make<ShaderBuffer>();
    buffer->update(mixedShader());
    EXPECT_EQ(buffer->paramCount, 4);
    EXPECT_EQ(buffer->paramDataLength, 8);
    EXPECT_EQ(std::vector<int32_t>(buffer->paramTypes.begin(), buffer->paramTypes.begin() + 4),
              (std::vector<int32_t>{0, 0, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(buffer->paramPositions.begin(), buffer->paramPositions.begin() + 4),
              (std::vector<int32_t>{0, 1, 2, 6}));
    EXPECT_EQ(std::vector<int32_t>(buffer->paramLengths.begin(), buffer->paramLengths.begin() + 4),
              (std::vector<int32_t>{1, 1, 4, 2}));
    const float expected[] = {1, 0, 0.5f, 1, 2, 4, 3, -1};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(packed(*buffer, i), expected[i]) << i;
    EXPECT_EQ(buffer->inputCount, 1);
    EXPECT_EQ(buffer->inputRefs[0]->name, "bitmap");
}

TEST(ShaderBuffer, StoreOnlyGrowsAndAnEmptyUpdateKeepsIt) {
    auto big = make<GraphicsShader>("uniform float many[40];\nvoid main(void) { gl_Position = vec4(many[0]); }\n",
                                    "void main(void) { gl_FragColor = vec4(1.0); }\n");
    big->__paramFloat[0]->value = std::vector<double>(40, 1.0);
    auto buffer = make<ShaderBuffer>();
    buffer->update(big);
    auto store = buffer->paramData;
    ASSERT_EQ(store->length, 40);
    buffer->update(mixedShader());
    EXPECT_EQ(buffer->paramData.get(), store.get());
    EXPECT_EQ(buffer->paramDataLength, 8);

    // A parameter without values still takes a slot, of length 0.
    auto shader = mixedShader();
    shader->__paramFloat[0]->value = std::nullopt;
    buffer->update(shader);
    EXPECT_EQ(buffer->paramLengths[2], 0);
    EXPECT_EQ(buffer->paramPositions[3], 2);

    buffer->update(nullptr);
    EXPECT_EQ(buffer->paramCount, 0);
    EXPECT_EQ(buffer->shader, nullptr);
    EXPECT_EQ(buffer->paramData.get(), store.get());
}

TEST(ShaderBuffer, OverridesKeepEveryEntryUntilCleared) {
    auto buffer = make<ShaderBuffer>();
    buffer->update(mixedShader());
    buffer->addFloatOverride("heron_Alpha", {0.5});
    buffer->addFloatOverride("heron_Alpha", {0.25});
    EXPECT_EQ(buffer->overrideFloatCount, 2);
    buffer->addBoolOverride("heron_HasColorTransform", {true});
    buffer->clearOverride();
    buffer->addBoolOverride("other", {false});
    EXPECT_EQ(buffer->overrideBoolCount, 1);
    EXPECT_EQ(buffer->overrideBoolNames[0], "other");
    EXPECT_EQ(buffer->overrideFloatCount, 0);
    buffer->update(mixedShader());
    EXPECT_EQ(buffer->overrideBoolCount, 0);
}
