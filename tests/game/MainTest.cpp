// The program's start: the document class builds the framework game on the title menu, and the
// game's screens are registered by name.
#include <gtest/gtest.h>

#include <utility>

#include "DocumentClass.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/mouse/FinMouse.h"
#include "game/GameHarness.h"
#include "heron/display/Bitmap.h"
#include "runtime/ClassInfo.h"
#include "source/Main.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;

TEST(Main, StartsTheFrameworkGameOnTheTitleMenu) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.start());
    finch::FinGame* made = game.game();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<DocumentClass*>(made->parent.get()), nullptr) << "a child of the document class";
    EXPECT_EQ(FinG::width, Main::WIDTH);
    EXPECT_EQ(FinG::height, Main::HEIGHT);
    EXPECT_EQ(FinG::updateFramerate, 60);
    EXPECT_EQ(FinG::drawFramerate, 60);
    EXPECT_TRUE(made->_skipSplash);
    EXPECT_FALSE(made->_startFullscreen);
    auto* menu = dynamic_cast<menu::MenuState*>(FinG::get_state());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->fromSelect);
    game.frames(3);
    EXPECT_EQ(FinG::get_state(), menu) << "the title menu stays";
}

// The aimer replaces the pointer, half size, its centre on the pointer.
TEST(Main, TheAimerFollowsThePointer) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.start());
    const runtime::Ref<heron::display::Bitmap> cursor = FinG::mouse->cursor;
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->get_scaleX(), 0.5);
    EXPECT_EQ(cursor->get_x(), -22);
    EXPECT_EQ(cursor->get_y(), -22);
    for (const auto& [x, y] : {std::pair{300, 200}, std::pair{900, 500}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        game.mouseMove(x, y);
        game.frames(2);
        const uint32_t centre = game.pixel(x, y);
        EXPECT_GT((centre >> 16) & 0xFF, 200u) << std::hex << centre << ": the red dot";
        EXPECT_LT((centre >> 8) & 0xFF, 120u) << std::hex << centre;
        for (const auto& [dx, dy] : {std::pair{-13, 0}, std::pair{13, 0}, std::pair{0, -13}, std::pair{0, 13}})
            EXPECT_EQ(game.pixel(x + dx, y + dy) & 0xFFFFFF, 0xFFFFFFu) << "the white ring at " << dx << "," << dy;
    }
}

TEST(Main, ScreensAreMadeByName) {
    const runtime::ClassInfo* title = runtime::ClassInfo::forName("menu.MenuState");
    ASSERT_NE(title, nullptr);
    const std::vector<runtime::Value> yes{runtime::Value(true)};
    auto fromSelect = runtime::Value(title->create(yes)).as<menu::MenuState>();
    ASSERT_NE(fromSelect, nullptr);
    EXPECT_TRUE(fromSelect->fromSelect);
    EXPECT_FALSE(runtime::Value(title->create()).as<menu::MenuState>()->fromSelect);

    const runtime::ClassInfo* play = runtime::ClassInfo::forName("play.PlayState");
    ASSERT_NE(play, nullptr);
    const std::vector<runtime::Value> mapC{runtime::Value("c")};
    auto stage = runtime::Value(play->create(mapC)).as<play::PlayState>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->map, "c");
    EXPECT_EQ(runtime::Value(stage).field("map"), runtime::Value("c"));
    EXPECT_NE(runtime::ClassInfo::forName("Main"), nullptr);
}

}  // namespace
