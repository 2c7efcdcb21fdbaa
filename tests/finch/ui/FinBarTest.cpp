// The bar: how much of the filled image each direction shows, step snapping, range changes and
// callbacks, tracking a parent's property by name, shared graphics in tile mode, and the picture
// it gives in both render modes on a real GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GLDrawFixture.h"
#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/ui/FinBar.h"
#include "finch/util/FinHorizontalAlign.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using finch::FinCamera;
using finch::FinG;
using finch::graphics::FinGraphic;
using finch::ui::FinBar;
using finch::ui::FinBarFillDirection;
using finch::ui::FinBarFillDirectionIndex;
using heron::display::BitmapData;
using runtime::Ref;
using runtime::Value;

namespace {

constexpr uint32_t kEmpty = 0xFF005100u;
constexpr uint32_t kFilled = 0xFF00F400u;

FinBarFillDirection dir(FinBarFillDirectionIndex i) { return finch::ui::fillDirection(i); }

class BarModes : public testing::Test {
protected:
    explicit BarModes(bool tile) : tile_(FinG::renderTile, tile), blit_(FinG::renderBlit, !tile) {}
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }
    ScopedAssign<bool> tile_;
    ScopedAssign<bool> blit_;
};
class BlitBars : public BarModes {
protected:
    BlitBars() : BarModes(false) {}
};
class TileBars : public BarModes {
protected:
    TileBars() : BarModes(true) {}
};

// Where the filled colour is in the bar's own pixels, along one row or column.
struct FilledRun {
    int first = -1;
    int length = 0;
};
FilledRun filledRun(BitmapData& pixels, bool horizontal, int across) {
    FilledRun run;
    const int n = horizontal ? pixels.width : pixels.height;
    for (int i = 0; i < n; ++i) {
        const uint32_t p = horizontal ? pixels.getPixel32(i, across) : pixels.getPixel32(across, i);
        if (p != kFilled) continue;
        if (run.first < 0) run.first = i;
        ++run.length;
    }
    return run;
}

TEST_F(BlitBars, FillsPerDirectionAndDivisions) {
    struct Case {
        const char* name;
        FinBarFillDirectionIndex direction;
        int32_t width, height, divisions;
        double value;
        // The filled part as the pixels show it, and the percent.
        int first, length;
        double percent;
    };
    using D = FinBarFillDirectionIndex;
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"37", D::LEFT_TO_RIGHT, 100, 10, 100, 37, 0, 37, 37},
        {"37.6 is still 37", D::LEFT_TO_RIGHT, 100, 10, 100, 37.6, 0, 37, 37},
        {"4 divisions: 74 shows 50", D::LEFT_TO_RIGHT, 100, 10, 4, 74, 0, 50, 74},
        {"4 divisions: 75 shows 75", D::LEFT_TO_RIGHT, 100, 10, 4, 75, 0, 75, 75},
        {"0 divisions count as 1: 99 shows nothing", D::LEFT_TO_RIGHT, 100, 10, 0, 99, -1, 0, 99},
        {"0 divisions count as 1: 100 shows all", D::LEFT_TO_RIGHT, 100, 10, 0, 100, 0, 100, 100},
        {"RIGHT_TO_LEFT 30", D::RIGHT_TO_LEFT, 100, 10, 100, 30, 70, 30, 30},
        {"HORIZONTAL_INSIDE_OUT 30", D::HORIZONTAL_INSIDE_OUT, 100, 10, 100, 30, 35, 30, 30},
        {"HORIZONTAL_OUTSIDE_IN at max", D::HORIZONTAL_OUTSIDE_IN, 100, 10, 100, 100, -1, 0, 100},
        {"HORIZONTAL_OUTSIDE_IN just above min", D::HORIZONTAL_OUTSIDE_IN, 100, 10, 100, 2, 1, 98, 2},
        {"HORIZONTAL_OUTSIDE_IN at min: no fill at all", D::HORIZONTAL_OUTSIDE_IN, 100, 10, 100, 0, -1, 0, 0},
        {"TOP_TO_BOTTOM 25", D::TOP_TO_BOTTOM, 10, 100, 100, 25, 0, 25, 25},
        {"BOTTOM_TO_TOP 25", D::BOTTOM_TO_TOP, 10, 100, 100, 25, 75, 25, 25},
        {"VERTICAL_INSIDE_OUT 50", D::VERTICAL_INSIDE_OUT, 10, 100, 100, 50, 25, 50, 50},
        {"VERTICAL_OUTSIDE_IN 60", D::VERTICAL_OUTSIDE_IN, 10, 100, 100, 60, 30, 40, 60},
        {"NaN shows only the empty image", D::LEFT_TO_RIGHT, 100, 10, 100, NaN, -1, 0, NaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = runtime::make<FinBar>(0, 0, dir(c.direction), c.width, c.height);
        int calls = 0;
        bar->emptyCallback = [&] { ++calls; };
        bar->filledCallback = [&] { ++calls; };
        bar->numDivisions = c.divisions;
        const double back = bar->set_value(c.value);
        EXPECT_TRUE(back == c.value || (std::isnan(back) && std::isnan(c.value))) << "the argument comes back";
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(bar->value));
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(bar->get_percent() > 0, false);
        } else {
            EXPECT_EQ(bar->get_percent(), std::floor(c.percent));
        }
        const bool horizontal = c.width > c.height;
        const FilledRun run = filledRun(*bar->get_pixels(), horizontal, 5);
        EXPECT_EQ(run.first, c.first);
        EXPECT_EQ(run.length, c.length);
        // Whatever is not filled shows the empty image.
        const int32_t along = horizontal ? c.width : c.height;
        const uint32_t last = horizontal ? bar->get_pixels()->getPixel32(along - 1, 5) : bar->get_pixels()->getPixel32(5, along - 1);
        EXPECT_TRUE(last == kEmpty || last == kFilled);
    }
}

TEST_F(BlitBars, RangeCallbacksAndKillOnEmpty) {
    auto bar = runtime::make<FinBar>();
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(bar->pxPerPercent, 1);
    bar->set_value(80);
    std::vector<std::string> calls;
    bar->emptyCallback = [&] { calls.push_back("empty"); };
    bar->filledCallback = [&] { calls.push_back("filled"); };

    try {
        bar->setRange(5, 5);
        ADD_FAILURE() << "no throw";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "FinBar: max cannot be less than or equal to min");
    }
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 100);
    EXPECT_EQ(bar->value, 80);
    EXPECT_TRUE(calls.empty());

    bar->setRange(0, 50);
    EXPECT_EQ(bar->value, 50);
    EXPECT_EQ(bar->range, 50);
    EXPECT_EQ(bar->pct, 0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"filled"});
    // Setting the bound again calls again; below min stores min.
    bar->set_value(60);
    bar->killOnEmpty = true;
    bar->set_value(-10);
    EXPECT_EQ(bar->value, 0);
    EXPECT_FALSE(bar->alive);
    EXPECT_FALSE(bar->exists);
    bar->set_value(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"filled", "filled", "empty", "empty"}));
    EXPECT_EQ(bar->toString(), "(min: 0 | max: 50 | range: 50 | %: 0.5 | px/%: 1 | value: 0)");

    // A callback that destroys its bar ends the change there.
    auto doomed = runtime::make<FinBar>();
    doomed->emptyCallback = [&] { doomed->destroy(); };
    doomed->set_value(0);
    EXPECT_FALSE(doomed->_filledBarRect);

    // By name: value and fillDirection through their setters, percent through its getter.
    auto named = Value(runtime::ClassInfo::forName("finch.ui.FinBar")->create(
        std::vector<Value>{Value(0), Value(0), Value(dir(FinBarFillDirectionIndex::RIGHT_TO_LEFT)), Value(50), Value(4)}));
    named.setProperty("value", Value(64.5));
    EXPECT_EQ(named.getProperty("percent").toFloat(), 64);
    EXPECT_EQ(named.field("barWidth").toInt32(), 50);
    EXPECT_FALSE(named.getProperty("frontFrames").asObject()) << "blit mode keeps no front frames";
    named.setProperty("fillDirection", Value(dir(FinBarFillDirectionIndex::TOP_TO_BOTTOM)));
    EXPECT_FALSE(named.field("_fillHorizontal").toBool());

    // Another enumeration's value is no fill direction, though its index names one: the bar is
    // not made, and a bar keeps its direction.
    const Value right(finch::util::finHorizontalAlignEnum().singleton(static_cast<int32_t>(finch::util::FinHorizontalAlign::RIGHT)));
    const std::vector<std::function<void()>> refused = {
        [&] { (void)runtime::ClassInfo::forName("finch.ui.FinBar")->create(std::vector<Value>{Value(0), Value(0), right}); },
        [&] { named.setProperty("fillDirection", right); },
        [&] { named.setField("fillDirection", right); },
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            refused[i]();
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid Cast");
        }
        EXPECT_EQ(named.field("fillDirection"), Value(dir(FinBarFillDirectionIndex::TOP_TO_BOTTOM)));
    }
}

TEST_F(BlitBars, TracksAPropertyOfItsParentByName) {
    auto target = runtime::make<finch::FinObject>(30, 40, 10, 10);
    auto bar = runtime::make<FinBar>(0, 0, nullptr, 100, 10, Value(target), "angle");
    EXPECT_EQ(bar->parentVariable, std::optional<std::string>("angle"));
    target->set_angle(42);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->value, 42);
    EXPECT_EQ(filledRun(*bar->get_pixels(), true, 5).length, 42);
    // Moves with the parent only when asked; a missing offset counts as none.
    EXPECT_EQ(bar->x, 0);
    bar->fixedPosition = false;
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->x, 30);
    bar->positionOffset = finch::math::FinPoint::fromPool(-5, 12);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->x, 25);
    EXPECT_EQ(bar->y, 52);

    // A property that is missing reads as null: the value goes to 0 and, below min, to min, with
    // the empty callback on every update.
    int empties = 0;
    auto lost = runtime::make<FinBar>(0, 0, nullptr, 100, 10, Value(target), "noSuchField", 10, 20);
    lost->emptyCallback = [&] { ++empties; };
    for (int i = 0; i < 3; ++i) lost->update(1 / 60.0);
    EXPECT_EQ(lost->value, 10);
    EXPECT_EQ(empties, 3);

    // Without a parent the name is not kept.
    auto free = runtime::make<FinBar>(0, 0, nullptr, 100, 10, Value(), "angle");
    EXPECT_FALSE(free->parentVariable);
}

TEST_F(TileBars, SharedGraphicsAndFrontFrames) {
    auto a = runtime::make<FinBar>();
    auto b = runtime::make<FinBar>();
    const Ref<FinGraphic> empty(FinG::bitmap->get("empty: 100x10:0xFF005100"));
    const Ref<FinGraphic> filled(FinG::bitmap->get("filled: 100x10:0xFF00F400"));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(filled);
    EXPECT_EQ(a->graphic, empty);
    EXPECT_EQ(b->graphic, empty);
    EXPECT_EQ(a->frontFrames->parent, filled);
    EXPECT_EQ(empty->useCount, 2);
    EXPECT_EQ(filled->useCount, 2);
    EXPECT_FALSE(a->get_pixels() == nullptr) << "the frame is the shared empty image";
    EXPECT_FALSE(a->_emptyBar);

    // Another size or a border: graphics of their own.
    auto bordered = runtime::make<FinBar>(0, 0, nullptr, 100, 10, Value(), "", 0, 100, true);
    EXPECT_TRUE(FinG::bitmap->get("empty: 100x10:0xFF005100,border: 0xFFFFFFFFborderSize: 1"));
    EXPECT_EQ(bordered->graphic->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bordered->graphic->bitmap->getPixel32(1, 1), kEmpty);
    auto wide = runtime::make<FinBar>(0, 0, nullptr, 120, 10);
    EXPECT_TRUE(FinG::bitmap->get("empty: 120x10:0xFF005100"));
    EXPECT_NE(wide->graphic, empty);

    // The front frame is the filled image clipped to the filled part, one object reused.
    a->set_fillDirection(dir(FinBarFillDirectionIndex::RIGHT_TO_LEFT));
    a->set_value(30);
    const Ref<finch::graphics::frames::FinFrame> front = a->_frontFrame;
    EXPECT_EQ(front->frame->x, 70);
    EXPECT_EQ(front->frame->width, 30);
    EXPECT_EQ(front->offset->x, 70);
    a->set_value(55);
    EXPECT_EQ(a->_frontFrame, front);
    EXPECT_EQ(front->frame->x, 45);
    // Centred inwards: the clip is taken from the centre, where it is drawn.
    a->set_fillDirection(dir(FinBarFillDirectionIndex::HORIZONTAL_OUTSIDE_IN));
    a->set_value(60);
    EXPECT_EQ(front->frame->x, 30);
    EXPECT_EQ(front->frame->width, 40);
    EXPECT_EQ(a->get_frontFrames(), a->frontFrames.get());
    // Under one percent: nothing new is clipped.
    a->set_fillDirection(dir(FinBarFillDirectionIndex::LEFT_TO_RIGHT));
    a->set_value(0.5);
    EXPECT_EQ(a->get_percent(), 0);
    EXPECT_EQ(front->frame->width, 40);

    // Pixels cannot be set in tile mode; giving back the front frames releases their use.
    const Ref<BitmapData> other = runtime::make<BitmapData>(4, 4);
    EXPECT_EQ(a->set_pixels(other), other.get());
    EXPECT_EQ(a->graphic, empty);
    a->destroy();
    b->destroy();
    EXPECT_EQ(filled->useCount, 0);
    EXPECT_FALSE(FinG::bitmap->get("filled: 100x10:0xFF00F400")) << "released with its last use";
    EXPECT_FALSE(a->_filledFinRect);
}

// A 40 × 8 bar at (4, 20), value 40 of 100: 16 filled pixels then 24 empty ones, on the default
// camera of a kSize × kSize game, read back over a few frames in either render mode.
class BarsGL : public testsupport::GLDrawFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
        savedScale[0] = FinG::scaleMode->scale->x;
        savedScale[1] = FinG::scaleMode->scale->y;
        FinG::scaleMode->scale->set(1, 1);
        FinG::cameras->reset();
    }
    void TearDown() override {
        auto& list = *FinG::cameras;
        while (!list.list.empty()) list.remove(list.list.front());
        FinG::camera = nullptr;
        FinG::scaleMode->scale->set(savedScale[0], savedScale[1]);
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    void show(FinBar& bar) {
        FinG::cameras->lock();
        bar.draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
        draw(*FinG::camera->heronSprite);
    }
    ScopedAssign<int32_t> width_{FinG::width, kSize};
    ScopedAssign<int32_t> height_{FinG::height, kSize};
    ScopedAssign<bool> tile_{FinG::renderTile, GetParam()};
    ScopedAssign<bool> blit_{FinG::renderBlit, !GetParam()};
    double savedScale[2] = {1, 1};
};

TEST_P(BarsGL, FilledThenEmptyReadBack) {
    auto bar = runtime::make<FinBar>(4, 20, nullptr, 40, 8);
    bar->set_value(40);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        show(*bar);
        for (int x = 0; x < kSize; ++x) {
            SCOPED_TRACE(x);
            const auto p = pixel(x, 24);
            const int expectGreen = x < 4 || x >= 44 ? 0 : x < 20 ? 0xF4 : 0x51;
            EXPECT_EQ(p[1], expectGreen);
        }
        EXPECT_EQ(pixel(10, 19)[1], 0) << "above the bar";
        EXPECT_EQ(pixel(10, 27)[1], 0xF4);
        EXPECT_EQ(pixel(10, 28)[1], 0) << "below the bar";
    }
    // Emptied: only the empty image.
    bar->set_value(0);
    show(*bar);
    EXPECT_EQ(pixel(5, 24)[1], 0x51);
    bar->set_value(100);
    show(*bar);
    EXPECT_EQ(pixel(43, 24)[1], 0xF4);
}

INSTANTIATE_TEST_SUITE_P(RenderModes, BarsGL, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
