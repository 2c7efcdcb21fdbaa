// The title and map-select screens through real mouse events in the running game: the slides
// between them, read back from the frames; which map buttons open; their sounds; starting a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/math/FinPoint.h"
#include "finch/sound/FinSound.h"
#include "finch/ui/FinButton.h"
#include "game/GameHarness.h"
#include "heron/display/BitmapData.h"
#include "runtime/StringMap.h"
#include "ScopedAssign.h"
#include "source/Constants.h"
#include "source/SaveData.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuButton.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using testsupport::GameHarness;

// One row of the last frame.
std::vector<uint32_t> row(const GameHarness& game, int32_t y) {
    std::vector<uint32_t> out;
    for (int32_t x = 0; x < GameHarness::kWidth; ++x) out.push_back(game.pixel(x, y));
    return out;
}

// How many pixels of `shown` from `from` on differ from `reference` shifted by `shift` columns.
int mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& reference, int shift, int from, int to) {
    int bad = 0;
    for (int x = from; x < to; ++x) bad += shown[static_cast<size_t>(x)] != reference[static_cast<size_t>(x + shift)];
    return bad;
}

// The reference rows are read while the aimer sits in the top-left corner; it covers up to here.
constexpr int kPointerClear = 30;

double scrollX() { return FinG::camera->scroll->x; }

// The framework buttons among a state's members, in the order added.
std::vector<runtime::Ref<finch::ui::FinButton>> buttons(finch::FinState& state) {
    std::vector<runtime::Ref<finch::ui::FinButton>> out;
    for (const auto& member : *state.members) {
        if (auto button = runtime::Ref<finch::ui::FinButton>(dynamic_cast<finch::ui::FinButton*>(member.get())))
            out.push_back(button);
    }
    return out;
}

bool played(const runtime::Ref<finch::sound::FinSound>& sound) { return sound && sound->_channel; }

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // A click at the centre of a button, the pointer first resting on it for a frame.
    void click(const finch::FinObject& target) {
        const auto x = static_cast<int32_t>(target.x + target.width / 2);
        const auto y = static_cast<int32_t>(target.y + target.height / 2);
        game.mouseMove(x, y);
        game.frames(1);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        game.frames(1);
    }
    // Map select with this record of completed maps, entered from a stage (no slide); null when
    // the switch did not happen, and the caller stops the test before using it.
    menu::MapSelectState* mapSelect(const std::vector<const char*>& complete) {
        for (const char* map : complete) SaveData::get_stageCompleteFlag()->set(map, true);
        game.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
        game.frames(1);
        return dynamic_cast<menu::MapSelectState*>(FinG::get_state());
    }

    GameHarness game;
};

TEST_F(MenuTest, PlaySlidesOverToMapSelectAndBackSlidesHome) {
    auto* title = dynamic_cast<menu::MenuState*>(FinG::get_state());
    ASSERT_NE(title, nullptr);
    game.frames(1);
    ASSERT_EQ(title->bg->width, 1920);
    EXPECT_EQ(title->halfOverlap, 320);
    EXPECT_EQ(title->btn->x, 550);
    EXPECT_EQ(title->btn->y, 322.5);
    EXPECT_EQ(title->btn->scrollFactor->x, 3.5);
    const std::vector<uint32_t> top = row(game, 8);
    const std::vector<uint32_t> bottom = row(game, 712);

    // The release starts the slide; 0.15 s later the view has moved a quarter of the way (quadIn).
    game.mouseMove(640, 360);
    game.frames(1);
    EXPECT_TRUE(played(title->btn->onOver->sound));
    game.mouseDown();
    game.frames(1);
    EXPECT_TRUE(played(title->btn->onDown->sound));
    game.mouseUp();
    game.frames(1);
    const double first = scrollX();
    EXPECT_GT(first, 0);
    game.frames(8);
    EXPECT_NEAR(scrollX(), 80, 1e-6) << "0.15 s after the release";
    EXPECT_EQ(mismatches(row(game, 8), top, 80, 0, 1200), 0) << "the background moved 80 pixels";
    EXPECT_EQ(mismatches(row(game, 712), bottom, 80, 0, 1200), 0);

    // A second click during the slide does nothing but sound.
    game.mouseDown();
    game.frames(1);
    game.mouseUp();
    game.frames(1);
    EXPECT_EQ(FinG::get_state(), title);

    // Map select starts where the title's slide ended and slides on to the right end.
    menu::MapSelectState* select = nullptr;
    std::vector<double> scrolls;
    for (int frame = 0; frame < 40 && !select; ++frame) {
        game.frames(1);
        select = dynamic_cast<menu::MapSelectState*>(FinG::get_state());
    }
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->fromIntro);
    EXPECT_EQ(select->bg->x, -640);
    for (int frame = 0; frame < 19; ++frame) {
        scrolls.push_back(scrollX());
        game.frames(1);
    }
    scrolls.push_back(scrollX());
    EXPECT_GE(scrolls.front(), -320);
    EXPECT_LT(scrolls.front(), -280) << "starts at -320 (quadOut)";
    for (size_t i = 1; i < scrolls.size(); ++i) EXPECT_GE(scrolls[i], scrolls[i - 1]);
    EXPECT_EQ(scrolls.back(), 0);
    // The picture's right end: the title's columns 640 to 1279 now show at 0 to 639.
    EXPECT_EQ(mismatches(row(game, 8), top, 640, 0, 640), 0);
    EXPECT_EQ(mismatches(row(game, 712), bottom, 640, 0, 640), 0);

    // Back slides out to the middle, then the title slides in to its left end.
    auto back = buttons(*select).at(0);
    EXPECT_EQ(back->x, 32);
    EXPECT_EQ(back->y, 32);
    click(*back);
    menu::MenuState* home = nullptr;
    for (int frame = 0; frame < 40 && !home; ++frame) {
        game.frames(1);
        home = dynamic_cast<menu::MenuState*>(FinG::get_state());
    }
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->fromSelect);
    EXPECT_GT(scrollX(), 200);
    game.frames(20);
    EXPECT_EQ(scrollX(), 0);
    EXPECT_EQ(mismatches(row(game, 8), top, 0, kPointerClear, GameHarness::kWidth), 0);

}

// `count` map names in play order, the table's own taken again from its start when it has fewer:
// a table of any size whose pictures exist.
std::vector<std::string> mapsOfCount(size_t count) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) out.push_back(Constants::maps[i % Constants::maps.size()]);
    return out;
}

// Whatever the table holds, map select lays its buttons out inside the band below Back, apart,
// left to right and then top to bottom, each drawn where the pointer finds it, and the last one
// can be picked; four maps sit where the two-by-two grid puts them.
TEST_F(MenuTest, MapButtonsOfAnyTableLieApartInsideTheScreenAndCanBePicked) {
    // The frame without map buttons, to see where each button draws.
    std::vector<std::vector<uint32_t>> bare;
    {
        ScopedAssign<std::vector<std::string>> none(Constants::maps, {});
        game.mouseMove(0, 0);
        ASSERT_NE(mapSelect({}), nullptr);
        for (int32_t y = 0; y < GameHarness::kHeight; ++y) bare.push_back(row(game, y));
    }
    const size_t counts[] = {1, 3, 4, 5, 7, 13, 40, Constants::maps.size()};
    for (size_t count : counts) {
        SCOPED_TRACE(std::to_string(count) + " maps");
        ScopedAssign<std::vector<std::string>> table(Constants::maps, mapsOfCount(count));
        game.mouseMove(0, 0);
        std::vector<const char*> all;
        for (const std::string& map : Constants::maps) all.push_back(map.c_str());
        menu::MapSelectState* shown = mapSelect(all);
        ASSERT_NE(shown, nullptr);
        const auto found = buttons(*shown);
        ASSERT_EQ(found.size(), count + 1);
        const auto& back = found[0];
        for (size_t i = 1; i <= count; ++i) {
            const auto& b = *found[i];
            SCOPED_TRACE("button " + std::to_string(i));
            EXPECT_EQ(b.status, 0);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.width, GameHarness::kWidth);
            EXPECT_GE(b.y, back->y + back->height);
            EXPECT_LE(b.y + b.height, GameHarness::kHeight);
            EXPECT_NEAR(b.width / b.height, 250.0 / 140.0, 1e-9) << "shrunk, if at all, as a whole";
            if (i > 1) {
                const auto& a = *found[i - 1];
                EXPECT_TRUE(b.y > a.y || (b.y == a.y && b.x > a.x)) << "in reading order";
                EXPECT_EQ(b.width, a.width);
            }
            for (size_t j = 0; j < i; ++j) {
                const auto& o = *found[j];
                const bool apart = b.x >= o.x + o.width || o.x >= b.x + b.width || b.y >= o.y + o.height ||
                                   o.y >= b.y + b.height;
                EXPECT_TRUE(apart) << "overlaps button " << j;
            }
            // The picture covers the pointer's box: on the lines through its centre it differs from
            // the bare frame from the box's edges (its rounded rim a few pixels in) inwards, and not
            // in the margin around it.
            const auto cx = static_cast<int32_t>(b.x + b.width / 2);
            const auto cy = static_cast<int32_t>(b.y + b.height / 2);
            auto differs = [&](int32_t x, int32_t y) {
                return x >= 0 && y >= 0 && x < GameHarness::kWidth && y < GameHarness::kHeight &&
                       game.pixel(x, y) != bare[static_cast<size_t>(y)][static_cast<size_t>(x)];
            };
            constexpr int32_t kMargin = 8;
            int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
            for (auto x = static_cast<int32_t>(b.x) - kMargin; x < b.x + b.width + kMargin; ++x) {
                if (differs(x, cy)) left = std::min(left, x), right = std::max(right, x);
            }
            for (auto y = static_cast<int32_t>(b.y) - kMargin; y < b.y + b.height + kMargin; ++y) {
                if (differs(cx, y)) top = std::min(top, y), bottom = std::max(bottom, y);
            }
            EXPECT_NEAR(left, b.x, 4);
            EXPECT_NEAR(right + 1, b.x + b.width, 4);
            EXPECT_NEAR(top, b.y, 4);
            EXPECT_NEAR(bottom + 1, b.y + b.height, 4);
        }
        if (count == 4) {
            const double places[][2] = {{195, 206.25}, {835, 206.25}, {195, 480.75}, {835, 480.75}};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(found[i + 1]->x, places[i][0]);
                EXPECT_EQ(found[i + 1]->y, places[i][1]);
                EXPECT_EQ(found[i + 1]->width, 250);
            }
        }
        if (count <= 12) {
            EXPECT_EQ(found[1]->width, 250) << "full size while a grid holds them so";
        }
        click(*found.back());
        game.frames(1);
        auto* stage = dynamic_cast<play::PlayState*>(FinG::get_state());
        ASSERT_NE(stage, nullptr) << "the last button was picked";
        EXPECT_EQ(stage->map, Constants::maps.back());
        SaveData::getData().setField("stageCompleteFlag", runtime::Value());
    }
}

// A fresh save opens only the first map; the others show their disabled frame and ignore the
// pointer; the open one starts its stage at once.
TEST_F(MenuTest, AFreshSaveOpensOnlyTheFirstMap) {
    menu::MapSelectState* shown = mapSelect({});
    ASSERT_NE(shown, nullptr);
    menu::MapSelectState& select = *shown;
    const auto all = buttons(select);
    const std::vector<std::string>& maps = Constants::maps;
    ASSERT_EQ(all.size(), maps.size() + 1);
    for (size_t i = 0; i < maps.size(); ++i) {
        const auto& button = all[i + 1];
        const int32_t status = i == 0 ? 0 : 3;
        SCOPED_TRACE(maps[i]);
        EXPECT_EQ(button->status, status);
        EXPECT_EQ(button->scrollFactor->x, 3.5);
        // The shown frame, read back: a spot where the disabled and normal frames differ plainly.
        heron::display::BitmapData& strip = *button->graphic->bitmap;
        const double scale = button->scale->x;
        bool checked = false;
        for (int y = 20; y < 120 && !checked; y += 4) {
            for (int x = 20; x < 230 && !checked; x += 4) {
                const uint32_t normal = strip.getPixel32(x, y);
                const uint32_t disabled = strip.getPixel32(750 + x, y);
                auto near = [&](uint32_t a, uint32_t b) {
                    for (int shift = 0; shift < 24; shift += 8) {
                        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
                    }
                    return true;
                };
                bool flat = (disabled >> 24) == 0xFF;
                for (int dy = -2; dy <= 2 && flat; ++dy) {
                    for (int dx = -2; dx <= 2 && flat; ++dx) flat = near(strip.getPixel32(750 + x + dx, y + dy), disabled);
                }
                if (!flat || near(normal, disabled)) continue;
                const uint32_t seen = game.pixel(static_cast<int32_t>(button->x + (x + 0.5) * scale),
                                                 static_cast<int32_t>(button->y + (y + 0.5) * scale));
                EXPECT_TRUE(near(seen, status == 3 ? disabled : normal)) << std::hex << seen;
                checked = true;
            }
        }
        EXPECT_TRUE(checked);
    }
    // Hover and press on a locked map: no sound, no change.
    for (size_t i = 2; i < all.size(); ++i) {
        click(*all[i]);
        game.frames(1);
        EXPECT_FALSE(played(all[i]->onOver->sound));
        EXPECT_FALSE(played(all[i]->onDown->sound));
        EXPECT_EQ(all[i]->status, 3);
        EXPECT_EQ(FinG::get_state(), &select);
    }
    // The open map sounds on hover and press and starts on release, without a slide.
    const auto& first = all[1];
    game.mouseMove(static_cast<int32_t>(first->x + first->width / 2), static_cast<int32_t>(first->y + first->height / 2));
    game.frames(1);
    EXPECT_TRUE(played(first->onOver->sound));
    game.mouseDown();
    game.frames(1);
    EXPECT_TRUE(played(first->onDown->sound));
    game.mouseUp();
    game.frames(2);
    auto* stage = dynamic_cast<play::PlayState*>(FinG::get_state());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->map, maps.front());
}

// Only each map's direct predecessor counts: the third map's completion opens the fourth alone,
// and the last map's opens nothing.
TEST_F(MenuTest, OnlyTheDirectPredecessorOpensAMap) {
    const std::vector<std::string>& maps = Constants::maps;
    ASSERT_GE(maps.size(), 4u) << "the cases name the third and the fourth map";
    struct Case {
        std::vector<size_t> complete;
        std::vector<size_t> open;
    };
    const Case cases[] = {{{2}, {0, 3}}, {{0, 1, maps.size() - 1}, {0, 1, 2}}};
    for (const Case& c : cases) {
        SaveData::getData().setField("stageCompleteFlag", runtime::Value());
        std::vector<const char*> complete;
        for (size_t i : c.complete) complete.push_back(maps[i].c_str());
        menu::MapSelectState* shown = mapSelect(complete);
        ASSERT_NE(shown, nullptr);
        std::vector<int32_t> statuses, expected(maps.size(), 3);
        for (size_t i : c.open) expected[i] = 0;
        for (size_t i = 0; i < maps.size(); ++i) statuses.push_back(buttons(*shown).at(i + 1)->status);
        EXPECT_EQ(statuses, expected);
    }
}

}  // namespace
