// The charge meter: the full picture left of the split, the empty one right of it, the split at
// floor(value x width + 0.5) with the value clamped, redrawn only when the value changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "game/GameOnStage.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Rectangle.h"
#include "source/play/PowerSprite.h"

namespace {

using play::PowerSprite;
using runtime::Ref;
using runtime::Value;
using testsupport::GameHarness;
using testsupport::GameOnStage;

class PowerSpriteTest : public GameOnStage {
protected:
    void SetUp() override {
        GameOnStage::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        clearStage();
    }
    void TearDown() override {
        for (auto& m : made) m->destroy();
    }
    Ref<PowerSprite> meter() { return made.emplace_back(runtime::make<PowerSprite>()); }

    // Every pixel where the two pictures differ comes from the full one left of the split and
    // from the empty one from the split on.
    static void expectSplit(PowerSprite& m, int split) {
        heron::display::BitmapData& shown = *m.get_pixels();
        heron::display::BitmapData& full = *m.fullGraphic->bitmap;
        heron::display::BitmapData& empty = *m.emptyGraphic->bitmap;
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const uint32_t f = full.getPixel32(x, y), e = empty.getPixel32(x, y);
                if (f == e) continue;
                wrong += shown.getPixel32(x, y) != (x < split ? f : e);
            }
        EXPECT_EQ(wrong, 0) << "split " << split;
    }

    std::vector<Ref<PowerSprite>> made;
};

TEST_F(PowerSpriteTest, TheSplitRoundsHalvesUpAndClampsTheValue) {
    auto m = meter();
    ASSERT_EQ(m->get_pixels()->width, 100);
    ASSERT_EQ(m->get_pixels()->height, 44);
    EXPECT_EQ(m->fullGraphic.get(), finch::FinG::bitmap->get("power_spr_full"));
    EXPECT_EQ(m->emptyGraphic.get(), finch::FinG::bitmap->get("power_spr_empty"));
    // Plain pictures, so that every column, the outermost included, shows where it came from.
    m->fullGraphic = finch::FinG::bitmap->add(Value(runtime::make<heron::display::BitmapData>(100, 44, true, 0xFFFF0000)), true);
    m->emptyGraphic = finch::FinG::bitmap->add(Value(runtime::make<heron::display::BitmapData>(100, 44, true, 0xFF0000FF)), true);
    struct Case {
        double value;
        int split;
    };
    const Case cases[] = {{0.5, 50}, {0.004, 0}, {0.996, 100}, {0.125, 13}, {0.375, 38}, {0.0625, 6}, {-3, 0}, {7, 100}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m->value = c.value;
        m->update(1.0 / 60);
        EXPECT_EQ(m->lastValue, c.value);
        expectSplit(*m, c.split);
    }
}

TEST_F(PowerSpriteTest, ItDrawsAtItsFirstUpdateAndThenOnlyWhenTheValueChanges) {
    auto m = meter();
    auto other = meter();
    EXPECT_NE(m->get_pixels(), other->get_pixels()) << "each meter draws into a bitmap of its own";
    EXPECT_EQ(m->get_pixels()->getPixel32(50, 22), 0xFFFFFFFFu) << "white until the first update";
    m->update(1.0 / 60);
    expectSplit(*m, 0);  // drawn although the value is still 0

    const auto marker = runtime::make<heron::geom::Rectangle>(10, 22, 1, 1);
    m->value = 0.3;
    m->update(1.0 / 60);
    m->get_pixels()->fillRect(marker.get(), 0xFF123456);
    m->update(1.0 / 60);
    m->value = 0.3;
    m->update(1.0 / 60);
    EXPECT_EQ(m->get_pixels()->getPixel32(10, 22), 0xFF123456u) << "the same value draws nothing";
    m->value = 0.31;
    m->update(1.0 / 60);
    expectSplit(*m, 31);
}

}  // namespace
