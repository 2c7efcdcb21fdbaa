#include "heron/display/_internal/DrawCommandBuffer.h"

#include <gtest/gtest.h>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "runtime/Enum.h"

using heron::display::_internal::DrawCommandBuffer;
using heron::display::_internal::DrawCommandType;

namespace {

bool sharesEmpty(const DrawCommandBuffer& buffer) {
    const DrawCommandBuffer& empty = DrawCommandBuffer::empty();
    return &buffer.types() == &empty.types() && &buffer.b() == &empty.b() && &buffer.i() == &empty.i() &&
           &buffer.f() == &empty.f() && &buffer.o() == &empty.o() && &buffer.ff() == &empty.ff() &&
           &buffer.ii() == &empty.ii();
}

}  // namespace

TEST(DrawCommandBuffer, NewAndClearedBuffersShareTheEmptyArraysUntilTheFirstAppend) {
    DrawCommandBuffer buffer;
    EXPECT_TRUE(sharesEmpty(buffer));
    EXPECT_TRUE(buffer.get_copyOnWrite());
    EXPECT_EQ(buffer.get_length(), 0);

    DrawCommandBuffer other;
    buffer.beginFill(0xFF0000, 0.5);
    EXPECT_FALSE(sharesEmpty(buffer));
    EXPECT_FALSE(buffer.get_copyOnWrite());
    EXPECT_EQ(DrawCommandBuffer::empty().get_length(), 0);
    EXPECT_EQ(other.get_length(), 0);
    EXPECT_TRUE(sharesEmpty(other));

    ASSERT_EQ(buffer.types(), std::vector<DrawCommandType>{DrawCommandType::BEGIN_FILL});
    EXPECT_EQ(buffer.i(), std::vector<int32_t>{0xFF0000});
    EXPECT_EQ(buffer.f(), std::vector<double>{0.5});
    EXPECT_TRUE(buffer.b().empty() && buffer.o().empty() && buffer.ff().empty() && buffer.ii().empty());

    buffer.clear();
    buffer.clear();
    EXPECT_TRUE(sharesEmpty(buffer));
    EXPECT_EQ(buffer.get_length(), 0);
    buffer.lineTo(1, 2);
    EXPECT_EQ(buffer.f(), (std::vector<double>{1, 2}));
    EXPECT_EQ(DrawCommandBuffer::empty().get_length(), 0);
}

TEST(DrawCommandBuffer, EachCommandAppendsItsArgumentsInTheFixedLayout) {
    DrawCommandBuffer buffer;
    buffer.lineStyle(std::nullopt, 0x112233, 0.25, true, 2, 1, 0, 3);
    buffer.moveTo(1, 2);
    buffer.lineTo(3, 4);
    auto colors = std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1, 2});
    auto alphas = std::make_shared<const std::vector<double>>(std::vector<double>{1, 1});
    auto ratios = std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{0, 255});
    buffer.beginGradientFill(0, colors, alphas, ratios, nullptr, 0, 0, 0.5);
    buffer.drawRoundRect(0, 0, 10, 10, 4, std::nullopt);

    EXPECT_EQ(buffer.get_length(), 5);
    EXPECT_EQ(buffer.b().size(), 1u);
    EXPECT_EQ(buffer.i().size(), 1u);
    EXPECT_EQ(buffer.f().size(), 12u);
    EXPECT_EQ(buffer.ff().size(), 1u);
    EXPECT_EQ(buffer.ii().size(), 2u);
    ASSERT_EQ(buffer.o().size(), 9u);
    // Line style: thickness, scale mode, caps, joints in o; alpha then miter limit in f.
    EXPECT_TRUE(buffer.o()[0].isNull());
    EXPECT_EQ(buffer.o()[1].toInt32(), 2);
    EXPECT_EQ(buffer.o()[3].toInt32(), 0);
    EXPECT_EQ(buffer.f()[0], 0.25);
    EXPECT_EQ(buffer.f()[1], 3);
    EXPECT_EQ(buffer.ii()[0], colors);
    EXPECT_EQ(buffer.ii()[1], ratios);
    // The missing ellipse height still takes its o position.
    EXPECT_TRUE(buffer.o()[8].isNull());

    const auto rects = runtime::make<heron::_Vector::FloatVector>();
    buffer.drawQuads(rects, nullptr, nullptr);
    ASSERT_EQ(buffer.o().size(), 12u);
    EXPECT_EQ(buffer.o()[9].asObject().get(), rects.get());
    EXPECT_TRUE(buffer.o()[10].isNull());
}

TEST(DrawCommandBuffer, CommandTypesAreFoundByNameWithUnknownLast) {
    const runtime::EnumInfo& info = heron::display::_internal::drawCommandTypeEnum();
    EXPECT_EQ(info.indexOf("UNKNOWN"), 23);
    EXPECT_EQ(info.indexOf("WINDING_EVEN_ODD"), static_cast<int32_t>(DrawCommandType::WINDING_EVEN_ODD));
    EXPECT_EQ(info.indexOf("WINDING_NON_ZERO"), 22);
    EXPECT_EQ(info.indexOf("DRAW_QUADS"), static_cast<int32_t>(DrawCommandType::DRAW_QUADS));
    EXPECT_EQ(info.constructors().size(), 24u);
}
