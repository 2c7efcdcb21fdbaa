#include "heron/display/_internal/DrawCommandReader.h"

#include <gtest/gtest.h>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/_Vector/ObjectVector.h"
#include "heron/display/_internal/ShaderBuffer.h"

using heron::_Vector::FloatVector;
using heron::display::_internal::DrawCommandBuffer;
using heron::display::_internal::DrawCommandReader;
using heron::display::_internal::DrawCommandType;
using heron::display::_internal::ShaderBuffer;
using runtime::make;

namespace {

// Walks the buffer entering every command, as every renderer does.
void enterAll(DrawCommandReader& reader, const DrawCommandBuffer& buffer) {
    for (const DrawCommandType type : buffer.types()) reader.enterCommand(type);
}

}  // namespace

TEST(DrawCommandReader, PositionsMovePastThePreviousCommandOnly) {
    DrawCommandBuffer buffer;
    buffer.beginFill(0x00FF00, 1);
    buffer.drawRect(1, 2, 3, 4);
    DrawCommandReader reader(&buffer);
    EXPECT_EQ(reader.prev, DrawCommandType::UNKNOWN);
    reader.enterCommand(DrawCommandType::BEGIN_FILL);
    EXPECT_EQ(reader.iPos + reader.fPos + reader.oPos + reader.bPos, 0);
    reader.enterCommand(DrawCommandType::DRAW_RECT);
    EXPECT_EQ(reader.iPos, 1);
    EXPECT_EQ(reader.fPos, 1);
    EXPECT_EQ(reader.readFloat(0), 1);
    EXPECT_EQ(reader.readFloat(3), 4);

    // Every kind with arguments moves each array by its own count.
    DrawCommandBuffer all;
    all.lineStyle(2.0, 1, 1, false, 0, 0, 0, 3);
    all.moveTo(0, 0);
    all.lineTo(1, 1);
    all.beginGradientFill(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    all.drawRoundRect(0, 0, 1, 1, 1, std::nullopt);
    all.beginBitmapFill(nullptr, nullptr, true, true);
    all.cubicCurveTo(1, 2, 3, 4, 5, 6);
    all.drawCircle(1, 1, 1);
    all.drawTriangles(nullptr, nullptr, nullptr, 1);
    all.overrideBlendMode(10);
    all.endFill();
    DrawCommandReader walk(&all);
    enterAll(walk, all);
    walk.enterCommand(DrawCommandType::END_FILL);
    EXPECT_EQ(walk.bPos, static_cast<int32_t>(all.b().size()));
    EXPECT_EQ(walk.iPos, static_cast<int32_t>(all.i().size()));
    EXPECT_EQ(walk.fPos, static_cast<int32_t>(all.f().size()));
    EXPECT_EQ(walk.ffPos, static_cast<int32_t>(all.ff().size()));
    EXPECT_EQ(walk.iiPos, static_cast<int32_t>(all.ii().size()));
    EXPECT_EQ(walk.oPos, static_cast<int32_t>(all.o().size()));
}

TEST(DrawCommandReader, ACommandLeftUnenteredShiftsLaterReads) {
    DrawCommandBuffer buffer;
    auto first = make<ShaderBuffer>();
    auto second = make<ShaderBuffer>();
    buffer.beginShaderFill(first);
    buffer.drawQuads(make<FloatVector>(), nullptr, nullptr);
    buffer.endFill();
    buffer.beginShaderFill(second);

    DrawCommandReader entered(&buffer);
    enterAll(entered, buffer);
    EXPECT_EQ(entered.oPos, 4);
    EXPECT_EQ(entered.readObjectAs<ShaderBuffer>(0), second.get());

    // END_FILL carries nothing, so skipping it changes nothing; skipping the quads does.
    DrawCommandReader skipped(&buffer);
    skipped.enterCommand(DrawCommandType::BEGIN_SHADER_FILL);
    skipped.enterCommand(DrawCommandType::BEGIN_SHADER_FILL);
    EXPECT_EQ(skipped.oPos, 1);
    EXPECT_EQ(skipped.readObjectAs<ShaderBuffer>(0), nullptr) << "the quads' rectangles are not a shader buffer";
}

TEST(DrawCommandReader, ReadsPastTheEndGiveDefaultsAndResetKeepsTheCurrentCommand) {
    DrawCommandBuffer buffer;
    buffer.beginBitmapFill(nullptr, nullptr, true, true);
    DrawCommandReader reader(&buffer);
    reader.enterCommand(DrawCommandType::BEGIN_BITMAP_FILL);
    reader.bPos = 2;  // as if the flags were never recorded
    EXPECT_FALSE(reader.readBool(0));
    EXPECT_EQ(reader.readInt(0), 0);
    EXPECT_EQ(reader.readFloat(0), 0);
    EXPECT_EQ(reader.readFloatList(0), nullptr);
    EXPECT_TRUE(reader.readObject(5).isNull());

    reader.reset();
    EXPECT_EQ(reader.bPos, 0);
    EXPECT_EQ(reader.prev, DrawCommandType::BEGIN_BITMAP_FILL);
    reader.enterCommand(DrawCommandType::END_FILL);
    EXPECT_EQ(reader.bPos, 2) << "the first enter after a reset still moves past the kept command";

    reader.destroy();
    EXPECT_EQ(reader.buffer, nullptr);
    EXPECT_EQ(reader.bPos + reader.oPos, 0);
    EXPECT_FALSE(reader.readBool(0));
}
