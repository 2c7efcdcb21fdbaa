// A sub-state's background colour, drawn over what the camera shows beneath it, in both render
// modes: a sprite stretched over the view in tile mode, a fill of the camera in blit mode.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "GLDrawFixture.h"
#include "ScopedAssign.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSubState.h"
#include "finch/system/FinBGSprite.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "heron/display/Sprite.h"

namespace {

using finch::FinG;

constexpr uint32_t kUnder = 0xFF3070D0;

class SubStateBackgroundGL : public testsupport::GLDrawFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
        savedScale[0] = FinG::scaleMode->scale->x;
        savedScale[1] = FinG::scaleMode->scale->y;
        FinG::scaleMode->scale->set(1, 1);
        FinG::cameras->reset();
        FinG::cameras->set_bgColor(static_cast<int32_t>(kUnder));
    }
    void TearDown() override {
        auto& list = *FinG::cameras;
        while (!list.list.empty()) list.remove(list.list.front());
        FinG::camera = nullptr;
        FinG::scaleMode->scale->set(savedScale[0], savedScale[1]);
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    std::array<int32_t, 4> shown(finch::FinSubState& sub) {
        FinG::cameras->lock();
        sub.draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
        draw(*FinG::camera->heronSprite);
        return pixel(kSize / 2, kSize / 2);
    }
    // The camera's colour under black at that alpha.
    static bool under(const std::array<int32_t, 4>& p, int alpha) {
        for (int c = 0; c < 3; ++c) {
            const double base = (kUnder >> (16 - 8 * c)) & 0xFF;
            if (std::abs(p[static_cast<size_t>(c)] - base * (255 - alpha) / 255) > 2.5) return false;
        }
        return true;
    }

    ScopedAssign<bool> tile_{FinG::renderTile, GetParam()};
    ScopedAssign<bool> blit_{FinG::renderBlit, !GetParam()};
    ScopedAssign<int32_t> width_{FinG::width, kSize};
    ScopedAssign<int32_t> height_{FinG::height, kSize};
    double savedScale[2] = {1, 1};
};

TEST_P(SubStateBackgroundGL, TheColourCoversTheViewAtItsAlpha) {
    auto sub = runtime::make<finch::FinSubState>(static_cast<int32_t>(0x90000000u));
    EXPECT_EQ(sub->_bgSprite != nullptr, GetParam()) << "a background sprite in tile mode only";
    for (const auto& [x, y] : {std::pair{kSize / 2, kSize / 2}, std::pair{1, 1}, std::pair{kSize - 2, kSize - 2}}) {
        shown(*sub);
        EXPECT_TRUE(under(pixel(x, y), 0x90)) << x << "," << y;
    }
    // Transparent: nothing drawn over the camera's own colour.
    sub->set_bgColor(0);
    if (GetParam()) {
        EXPECT_FALSE(sub->_bgSprite->visible);
    }
    EXPECT_TRUE(under(shown(*sub), 0));
    sub->set_bgColor(static_cast<int32_t>(0xFF000000u));
    EXPECT_TRUE(under(shown(*sub), 0xFF));
    sub->destroy();
    EXPECT_EQ(sub->_bgSprite, nullptr);
}

INSTANTIATE_TEST_SUITE_P(RenderModes, SubStateBackgroundGL, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
