// Circles drawn into a sprite's pixels: a fill colour of 0 draws the ring alone, in the line style's
// colour, and leaves what lies inside it as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "AllocationCount.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinSpriteUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "wren/graphics/cairo/Cairo.h"

namespace {

using finch::FinG;
using finch::FinSprite;
using finch::util::FinSpriteUtil;

class SpriteCircles : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }
};

TEST_F(SpriteCircles, AFillOfZeroDrawsTheOutlineOnly) {
    auto s = runtime::make<FinSprite>();
    s->makeGraphic(40, 30, 0xFF000000u, true);
    auto line = runtime::make<runtime::DynamicObject>();
    line->set("color", runtime::Value(static_cast<int32_t>(0xFFFFFFFFu)));
    line->set("thickness", runtime::Value(2));
    FinSpriteUtil::drawCircle(*s, 20, 15, 10, 0, line.get());
    heron::display::BitmapData& px = *s->get_pixels();
    const struct {
        int x, y;
        uint32_t expected;
    } cases[] = {
        {20, 15, 0xFF000000u},  // the centre stays as it was
        {25, 15, 0xFF000000u},  // inside the ring
        {30, 15, 0xFFFFFFFFu},  // on it, right
        {20, 5, 0xFFFFFFFFu},   // on it, top
        {10, 15, 0xFFFFFFFFu},  // on it, left
        {34, 15, 0xFF000000u},  // outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const uint32_t got = px.getPixel32(c.x, c.y);
        if (c.expected == 0xFFFFFFFFu) {
            EXPECT_GE(got & 0xFFu, 0x80u) << std::hex << got;  // antialiased edges are grey, not black
        } else {
            EXPECT_EQ(got, c.expected) << std::hex << got;
        }
    }
}

// The canvas and its graphics are reachable by name. Graphics written by name receive the circle
// (the canvas sprite, drawn into the pixels, does not show it) and stay alive past their sprite;
// none at all is an error, not a crash.
TEST_F(SpriteCircles, TheCanvasByName) {
    const runtime::ClassInfo& info = *runtime::ClassInfo::forName("finch.util.FinSpriteUtil");
    const runtime::Value canvas = info.getStatic("heronGfxSprite");
    const runtime::Value gfx = info.getStatic("heronGfx");
    ASSERT_TRUE(canvas.as<heron::display::Sprite>());
    EXPECT_EQ(gfx.asObject().get(), &canvas.as<heron::display::Sprite>()->get_graphics());

    auto s = runtime::make<FinSprite>();
    s->makeGraphic(40, 30, 0xFF000000u, true);
    {
        auto other = runtime::make<heron::display::Sprite>();
        info.setStatic("heronGfx", runtime::Value(runtime::Ref<heron::display::Graphics>(&other->get_graphics())));
    }
    ASSERT_NE(FinSpriteUtil::heronGfx, nullptr);
    FinSpriteUtil::drawCircle(*s, 20, 15, 10, 0xFFFFFFFFu);
    EXPECT_EQ(s->get_pixels()->getPixel32(20, 15), 0xFF000000u);

    info.setStatic("heronGfx", runtime::Value());
    EXPECT_THROW(FinSpriteUtil::drawCircle(*s, 20, 15, 10, 0xFFFFFFFFu), runtime::Exception);
    info.setStatic("heronGfx", gfx);
    FinSpriteUtil::drawCircle(*s, 20, 15, 10, 0xFFFFFFFFu);
    EXPECT_EQ(s->get_pixels()->getPixel32(20, 15), 0xFFFFFFFFu);
}

// A number handed by name where a colour is stored converts as the runtime's 32-bit integers do:
// the low 32 bits of its whole part, NaN the lowest integer.
TEST_F(SpriteCircles, ColoursHandedByNameWrapAsTheRuntimesIntegers) {
    const struct {
        double given;
        uint32_t stored;
    } cases[] = {
        {-1.0, 0xFFFFFFFFu},
        {-16777216.0, 0xFF000000u},
        {4294967296.0 + 0xFF00FF00u, 0xFF00FF00u},
        {std::numeric_limits<double>::quiet_NaN(), 0x80000000u},
        {1e20, 0x63100000u},
    };
    const runtime::ClassInfo& sprites = *runtime::ClassInfo::forName("finch.FinSprite");
    const runtime::ClassInfo& util = *runtime::ClassInfo::forName("finch.util.FinSpriteUtil");
    const runtime::ClassInfo& groups = *runtime::ClassInfo::forName("finch.group.FinTypedSpriteGroup");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.given));
        auto byName = runtime::make<FinSprite>();
        auto direct = runtime::make<FinSprite>();
        const runtime::Value made[] = {runtime::Value(8), runtime::Value(8), runtime::Value(c.given), runtime::Value(true)};
        (void)sprites.findMethod("makeGraphic")->call(*byName, made);
        direct->makeGraphic(8, 8, c.stored, true);
        EXPECT_EQ(byName->get_pixels()->getPixel32(4, 4), direct->get_pixels()->getPixel32(4, 4)) << "makeGraphic";

        byName->makeGraphic(20, 20, 0xFF000000u, true);
        direct->makeGraphic(20, 20, 0xFF000000u, true);
        const runtime::Value circle[] = {runtime::Value(byName), runtime::Value(10), runtime::Value(10), runtime::Value(6),
                                         runtime::Value(c.given)};
        (void)util.getStatic("drawCircle").call(circle);
        FinSpriteUtil::drawCircle(*direct, 10, 10, 6, c.stored);
        EXPECT_EQ(byName->get_pixels()->getPixel32(10, 10), direct->get_pixels()->getPixel32(10, 10)) << "drawCircle";

        auto group = runtime::make<finch::group::FinTypedSpriteGroup>();
        const runtime::Value tint[] = {runtime::Value(byName), runtime::Value(c.given)};
        (void)groups.findMethod("gColorTransform")->call(*group, tint);
        direct->set_color(c.stored);
        EXPECT_EQ(byName->color, direct->color) << "gColorTransform";
        group->destroy();
    }
}

// Called by name, the drawing utilities want a sprite, as the runtime's member accesses and casts
// would: null and other objects are the runtime's errors, not the end of the process.
TEST_F(SpriteCircles, ByNameTheyRefuseNullAndOtherObjects) {
    const runtime::ClassInfo& util = *runtime::ClassInfo::forName("finch.util.FinSpriteUtil");
    const struct {
        runtime::Value given;
        const char* error;
    } cases[] = {
        {runtime::Value(), "Null Object Reference"},
        {runtime::Value(runtime::make<heron::display::BitmapData>(2, 2)), "Invalid Cast"},
        {runtime::Value(3), "Invalid Cast"},
    };
    for (const char* name : {"drawCircle", "updateSpriteGraphic"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.given.toString());
            try {
                (void)util.getStatic(name).call(std::span<const runtime::Value>(&c.given, 1));
                ADD_FAILURE() << "no error";
            } catch (const runtime::Exception& e) {
                EXPECT_EQ(e.message(), c.error);
            }
        }
    }
}

// Once warm, a disc costs what the rasteriser allocates by itself for the two operations it takes:
// filling the disc on the canvas and compositing the canvas onto the sprite. Those are measured on
// bare contexts over the same two surfaces; anything made afresh per disc (a renderer, a context, a
// canvas, a surface over the sprite's pixels, a pattern, a style) would come on top.
TEST_F(SpriteCircles, AWarmDiscAllocatesOnlyWhatTheRasteriserDoesForItsFillAndItsComposite) {
    constexpr double kRadius = 50;
    constexpr uint32_t kBlack = 0xFF000000u;
    auto s = runtime::make<FinSprite>();
    s->makeGraphic(400, 200, 0xFFFF00FFu, true);
    const auto disc = [&](int i) { FinSpriteUtil::drawCircle(*s, 60 + 40 * i, i % 2 ? 80 : 120, kRadius, kBlack); };
    disc(0);
    disc(1);
    ASSERT_TRUE(testsupport::allocationCountWorks());
    long most = 0;
    for (int i = 2; i < 8; ++i) {
        testsupport::AllocationCount count;
        disc(i);
        most = std::max(most, count.stop());
    }

    auto* canvas = dynamic_cast<heron::display::BitmapData*>(FinSpriteUtil::heronGfx->__bitmap.get());
    ASSERT_TRUE(canvas && canvas->getSurface());
    ASSERT_GE(canvas->height, 2 * kRadius) << "the canvas holds the whole disc";
    auto fill = runtime::make<wren::graphics::cairo::Cairo>(*canvas->getSurface());
    auto composite = runtime::make<wren::graphics::cairo::Cairo>(*s->get_pixels()->getSurface());
    constexpr int32_t kEvenOdd = 1;
    constexpr int32_t kSubpixel = 3;
    fill->set_fillRule(kEvenOdd);
    fill->set_antialias(kSubpixel);
    fill->setSourceRGB(0, 0, 0);
    const auto own = [&] {
        fill->newPath();
        fill->moveTo(2 * kRadius, kRadius);
        fill->arc(kRadius, kRadius, kRadius, 0, 2 * 3.141592653589793);
        fill->fillPreserve();
        composite->setSourceSurface(*canvas->getSurface(), 100, 50);
        composite->paint();
    };
    own();
    testsupport::AllocationCount count;
    own();
    const long rasteriser = count.stop();
    EXPECT_LE(most, rasteriser);
}

}  // namespace
