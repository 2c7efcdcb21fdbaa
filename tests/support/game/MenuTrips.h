// The trips a player makes between the game's screens, on the whole program in the test's process
// (a GameHarness), through the real buttons and keys, slides and all: the title's Play, map
// select's Back and first map, the pause key and a panel's options. A trip answers whether it got
// where it goes.
//
//   testsupport::MenuTrips trips;
//   ASSERT_TRUE(trips.game.start());
//   ASSERT_TRUE(trips.titleToSelect() && trips.selectToStage() && trips.pause());
#pragma once

#include <cstdint>

#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/ui/FinButton.h"
#include "game/GameHarness.h"
#include "runtime/Weak.h"
#include "source/menu/InGameSubState.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

namespace testsupport {

class MenuTrips {
public:
    template <class T>
    T* current() {
        return dynamic_cast<T*>(finch::FinG::get_state());
    }
    // Frames until a state of that class is current and `left` is gone; null when that did not
    // come about.
    template <class T>
    T* until(const runtime::Weak<finch::FinState>& left = nullptr) {
        for (int frame = 0; frame < 120; ++frame) {
            if (T* state = current<T>(); state && !left) return state;
            game.frames(1);
        }
        return nullptr;
    }
    template <class T>
    T* panel() {
        finch::FinState* state = finch::FinG::get_state();
        return state ? dynamic_cast<T*>(state->subState.get()) : nullptr;
    }
    void click(int32_t x, int32_t y) {
        game.mouseMove(x, y);
        game.frames(1);
        game.mouseDown();
        game.frames(1);
        game.mouseUp();
        game.frames(1);
    }
    void press(int32_t key) {
        game.keyDown(key);
        game.frames(1);
        game.keyUp(key);
        game.frames(2);
    }
    // The buttons where the menus put them: the title's Play, map select's Back, and the first
    // three options of a stage panel.
    void play() { click(640, 360); }
    void back() { click(122, 69); }
    void option(int index) { click(640, 326 + 120 * index); }
    // The first map's button, wherever map select lays out the table's maps: the button after Back.
    void firstMap() {
        const finch::ui::FinButton* map = nullptr;
        int buttons = 0;
        if (finch::FinState* state = finch::FinG::get_state()) {
            for (const auto& member : *state->members) {
                auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
                if (button && ++buttons == 2) {
                    map = button;
                    break;
                }
            }
        }
        // Without one nothing is clicked, and the stage that does not come fails the trip.
        if (map) click(static_cast<int32_t>(map->x + map->width / 2), static_cast<int32_t>(map->y + map->height / 2));
    }

    // The title's slide to map select; false when map select did not come.
    bool titleToSelect() {
        play();
        auto* select = until<menu::MapSelectState>();
        game.frames(20);
        return select != nullptr;
    }
    bool selectToTitle() {
        back();
        auto* title = until<menu::MenuState>();
        game.frames(20);
        return title != nullptr;
    }
    bool selectToStage() {
        firstMap();
        auto* stage = until<play::PlayState>();
        game.frames(10);
        return stage != nullptr;
    }
    bool pause() {
        press(finch::input::keyboard::FinKey::ESCAPE);
        return panel<menu::InGameSubState>() != nullptr;
    }

    GameHarness game;
};

}  // namespace testsupport
