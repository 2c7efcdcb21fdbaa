#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "finch/FinG.h"
#include "finch/math/FinBasePoint.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/system/scaleModes/RatioScaleMode.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace {

using finch::FinG;
using finch::system::scaleModes::BaseScaleMode;
using finch::system::scaleModes::RatioScaleMode;
using finch::util::FinHorizontalAlign;
using finch::util::FinVerticalAlign;

// A logical size of 640 × 360 and no game object: the sizes change, nothing moves.
struct ScaleModes : testing::Test {
    void SetUp() override {
        saved = {FinG::initialWidth, FinG::initialHeight, FinG::width, FinG::height};
        FinG::initialWidth = 640;
        FinG::initialHeight = 360;
        FinG::width = 1;
        FinG::height = 1;
    }
    void TearDown() override {
        FinG::initialWidth = saved[0];
        FinG::initialHeight = saved[1];
        FinG::width = saved[2];
        FinG::height = saved[3];
    }
    std::array<int32_t, 4> saved{};
};

TEST_F(ScaleModes, FitsTheLogicalPictureIntoTheWindow) {
    struct Row {
        const char* name;
        bool ratio;
        bool fill;
        FinHorizontalAlign h;
        FinVerticalAlign v;
        int32_t w, h2;
        double gameX, gameY, scaleX, scaleY, offsetX, offsetY;
    };
    const auto C = FinHorizontalAlign::CENTER;
    const auto M = FinVerticalAlign::CENTER;
    const Row rows[] = {
        {"same ratio", true, false, C, M, 1280, 720, 1280, 720, 2, 2, 0, 0},
        {"taller window", true, false, C, M, 1000, 700, 1000, 562, 1.5625, 562.0 / 360, 0, 69},
        {"odd leftover", true, false, C, M, 801, 600, 801, 450, 801.0 / 640, 1.25, 0, 75},
        {"wider window", true, false, C, M, 1000, 500, 888, 500, 888.0 / 640, 500.0 / 360, 56, 0},
        {"crop", true, true, C, M, 1000, 700, 1244, 700, 1244.0 / 640, 700.0 / 360, -122, 0},
        {"left bottom", true, false, FinHorizontalAlign::LEFT, FinVerticalAlign::BOTTOM, 1000, 700, 1000, 562, 1.5625,
         562.0 / 360, 0, 138},
        {"right top", true, false, FinHorizontalAlign::RIGHT, FinVerticalAlign::TOP, 1000, 500, 888, 500, 888.0 / 640,
         500.0 / 360, 112, 0},
        {"stretch", false, false, C, M, 1000, 700, 1000, 700, 1.5625, 700.0 / 360, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        runtime::Ref<BaseScaleMode> mode =
            row.ratio ? runtime::Ref<BaseScaleMode>(runtime::make<RatioScaleMode>(row.fill)) : runtime::make<BaseScaleMode>();
        mode->horizontalAlign = row.h;
        mode->verticalAlign = row.v;
        mode->onMeasure(row.w, row.h2);
        EXPECT_EQ(FinG::width, 640);
        EXPECT_EQ(FinG::height, 360);
        EXPECT_EQ(mode->deviceSize->x, row.w);
        EXPECT_EQ(mode->deviceSize->y, row.h2);
        EXPECT_EQ(mode->gameSize->x, row.gameX);
        EXPECT_EQ(mode->gameSize->y, row.gameY);
        EXPECT_DOUBLE_EQ(mode->scale->x, row.scaleX);
        EXPECT_DOUBLE_EQ(mode->scale->y, row.scaleY);
        EXPECT_EQ(mode->offset->x, row.offsetX);
        EXPECT_EQ(mode->offset->y, row.offsetY);
    }
}

TEST_F(ScaleModes, TheDefaultIsALetterboxReachableByName) {
    auto* ratio = dynamic_cast<RatioScaleMode*>(FinG::scaleMode.get());
    ASSERT_NE(ratio, nullptr);
    EXPECT_FALSE(ratio->fillScreen);
    runtime::Value mode(runtime::ClassInfo::forName("finch.system.scaleModes.RatioScaleMode")->create(
        std::vector<runtime::Value>{runtime::Value(true)}));
    EXPECT_TRUE(mode.field("fillScreen").toBool());
    mode.setField("horizontalAlign", runtime::Value(finch::util::finHorizontalAlignEnum().singleton(0)));
    mode.field("onMeasure").call(std::vector<runtime::Value>{runtime::Value(1000), runtime::Value(700)});
    EXPECT_EQ(mode.field("offset").field("x").toInt32(), 0);
    EXPECT_EQ(mode.field("gameSize").field("x").toInt32(), 1244);
    EXPECT_EQ(mode.field("verticalAlign").toString(), "CENTER");
}

// An alignment written by name is one of its enumeration's values or their index; anything else
// would store an alignment that places nothing, so it is refused and the alignment kept.
TEST_F(ScaleModes, AlignmentsByNameTakeOnlyTheirOwnValues) {
    using runtime::Value;
    const auto& horizontal = finch::util::finHorizontalAlignEnum();
    auto mode = runtime::make<RatioScaleMode>();
    runtime::Value byName(mode);
    byName.setField("horizontalAlign", Value(horizontal.singleton(2)));
    EXPECT_EQ(mode->horizontalAlign, FinHorizontalAlign::RIGHT);
    byName.setField("horizontalAlign", Value(0));
    EXPECT_EQ(mode->horizontalAlign, FinHorizontalAlign::LEFT);
    byName.setField("verticalAlign", Value(2.0));
    EXPECT_EQ(mode->verticalAlign, FinVerticalAlign::BOTTOM);
    const Value refused[] = {Value(3), Value(-1), Value(finch::util::finVerticalAlignEnum().singleton(1)),
                             Value("RIGHT"), Value()};
    for (const Value& v : refused) {
        SCOPED_TRACE(v.toString());
        EXPECT_THROW(byName.setField("horizontalAlign", v), runtime::Exception);
        EXPECT_EQ(mode->horizontalAlign, FinHorizontalAlign::LEFT);
    }
}

// The four points are the mode's by name both ways: points written in their place are the ones the
// next measure fills, and a point written null is the runtime's error at that measure.
TEST_F(ScaleModes, PointsWrittenByNameAreTheOnesMeasured) {
    using runtime::Value;
    const char* names[] = {"deviceSize", "gameSize", "scale", "offset"};
    auto mode = runtime::make<RatioScaleMode>();
    Value byName(mode);
    std::vector<runtime::Ref<finch::math::FinBasePoint>> written;
    for (const char* name : names) {
        written.push_back(finch::math::FinBasePoint::fromPool(-5, -5));
        byName.setField(name, Value(written.back()));
        EXPECT_EQ(byName.field(name).asObject().get(), written.back().get()) << name;
    }
    mode->onMeasure(1000, 500);
    const std::array<std::array<double, 2>, 4> expected = {{{1000, 500}, {888, 500}, {888.0 / 640, 500.0 / 360}, {56, 0}}};
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_DOUBLE_EQ(written[i]->x, expected[i][0]);
        EXPECT_DOUBLE_EQ(written[i]->y, expected[i][1]);
    }
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto fresh = runtime::make<RatioScaleMode>();
        Value(fresh).setField(name, Value());
        EXPECT_THROW(fresh->onMeasure(1000, 500), runtime::Exception);
    }
}

}  // namespace
