// The program's start: the document class builds the framework game on the title menu, and the
// game's screens are registered by name.
#include <gtest/gtest.h>

#include "DocumentClass.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "game/GameHarness.h"
#include "runtime/ClassInfo.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;

TEST(Main, StartsTheFrameworkGameOnTheTitleMenu) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.start());
    finch::FinGame* made = game.game();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<DocumentClass*>(made->parent), nullptr) << "a child of the document class";
    EXPECT_EQ(FinG::width, 1280);
    EXPECT_EQ(FinG::height, 720);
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
