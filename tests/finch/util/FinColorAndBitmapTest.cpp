#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "finch/util/FinBitmapDataUtil.h"
#include "finch/util/FinColor.h"
#include "finch/util/FinColorTransformUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace {

using finch::util::FinBitmapDataUtil;
using finch::util::FinColorTransformUtil;
using heron::display::BitmapData;
using heron::geom::ColorTransform;
using runtime::Value;

TEST(FinColorTest, ChannelFormulas) {
    using namespace finch::util::color;
    const finch::util::FinColor c = static_cast<int32_t>(0x80FF4020u);
    EXPECT_EQ(alpha(c), 0x80);
    EXPECT_EQ(red(c), 0xFF);
    EXPECT_EQ(green(c), 0x40);
    EXPECT_EQ(blue(c), 0x20);
    EXPECT_EQ(rgb(c), 0xFF4020);
    EXPECT_DOUBLE_EQ(alphaFloat(WHITE), 1.0);
    EXPECT_EQ(fromRGB(300, -5, 0x40, 0x80), static_cast<int32_t>(0x80FF0040u));
    EXPECT_EQ(fromRGB(0, 0, 0), BLACK);
}

TEST(FinColorTransformUtilTest, Queries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        ColorTransform t;
        bool multipliers, rgbOffsets, rgbaOffsets;
    };
    const Case cases[] = {
        {"identity", ColorTransform(), false, false, false},
        {"alpha multiplier only", ColorTransform(1, 1, 1, 0.5), false, false, false},
        {"blue multiplier", ColorTransform(1, 1, 0.9), true, false, false},
        {"alpha offset only", ColorTransform(1, 1, 1, 1, 0, 0, 0, 10), false, false, true},
        {"green offset", ColorTransform(1, 1, 1, 1, 0, -3), false, true, true},
        {"NaN multiplier", ColorTransform(nan), true, false, false},
        {"NaN offset", ColorTransform(1, 1, 1, 1, 0, 0, nan), false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FinColorTransformUtil::hasRGBMultipliers(c.t), c.multipliers);
        EXPECT_EQ(FinColorTransformUtil::hasRGBOffsets(c.t), c.rgbOffsets);
        EXPECT_EQ(FinColorTransformUtil::hasRGBAOffsets(c.t), c.rgbaOffsets);
    }
}

TEST(FinColorTransformUtilTest, SetMultipliersByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinColorTransformUtil");
    ASSERT_NE(info, nullptr);
    auto t = runtime::make<ColorTransform>(2, 2, 2, 2, 5, 6, 7, 8);
    const Value args[] = {Value(t), Value(1), Value(1), Value(1), Value(0.5)};
    EXPECT_EQ(info->getStatic("setMultipliers").call(args), Value(t));
    EXPECT_EQ(t->alphaMultiplier, 0.5);
    EXPECT_EQ(t->redOffset, 5);
    const Value one[] = {Value(t)};
    EXPECT_FALSE(info->getStatic("hasRGBMultipliers").call(one).toBool());
    EXPECT_TRUE(info->getStatic("hasRGBAOffsets").call(one).toBool());
}

// A 10 x 20 brush, opaque red, so that each cell shows where the turned brush lies.
runtime::Ref<BitmapData> brush(int32_t width, int32_t height) { return runtime::make<BitmapData>(width, height, true, 0xFFFF0000u); }

bool painted(BitmapData& sheet, int32_t x, int32_t y) { return (sheet.getPixel32(x, y) >> 24) > 0x80; }

TEST(FinBitmapDataUtilTest, SheetSizes) {
    struct Case {
        const char* name;
        int32_t brushW, brushH, frames;
        bool autoBuffer;
        int32_t width, height;
    };
    const Case cases[] = {
        {"defaults: 4 x 4 cells of 20", 10, 20, 16, false, 80, 80},
        {"auto-buffer: 30 px cells", 10, 20, 16, true, 120, 120},
        {"5 frames: 2 rows of 3", 20, 20, 5, false, 60, 40},
        {"fewer than 1 frame is 1", 20, 20, 0, false, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = FinBitmapDataUtil::generateRotations(*brush(c.brushW, c.brushH), c.frames, false, c.autoBuffer);
        EXPECT_EQ(sheet->width, c.width);
        EXPECT_EQ(sheet->height, c.height);
        EXPECT_TRUE(sheet->transparent);
    }
}

// A sheet never passes the bitmap limit: it holds as many turns as fit, none when one cell does not.
TEST(FinBitmapDataUtilTest, SheetsPastTheBitmapLimitHoldFewerTurns) {
    struct Case {
        int32_t brushW, brushH, frames;
        bool autoBuffer;
        int32_t fitting;
    };
    const Case cases[] = {
        {20, 20, 16, false, 16},
        {2048, 1, 32, false, 16},  // 4 x 4 cells of 2048 are 8192 x 8192, the limit's pixels exactly
        {2048, 1, 32, true, 6},    // cells of 3072
        {64, 64, INT32_MAX, false, 16384},
        {8192, 1, 2, false, 1},
        {8193, 1, 1, false, 0},
        {6000, 1, 1, true, 0},
        {20, 20, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brushW << " x " << c.brushH << ", " << c.frames << (c.autoBuffer ? " padded" : ""));
        EXPECT_EQ(FinBitmapDataUtil::fittingRotations(*brush(c.brushW, c.brushH), c.frames, c.autoBuffer), c.fitting);
    }
    auto none = FinBitmapDataUtil::generateRotations(*brush(8193, 1), 4);
    EXPECT_EQ(none->width, 0);
    EXPECT_EQ(none->height, 0);
}

// Each frame of a sheet is drawn on its own: a brush small enough for any number of turns to fit
// still meets the object limit, by name too. A miss just past the limit ends the test before the
// largest count is asked for.
TEST(FinBitmapDataUtilTest, TurnsPastTheObjectLimitAreRefusedWhereTheyWouldFit) {
    const int32_t over = runtime::limits::MaxObjects + 1;
    EXPECT_EQ(FinBitmapDataUtil::fittingRotations(*brush(1, 1), over, false), over);
    ASSERT_THROW((void)FinBitmapDataUtil::generateRotations(*brush(1, 1), over), runtime::Exception);
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinBitmapDataUtil");
    const Value args[] = {Value(brush(1, 1)), Value(INT32_MAX)};
    EXPECT_THROW((void)info->getStatic("generateRotations").call(args), runtime::Exception);
}

TEST(FinBitmapDataUtilTest, CellsHoldTheTurnedBrush) {
    auto sheet = FinBitmapDataUtil::generateRotations(*brush(10, 20));
    // Cell 0, unrotated: the brush stands upright in the middle of the first 20 px cell.
    EXPECT_TRUE(painted(*sheet, 10, 2));
    EXPECT_FALSE(painted(*sheet, 2, 10));
    // Cell 4 (second row, first column), turned 90 degrees: the brush lies flat around (10, 30).
    EXPECT_TRUE(painted(*sheet, 2, 30));
    EXPECT_FALSE(painted(*sheet, 10, 22));
    // Cell 2, turned 45 degrees: the centre is covered, the cell's top-left corner is not.
    EXPECT_TRUE(painted(*sheet, 50, 10));
    EXPECT_FALSE(painted(*sheet, 41, 1));

    // Five frames on a 2 x 3 sheet: the sixth cell is drawn too (at 360 degrees).
    auto five = FinBitmapDataUtil::generateRotations(*brush(20, 20), 5);
    EXPECT_TRUE(painted(*five, 50, 30));
}

TEST(FinBitmapDataUtilTest, ByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.util.FinBitmapDataUtil");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getStatic("matrix").isObject());
    const Value args[] = {Value(brush(10, 20)), Value(), Value(), Value(true)};
    auto sheet = info->getStatic("generateRotations").call(args).as<BitmapData>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width, 120);
}

}  // namespace
