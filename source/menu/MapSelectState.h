// The map-select screen: the right end of the menu background, a "Back" button to the title and
// one picture button per map of `Constants.maps` in a grid, left to right, then top to bottom. Up
// to four maps fill two columns of two rows; more take further rows, then further columns, and
// buttons shrink only when no grid holds them all at full size below the Back button. A map can be
// chosen when it is the first or when the saved progress has the map before it complete; choosing
// one starts the stage at once. Entered from the title (`fromIntro`) it slides in from the
// background's middle.
#pragma once

#include <string>

#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "source/menu/MenuState.h"

namespace menu {

class MapSelectState : public finch::FinState {
    RUNTIME_CLASS(MapSelectState);

    explicit MapSelectState(bool fromIntro);

    void create() override;
    void onBack();
    // `xRatio`, `yRatio`: the button's centre as fractions of the screen's width and of the band
    // below the Back button; `scale`: the button's size against its picture's.
    void addMenuButton(const std::string& map, double xRatio, double yRatio, bool open, double scale = 1);
    void startMap(const std::string& map);

    static constexpr int32_t MARGIN = 32;
    // The title's, so that both screens slide as one.
    static constexpr double TRANSITION_SCROLL_FACTOR = MenuState::TRANSITION_SCROLL_FACTOR;
    static constexpr double TRANSITION_SCROLL_TIME = MenuState::TRANSITION_SCROLL_TIME;

    bool fromIntro = false;
    runtime::Ref<finch::FinSprite> bg;
    double halfOverlap = 0;
};

}  // namespace menu
