// The menus in windows of other shapes than the game's own, as a command line opens them:
// wide, wider and taller, squarer and standing. In every frame from the title, through Play's
// slides, to map select at rest, the window shows the picture the game's own window shows at that
// frame, scaled whole into it and centred, and nothing around it: no part of the wide menu
// background that the other screen shows, no band of it beside the picture. Read back from the
// window's GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinPoint.h"
#include "game/GameHarness.h"
#include "source/Main.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuState.h"

namespace {

using finch::FinG;
using testsupport::GameHarness;

constexpr int32_t kGameWidth = Main::WIDTH;
constexpr int32_t kGameHeight = Main::HEIGHT;
// The game's picture is compared at every 8th pixel both ways.
constexpr int32_t kStep = 8;
// The aimer is drawn at its own size around the pointer, which rests on the Play button's centre.
constexpr double kPointerReach = 48;
constexpr int32_t kPlayX = kGameWidth / 2;
constexpr int32_t kPlayY = kGameHeight / 2;

// Where the game's picture lies in a window: the largest scale at which it fits, centred.
struct Place {
    double scale = 1;
    double left = 0;
    double top = 0;

    static Place in(int32_t width, int32_t height) {
        const double scale = std::min(double(width) / kGameWidth, double(height) / kGameHeight);
        return {scale, (width - kGameWidth * scale) / 2, (height - kGameHeight * scale) / 2};
    }
    [[nodiscard]] int32_t windowX(double gameX) const { return static_cast<int32_t>(left + gameX * scale); }
    [[nodiscard]] int32_t windowY(double gameY) const { return static_cast<int32_t>(top + gameY * scale); }
};

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// One frame of the game's own window at the sampled points: each point's colour, and whether the
// picture is even around it, where a scaled copy must show the same colour whatever its filtering
// and rounding (edges, text and the aimer are left out).
struct Samples {
    std::vector<uint32_t> colour;
    std::vector<bool> even;

    static Samples of(const GameHarness& game) {
        Samples out;
        for (int32_t y = kStep / 2; y < kGameHeight; y += kStep) {
            for (int32_t x = kStep / 2; x < kGameWidth; x += kStep) {
                const uint32_t c = game.pixel(x, y) & 0xFFFFFF;
                bool even = std::abs(x - kPlayX) > kPointerReach + 2 || std::abs(y - kPlayY) > kPointerReach + 2;
                for (int32_t dy = -2; dy <= 2 && even; ++dy) {
                    for (int32_t dx = -2; dx <= 2 && even; ++dx) even = near(game.pixel(x + dx, y + dy) & 0xFFFFFF, c, 3);
                }
                out.colour.push_back(c);
                out.even.push_back(even);
            }
        }
        return out;
    }
};

// How many even points of `expected` the window shows in another colour at their place.
int differences(const GameHarness& game, const Place& place, const Samples& expected) {
    // The aimer keeps its size in any window: in game pixels it reaches further in a smaller one.
    const double pointerReach = kPointerReach / std::min(place.scale, 1.0) + 2;
    int bad = 0;
    size_t i = 0;
    for (int32_t y = kStep / 2; y < kGameHeight; y += kStep) {
        for (int32_t x = kStep / 2; x < kGameWidth; x += kStep, ++i) {
            if (!expected.even[i] || (std::abs(x - kPlayX) <= pointerReach && std::abs(y - kPlayY) <= pointerReach))
                continue;
            bad += !near(game.pixel(place.windowX(x + 0.5), place.windowY(y + 0.5)) & 0xFFFFFF, expected.colour[i], 8);
        }
    }
    return bad;
}

// How many pixels around the game's picture are not black, every 4th both ways, but for the
// pixels along its edges, which the scaling may round either way, and the aimer's.
int litAround(const GameHarness& game, const Place& place) {
    const double left = place.left - 2, right = place.left + kGameWidth * place.scale + 2;
    const double top = place.top - 2, bottom = place.top + kGameHeight * place.scale + 2;
    const double pointerX = place.windowX(kPlayX), pointerY = place.windowY(kPlayY);
    int lit = 0;
    for (int32_t y = 0; y < game.pictureHeight(); y += 4) {
        for (int32_t x = 0; x < game.pictureWidth(); x += 4) {
            if (x >= left && x < right && y >= top && y < bottom) continue;
            if (std::abs(x - pointerX) <= kPointerReach && std::abs(y - pointerY) <= kPointerReach) continue;
            lit += (game.pixel(x, y) & 0xFFFFFF) != 0;
        }
    }
    return lit;
}

// The menus' round as a player makes it, the pointer on Play from the start: three frames of the
// title, the click, every frame of the slides until map select has come to rest, and three
// frames of it at rest. `look` sees each frame with its name, in this order in every window.
void playThrough(GameHarness& game, const Place& place, const std::function<void(const std::string&)>& look) {
    ASSERT_NE(dynamic_cast<menu::MenuState*>(FinG::get_state()), nullptr);
    game.mouseMove(place.windowX(kPlayX), place.windowY(kPlayY));
    game.frames(2);
    for (int i = 0; i < 3; ++i) {
        game.frames(1);
        look("title " + std::to_string(i));
    }
    game.mouseDown();
    game.frames(1);
    game.mouseUp();
    for (int i = 0; i < 45; ++i) {
        game.frames(1);
        look("slide " + std::to_string(i));
    }
    ASSERT_NE(dynamic_cast<menu::MapSelectState*>(FinG::get_state()), nullptr) << "Play leads to map select";
    ASSERT_EQ(FinG::camera->scroll->x, 0) << "map select at rest";
    for (int i = 0; i < 3; ++i) {
        game.frames(1);
        look("map select " + std::to_string(i));
    }
}

}  // namespace

TEST(MenuWindowShape, EachFrameShowsTheGamesOwnPictureWholeAndNothingAroundIt) {
    std::vector<std::string> names;
    std::vector<Samples> expected;
    {
        GameHarness game;
        ASSERT_TRUE(game.start());
        playThrough(game, Place::in(kGameWidth, kGameHeight), [&](const std::string& name) {
            names.push_back(name);
            expected.push_back(Samples::of(game));
        });
        ASSERT_FALSE(HasFatalFailure());
    }

    struct Shape {
        int32_t width, height;
    };
    const Shape shapes[] = {{1280, 720}, {2560, 720}, {2560, 1080}, {1024, 768}, {720, 1280}};
    for (const Shape& shape : shapes) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        GameHarness game;
        ASSERT_TRUE(game.start(60, {"--window-width=" + std::to_string(shape.width),
                                    "--window-height=" + std::to_string(shape.height)}));
        const Place place = Place::in(shape.width, shape.height);
        size_t frame = 0;
        std::vector<std::string> unlike, spilled;
        playThrough(game, place, [&](const std::string& name) {
            ASSERT_LT(frame, names.size());
            EXPECT_EQ(name, names[frame]);
            EXPECT_EQ(game.pictureWidth(), shape.width);
            EXPECT_EQ(game.pictureHeight(), shape.height);
            const int bad = differences(game, place, expected[frame]);
            if (bad != 0) unlike.push_back(name + ": " + std::to_string(bad));
            const int lit = litAround(game, place);
            if (lit != 0) spilled.push_back(name + ": " + std::to_string(lit));
            if ((bad != 0 || lit != 0) && std::getenv("QUOBBLER_TEST_PICTURES"))
                game.savePicture(std::string(std::getenv("QUOBBLER_TEST_PICTURES")) + "/menu-" + size + "-" + name + ".png");
            ++frame;
        });
        EXPECT_EQ(frame, names.size());
        EXPECT_TRUE(unlike.empty()) << "frames unlike the game's own window's (points that differ): "
                                    << testing::PrintToString(unlike);
        EXPECT_TRUE(spilled.empty()) << "frames lit around the game's picture (pixels lit): "
                                     << testing::PrintToString(spilled);
    }
}
