#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "finch/FinG.h"
#include "finch/system/ui/FinFocusLostScreen.h"
#include "finch/system/ui/FinSystemButton.h"
#include "heron/display/BitmapData.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::system::ui::FinFocusLostScreen;
using finch::system::ui::FinSystemButton;
using runtime::make;
using runtime::Ref;

struct SystemScreens : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        stage->addChild(heron::Lib::get_current());
    }
    // The overlay drawn for a stage of `width` × `height`, rendered alone into bitmap data.
    Ref<heron::display::BitmapData> overlayPixels(int32_t width, int32_t height) {
        stage->stageWidth = width;
        stage->stageHeight = height;
        auto overlay = make<FinFocusLostScreen>();
        EXPECT_FALSE(overlay->get_visible());
        overlay->set_visible(true);
        auto target = make<heron::display::BitmapData>(width, height, true, 0u);
        target->draw(overlay.get());
        return target;
    }
};

TEST_F(SystemScreens, TheFocusLostOverlayIsASheetWithAPlayTriangleAndAFaintLogo) {
    auto pixels = overlayPixels(1280, 720);
    const uint32_t sheet = pixels->getPixel32(1000, 600);
    EXPECT_EQ(sheet >> 24, 0x80u);
    EXPECT_EQ(sheet & 0xFFFFFF, 0u);
    struct Probe {
        int32_t x, y;
        bool inTriangle;
    };
    // The triangle (520, 240), (760, 360), (520, 480).
    const Probe probes[] = {{515, 360, false}, {525, 360, true}, {640, 360, true}, {750, 360, true}, {765, 360, false},
                            {525, 245, true},  {525, 235, false}, {525, 475, true}, {525, 485, false}, {700, 300, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const uint32_t c = pixels->getPixel32(p.x, p.y);
        if (p.inTriangle) {
            // White at 0.65 over black at 0.5.
            EXPECT_NEAR(static_cast<int32_t>(c >> 24), 210, 2);
            EXPECT_NEAR(static_cast<int32_t>(c & 0xFF), 201, 3);
        } else {
            EXPECT_EQ(c, sheet);
        }
    }
    // The logo's top-left corner piece, 0xFFC132 at 0.35 over the sheet, shrunk into (5, 5)-(25, 25).
    const uint32_t logo = pixels->getPixel32(10, 10);
    EXPECT_NEAR(static_cast<int32_t>(logo >> 24), 172, 2);
    EXPECT_NEAR(static_cast<int32_t>((logo >> 16) & 0xFF), 132, 3);
    EXPECT_NEAR(static_cast<int32_t>((logo >> 8) & 0xFF), 99, 3);
    EXPECT_EQ(pixels->getPixel32(40, 40), sheet);
}

TEST_F(SystemScreens, OddStagesHalveWithTruncationAndTinyOnesCollapseTheTriangle) {
    auto odd = overlayPixels(1281, 721);
    EXPECT_NE(odd->getPixel32(525, 360), odd->getPixel32(1000, 600));
    EXPECT_EQ(odd->getPixel32(1280, 720) >> 24, 0x80u);
    auto tiny = overlayPixels(5, 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(tiny->getPixel32(x, y) >> 24, 0x80u) << x << "," << y;
    }
}

TEST_F(SystemScreens, TheOverlaySitsAtTheWindowsCornerInsideTheOffsetGame) {
    finch::FinG::scaleMode->offset->set(17, 9);
    auto overlay = make<FinFocusLostScreen>();
    EXPECT_EQ(overlay->get_x(), -17);
    EXPECT_EQ(overlay->get_y(), -9);
    finch::FinG::scaleMode->offset->set(0, 0);
    EXPECT_EQ(overlay->get_numChildren(), 1);
}

struct Button : testing::Test {
    void send(const char* type) {
        heron::events::Event event(type);
        button->dispatchEvent(event);
    }
    int clicks = 0;
    Ref<FinSystemButton> button =
        make<FinSystemButton>(make<heron::display::BitmapData>(4, 4), [this] { ++clicks; }, true);
};

TEST_F(Button, HoverDimsAndToggleSetsTheAlpha) {
    ASSERT_TRUE(button->_icon);
    EXPECT_EQ(button->get_numChildren(), 1);
    send("mouseOver");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.8);
    send("mouseDown");
    send("mouseUp");
    EXPECT_TRUE(button->toggled);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
    EXPECT_EQ(clicks, 1);
    send("mouseOut");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.5);
    send("mouseOver");
    send("mouseOut");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.5);
    // Untoggling sets 1; a later mouse-out stays clamped at 1.
    send("mouseDown");
    send("mouseUp");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
    send("mouseOut");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
}

TEST_F(Button, PressesLatchAndOnlyAnEnabledReleaseCompletesAClick) {
    button->enabled = false;
    send("mouseOver");
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);
    send("mouseDown");
    send("mouseUp");
    EXPECT_TRUE(button->_mouseDown);
    EXPECT_EQ(clicks, 0);
    // Released elsewhere, the latch stays: a later release completes the click without a press.
    button->enabled = true;
    send("mouseUp");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->_mouseDown);
    send("mouseUp");
    EXPECT_EQ(clicks, 1);

    // Without toggle mode only the flag flips.
    button->toggleMode = false;
    send("mouseDown");
    send("mouseUp");
    EXPECT_FALSE(button->toggled);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);

    // A plain field write by name skips the alpha, the property goes through the setter.
    button->toggleMode = true;
    runtime::Value(button).setField("toggled", runtime::Value(false));
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
    runtime::Value(button).setProperty("toggled", runtime::Value(false));
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1.0);

    button->destroy();
    send("mouseDown");
    send("mouseUp");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->_icon, nullptr);
    EXPECT_EQ(button->get_numChildren(), 1);
}

}  // namespace
