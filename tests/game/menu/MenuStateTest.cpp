// The title and map-select screens through real mouse events in the running game: the slides
// between them, read back from the frames; which map buttons open; their sounds; starting a map.
#include <gtest/gtest.h>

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
    menu::MapSelectState* mapSelect(std::initializer_list<const char*> complete) {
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
    EXPECT_EQ(mismatches(row(game, 8), top, 0, kPointerClear, 1280), 0);

}

// A fresh save opens only the first map; the others show their disabled frame and ignore the
// pointer; the open one starts its stage at once.
TEST_F(MenuTest, AFreshSaveOpensOnlyTheFirstMap) {
    menu::MapSelectState* shown = mapSelect({});
    ASSERT_NE(shown, nullptr);
    menu::MapSelectState& select = *shown;
    const auto all = buttons(select);
    ASSERT_EQ(all.size(), 5u);
    struct Place {
        const char* map;
        double x, y;
        int32_t status;
    };
    const Place places[] = {{"a", 195, 206.25, 0}, {"b", 835, 206.25, 3}, {"c", 195, 480.75, 3}, {"d", 835, 480.75, 3}};
    for (size_t i = 0; i < 4; ++i) {
        const Place& p = places[i];
        const auto& button = all[i + 1];
        SCOPED_TRACE(p.map);
        EXPECT_EQ(button->x, p.x);
        EXPECT_EQ(button->y, p.y);
        EXPECT_EQ(button->status, p.status);
        EXPECT_EQ(button->scrollFactor->x, 3.5);
        // The shown frame, read back: a spot where the disabled and normal frames differ plainly.
        heron::display::BitmapData& strip = *button->graphic->bitmap;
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
                const uint32_t shown = game.pixel(static_cast<int32_t>(p.x) + x, static_cast<int32_t>(p.y) + y);
                EXPECT_TRUE(near(shown, p.status == 3 ? disabled : normal)) << std::hex << shown;
                checked = true;
            }
        }
        EXPECT_TRUE(checked);
    }
    // Hover and press on a locked map: no sound, no change.
    for (size_t i = 2; i < 5; ++i) {
        click(*all[i]);
        game.frames(1);
        EXPECT_FALSE(played(all[i]->onOver->sound));
        EXPECT_FALSE(played(all[i]->onDown->sound));
        EXPECT_EQ(all[i]->status, 3);
        EXPECT_EQ(FinG::get_state(), &select);
    }
    // The open map sounds on hover and press and starts on release, without a slide.
    const auto& a = all[1];
    game.mouseMove(static_cast<int32_t>(a->x + 125), static_cast<int32_t>(a->y + 70));
    game.frames(1);
    EXPECT_TRUE(played(a->onOver->sound));
    game.mouseDown();
    game.frames(1);
    EXPECT_TRUE(played(a->onDown->sound));
    game.mouseUp();
    game.frames(2);
    auto* stage = dynamic_cast<play::PlayState*>(FinG::get_state());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->map, "a");
}

// Only each map's direct predecessor counts.
TEST_F(MenuTest, OnlyTheDirectPredecessorOpensAMap) {
    struct Case {
        std::initializer_list<const char*> complete;
        std::vector<int32_t> statuses;
    };
    const Case cases[] = {{{"c"}, {0, 3, 3, 0}}, {{"a", "b", "d"}, {0, 0, 0, 3}}};
    for (const Case& c : cases) {
        SaveData::getData().setField("stageCompleteFlag", runtime::Value());
        menu::MapSelectState* shown = mapSelect(c.complete);
        ASSERT_NE(shown, nullptr);
        menu::MapSelectState& select = *shown;
        std::vector<int32_t> statuses;
        for (size_t i = 1; i < 5; ++i) statuses.push_back(buttons(select).at(i)->status);
        EXPECT_EQ(statuses, c.statuses);
    }
}

}  // namespace
