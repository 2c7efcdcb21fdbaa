// Bringing a size within the bitmap limit, the one rule every picture the program sizes for itself
// follows: a game's screen keeps its proportions, a raster holds each side alone, text is cut. And
// the conversions and limits that numbers met by name go through before they measure, size or
// count anything.
#include "runtime/ImageLimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace {

using runtime::native::image_limit::Fit;
using runtime::native::image_limit::fit;
using runtime::native::image_limit::fits;

uint64_t raster(double side, double margin) { return static_cast<uint64_t>(std::ceil(side + margin)); }

}  // namespace

TEST(ImageLimit, ASizeComesWithinTheLimitAsLargeAsItFits) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double width, height;
        Fit how;
        double margin;
        double expectedWidth, expectedHeight;  // the raster's sides, ceil(side + margin)
        uint64_t maxPixels = runtime::native::image_limit::MaxPixels;
    };
    const Case cases[] = {
        // Within the limit, as it was.
        {1280, 720, Fit::Proportions, 0, 1280, 720},
        {16384, 4096, Fit::Crop, 0, 16384, 4096},
        {16383, 4095, Fit::Sides, 1, 16384, 4096},
        // One scale for both sides.
        {12000, 6000, Fit::Proportions, 0, 11584, 5792},
        {16384, 9216, Fit::Proportions, 0, 10922, 6144},
        {16384, 16384, Fit::Proportions, 0, 8192, 8192},
        {20000, 100, Fit::Proportions, 0, 16384, 82},
        {1e9, 1e9, Fit::Proportions, 0, 8192, 8192},
        // Each side held alone first, then one scale for both.
        {20000, 100, Fit::Sides, 1, 16384, 101},
        {40000, 30000, Fit::Sides, 1, 8192, 8192},
        {16384, 4915.2, Fit::Sides, 1, 14954, 4487},
        // Held, then cut below.
        {16000, 5000, Fit::Crop, 0, 16000, 4194},
        {20000, 20000, Fit::Crop, 0, 16384, 4096},
        // No pixels: only the other side is held; an endless side is held too.
        {0, 20000, Fit::Proportions, 0, 0, 16384},
        {kInf, 10, Fit::Proportions, 0, 16384, 10},
        // Held to fewer pixels than the limit: a raster a small target bounds.
        {2000, 1000, Fit::Proportions, 0, 1448, 724, uint64_t{1} << 20},
        {4000, 4000, Fit::Sides, 1, 2048, 2048, uint64_t{1} << 22},
        {4000, 4000, Fit::Crop, 0, 4000, 1048, uint64_t{1} << 22},
        {100, 100, Fit::Sides, 1, 101, 101, uint64_t{1} << 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " margin " + std::to_string(c.margin) +
                     " how " + std::to_string(static_cast<int>(c.how)));
        const auto held = fit(c.width, c.height, c.how, c.margin, c.maxPixels);
        EXPECT_EQ(raster(held.width, c.margin), c.expectedWidth);
        EXPECT_EQ(raster(held.height, c.margin), c.expectedHeight);
        EXPECT_LE(held.width, c.width);
        EXPECT_LE(held.height, c.height);
        EXPECT_TRUE(fits(raster(held.width, c.margin), raster(held.height, c.margin)));
        EXPECT_LE(raster(held.width, c.margin) * raster(held.height, c.margin), c.maxPixels);
        if (c.how == Fit::Proportions && held.width > 0 && std::isfinite(c.width)) {
            EXPECT_NEAR(held.width / held.height, c.width / c.height, 1e-9);
        }
    }
    // Nothing to measure is handed back, not counted.
    EXPECT_TRUE(std::isnan(fit(std::nan(""), 10, Fit::Sides).width));
    EXPECT_EQ(fit(-5, 10, Fit::Crop).width, -5);
}

// Unlike toInt32, which wraps, the clamp holds a number at the nearest end of the range, and
// NaN is nothing: ints from it can be added and subtracted within the range's room.
TEST(Limits, NumbersClampToTheNearestEndOfTheirRange) {
    using runtime::native::image_limit::MaxCoordinate;
    const struct {
        double v;
        int32_t whole, pixels;
    } cases[] = {
        {0, 0, 0},
        {-0.0, 0, 0},
        {12.9, 12, 12},
        {-12.9, -12, -12},
        {std::nan(""), 0, 0},
        {HUGE_VAL, INT32_MAX, MaxCoordinate},
        {-HUGE_VAL, INT32_MIN, -MaxCoordinate},
        {2147483648.0, INT32_MAX, MaxCoordinate},
        {-2147483649.0, INT32_MIN, -MaxCoordinate},
        {4294967297.0, INT32_MAX, MaxCoordinate},
        {1e300, INT32_MAX, MaxCoordinate},
        {MaxCoordinate + 0.5, static_cast<int32_t>(MaxCoordinate), MaxCoordinate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(runtime::clampToInt32(c.v), c.whole);
        EXPECT_EQ(runtime::native::image_limit::coordinate(c.v), c.pixels);
    }
    EXPECT_EQ(runtime::clampToInt32(std::nan(""), 1, 10), 1) << "NaN is nothing, held within the range";
    EXPECT_EQ(runtime::clampToInt32(-5, 0, 10), 0);
    // The sum and difference of the farthest coordinates stay ints.
    EXPECT_LT(int64_t{MaxCoordinate} * 4, int64_t{INT32_MAX});
}

TEST(Limits, AValuePastItsLimitIsTheRuntimesErrorNamingIt) {
    EXPECT_EQ(runtime::limits::within(10, 10, "Count"), 10);
    EXPECT_EQ(runtime::limits::within(-5, 10, "Count"), -5);
    try {
        (void)runtime::limits::within(11, 10, "Count");
        ADD_FAILURE() << "not refused";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "Count 11 is past its limit of 10");
    }
}

// A product meets its limit, and so does each factor alone: rows past the limit are refused even
// with no columns, since a loop over the rows still runs.
TEST(Limits, AProductAndEachOfItsFactorsMeetTheLimit) {
    using runtime::limits::product;
    const struct {
        const char* name;
        int64_t rows, columns;
        int64_t product;  // -1: refused
        const char* message;
    } cases[] = {
        {"within", 5, 2, 10, ""},
        {"at the limit", 10, 1, 10, ""},
        {"no columns", 10, 0, 0, ""},
        {"rows below 0 count as none", -7, 10, 0, ""},
        {"both below 0", -2147483648, -2147483648, 0, ""},
        {"the product past the limit", 4, 3, -1, "Cells 4 x 3 is past its limit of 10"},
        {"rows past the limit, no columns", 2147483647, 0, -1, "Rows 2147483647 is past its limit of 10"},
        {"columns past the limit, rows below 0", -1, 11, -1, "Columns 11 is past its limit of 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(product({{c.rows, "Rows"}, {c.columns, "Columns"}}, 10, "Cells"), c.product);
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(c.product, -1) << e.message();
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Partial products never overflow, however many factors there are.
    EXPECT_THROW((void)product({{INT32_MAX, "a"}, {INT32_MAX, "b"}, {INT32_MAX, "c"}}, INT32_MAX, "abc"), runtime::Exception);
    EXPECT_EQ(product({{1 << 10, "a"}, {1 << 10, "b"}, {1 << 10, "c"}}, int64_t{1} << 30, "abc"), int64_t{1} << 30);
}
