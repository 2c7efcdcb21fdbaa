// The software renderer's whole frame against a golden image. The scene (tests/support/
// SoftwareScene.h) on a white 120 x 100 target shows, top left, a rectangle with a red-to-blue
// linear gradient and a dark 2-unit stroke; top right, a circle with a white-orange-maroon radial
// gradient and a translucent green stroke; middle left, a 20 x 16 navy frame with a lavender centre
// stretched to 40 x 16 by its 9-slice grid (the 4-unit border keeps its width); middle right, a tile
// map of two rows of four coloured squares (red, green, blue, yellow; the second green at half
// alpha); bottom left, yellow and navy stripes clipped to a circle by a mask; bottom right, four
// coloured quads of 12 x 12, each turned 0.4 rad more than the last. The golden file was made by
// this code's first run and checked by eye; set QUOBBLER_UPDATE_GOLDEN=1 to write it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/SoftwareScene.h"
#include "../../support/TinyPng.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Stage.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::BitmapData;
using heron::display::CairoRenderer;
using runtime::make;

namespace {

std::string goldenPath() {
    const char* data = std::getenv("QUOBBLER_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/heron/software_scene.png";
}

}  // namespace

TEST(SoftwareScene, FrameMatchesTheGoldenImage) {
    auto stage = make<heron::display::Stage>();
    testsupport::SoftwareScene::build(*stage);
    stage->__update(false, true);
    auto target =
        make<BitmapData>(testsupport::SoftwareScene::kWidth, testsupport::SoftwareScene::kHeight, false, 0xFFFFFFFF);
    auto renderer = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    renderer->__render(stage.get());
    wren::graphics::cairo::CairoSurface::flush(*target->getSurface());

    std::vector<uint32_t> rgba;
    for (int32_t y = 0; y < target->height; ++y)
        for (int32_t x = 0; x < target->width; ++x) {
            const uint32_t argb = target->getPixel32(x, y);
            rgba.push_back((argb << 8) | 0xFF);
        }
    const std::string path = goldenPath();
    if (std::getenv("QUOBBLER_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const auto png = testsupport::TinyPng::make(target->width, target->height, rgba);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        GTEST_SKIP() << "golden image written to " << path;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    auto golden = BitmapData::fromImage(wren::graphics::Image::fromFile(path));
    ASSERT_TRUE(golden);
    ASSERT_EQ(golden->width, target->width);
    ASSERT_EQ(golden->height, target->height);
    int32_t differing = 0;
    for (int32_t y = 0; y < target->height; ++y)
        for (int32_t x = 0; x < target->width; ++x)
            if ((golden->getPixel32(x, y) | 0xFF000000u) != target->getPixel32(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}
