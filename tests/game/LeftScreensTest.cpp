// Every screen the game leaves is let go: the state or panel itself, the framework objects it held
// down its groups, their graphics and pixels, and the camera that drew it. Nothing process-wide
// (the graphic cache, signals, tweens, sounds, the GL object registry) keeps any of them. The
// trips go through the real buttons and keys, slides and all, as a player makes them.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/text/FinText.h"
#include "finch/ui/FinButton.h"
#include "game/GameHarness.h"
#include "game/MenuTrips.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Sprite.h"
#include "heron/text/TextField.h"
#include "native/gl/GLObjectRegistry.h"
#include "runtime/Weak.h"
#include "source/menu/GameOverSubState.h"
#include "source/menu/InGameSubState.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuState.h"
#include "source/menu/StageCompleteSubState.h"
#include "source/play/PlayState.h"

namespace {

using finch::FinG;
using testsupport::GameHarness;
using Key = finch::input::keyboard::FinKey;

// Weak links to a screen and everything it owned, to be read after it was left.
class Owned {
public:
    void screen(finch::FinState& state) {
        add(&state);
        members(state);
        if (state.subState) screen(*state.subState);
    }
    void cameras() {
        for (const auto& camera : FinG::cameras->list) {
            add(camera.get());
            add(camera->canvas.get());
            add(camera->_scrollRect.get());
            add(camera->heronSprite.get());
            add(camera->buffer.get());
            add(camera->_fill.get());
        }
    }
    // Those still alive.
    [[nodiscard]] std::vector<std::string> alive() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < links_.size(); ++i) {
            if (links_[i]) out.push_back(names_[i]);
        }
        return out;
    }
    [[nodiscard]] size_t size() const { return links_.size(); }

private:
    void add(const runtime::Object* object) {
        if (!object) return;
        links_.emplace_back(const_cast<runtime::Object*>(object));
        names_.push_back(typeid(*object).name());
    }
    void members(finch::group::FinTypedGroup& group) {
        if (!group.members) return;
        for (const auto& member : *group.members) {
            if (!member) continue;
            add(member.get());
            if (auto* inner = dynamic_cast<finch::group::FinTypedGroup*>(member.get())) members(*inner);
            if (auto* sprite = dynamic_cast<finch::FinSprite*>(member.get())) pictures(*sprite);
            if (auto* button = dynamic_cast<finch::ui::FinButton*>(member.get()); button && button->label) {
                add(button->label.get());
                pictures(*button->label);
            }
        }
    }
    void pictures(finch::FinSprite& sprite) {
        if (!sprite.graphic) return;
        // A graphic kept on purpose (the cache's persistent ones) is shared with the next screen.
        if (sprite.graphic->persist) return;
        add(sprite.graphic.get());
        add(sprite.graphic->bitmap.get());
        if (auto* text = dynamic_cast<finch::text::FinText*>(&sprite)) add(text->textField.get());
    }

    std::vector<runtime::Weak<runtime::Object>> links_;
    std::vector<std::string> names_;
};

size_t glObjects() { return native::gl::GLObjectRegistry::instance().size(); }

// The steps are public: the tables of the tests below reach them through the fixture.
class LeftScreens : public ::testing::Test, public testsupport::MenuTrips {
public:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        // Nothing here reads the pictures back.
        game.readBack(false);
    }

    // Hands the current screen and its cameras to `owned`; false when there is none.
    static bool keep(Owned& owned) {
        finch::FinState* state = FinG::get_state();
        if (!state) return false;
        owned.screen(*state);
        owned.cameras();
        return true;
    }
};

// The three round trips a long evening repeats, twenty times each after one to warm up: every
// screen left on the way is gone, and the GL objects registered rise no higher than the first trip
// left them.
TEST_F(LeftScreens, RoundTripsReleaseEveryScreenTheyLeave) {
    struct Trip {
        const char* name;
        // From where the trip starts to where it ends; the screens left are handed to `owned`
        // just before they are left.
        std::function<bool(LeftScreens&, Owned&)> run;
    };
    const Trip trips[] = {
        {"title and map select",
         [](LeftScreens& t, Owned& owned) {
             return keep(owned) && t.titleToSelect() && keep(owned) && t.selectToTitle();
         }},
        {"map select, stage and Quit",
         [](LeftScreens& t, Owned& owned) {
             if (!keep(owned) || !t.selectToStage() || !t.pause() || !keep(owned)) return false;
             t.option(2);
             return t.until<menu::MapSelectState>() != nullptr;
         }},
        {"Retry",
         [](LeftScreens& t, Owned& owned) {
             if (!t.pause() || !keep(owned)) return false;
             const runtime::Weak<finch::FinState> left(FinG::get_state());
             t.option(1);
             const bool again = t.until<play::PlayState>(left) != nullptr;
             t.game.frames(10);
             return again;
         }},
    };
    // Title first, then map select, then a stage: each trip starts where the one before ends.
    const std::function<bool(LeftScreens&)> ways[] = {
        [](LeftScreens&) { return true; },
        [](LeftScreens& t) { return t.titleToSelect(); },
        [](LeftScreens& t) { return t.selectToStage(); },
    };
    for (size_t k = 0; k < std::size(trips); ++k) {
        const Trip& trip = trips[k];
        SCOPED_TRACE(trip.name);
        ASSERT_TRUE(ways[k](*this));
        Owned warmUp;
        ASSERT_TRUE(trip.run(*this, warmUp));
        const size_t registered = glObjects();
        Owned owned;
        for (int n = 0; n < 20; ++n) ASSERT_TRUE(trip.run(*this, owned)) << "trip " << n + 1;
        ASSERT_GT(owned.size(), 100u);
        EXPECT_EQ(owned.alive(), std::vector<std::string>{});
        // Never more: the registry is the process's, and what earlier games left in it may go.
        EXPECT_LE(glObjects(), registered);
    }
}

// Each way of leaving a screen or closing a panel, once: what was left is gone a few frames later
// (sooner is fine), and the panels of a running stage go without the stage.
TEST_F(LeftScreens, EveryWayOfLeavingDestroysWhatWasLeft) {
    struct Way {
        const char* name;
        // Brings the game to the screen to leave; false when it did not get there.
        std::function<bool(LeftScreens&)> reach;
        // What is left: the whole state, or only its panel.
        bool panelOnly;
        std::function<void(LeftScreens&)> leave;
    };
    auto toStage = [](LeftScreens& t) {
        return (t.current<menu::MapSelectState>() || t.titleToSelect()) && t.selectToStage();
    };
    auto withPanel = [toStage](auto make) {
        return [toStage, make](LeftScreens& t) {
            if (!t.current<play::PlayState>() && !toStage(t)) return false;
            t.current<play::PlayState>()->openSubState(make());
            t.game.frames(2);
            return t.panel<finch::FinSubState>() != nullptr;
        };
    };
    auto gameOver = [] { return runtime::make<menu::GameOverSubState>("a"); };
    auto complete = [] { return runtime::make<menu::StageCompleteSubState>("a"); };
    const Way ways[] = {
        {"the title by Play", [](LeftScreens& t) { return t.until<menu::MenuState>() != nullptr; }, false,
         [](LeftScreens& t) { t.play(); }},
        {"map select by Back", [](LeftScreens& t) { return t.titleToSelect(); }, false,
         [](LeftScreens& t) { t.back(); }},
        {"map select by a map", [](LeftScreens& t) { return t.current<menu::MapSelectState>() || t.titleToSelect(); },
         false, [](LeftScreens& t) { t.firstMap(); }},
        {"the pause panel by Back", [toStage](LeftScreens& t) { return (t.current<play::PlayState>() || toStage(t)) && t.pause(); },
         true, [](LeftScreens& t) { t.option(0); }},
        {"the pause panel by its key", [](LeftScreens& t) { return t.pause(); }, true,
         [](LeftScreens& t) { t.press(Key::ESCAPE); }},
        {"the stage by Retry", [](LeftScreens& t) { return t.pause(); }, false, [](LeftScreens& t) { t.option(1); }},
        {"the stage by Quit", [](LeftScreens& t) { return t.pause(); }, false, [](LeftScreens& t) { t.option(2); }},
        {"a lost stage by Retry", withPanel(gameOver), false, [](LeftScreens& t) { t.option(0); }},
        {"a lost stage by Quit", withPanel(gameOver), false, [](LeftScreens& t) { t.option(1); }},
        {"a won stage by Next", withPanel(complete), false, [](LeftScreens& t) { t.option(0); }},
        {"a won stage by Quit", withPanel(complete), false, [](LeftScreens& t) { t.option(1); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(way.reach(*this));
        finch::FinState* state = FinG::get_state();
        ASSERT_NE(state, nullptr);
        Owned owned;
        if (way.panelOnly) {
            ASSERT_TRUE(state->subState);
            owned.screen(*state->subState);
        } else {
            owned.screen(*state);
            owned.cameras();
        }
        const runtime::Weak<finch::FinState> stage(state);
        way.leave(*this);
        game.frames(40);
        EXPECT_EQ(owned.alive(), std::vector<std::string>{});
        if (way.panelOnly) {
            EXPECT_EQ(FinG::get_state(), stage.get()) << "the stage goes on";
            EXPECT_FALSE(stage && stage->subState) << "without its panel";
        } else {
            EXPECT_FALSE(stage);
        }
    }
}

}  // namespace
