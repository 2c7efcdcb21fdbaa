// Circles drawn into a sprite's pixels: a fill colour of 0 draws the ring alone, in the line style's
// colour, and leaves what lies inside it as it was.
#include <gtest/gtest.h>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinSpriteUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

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

}  // namespace
