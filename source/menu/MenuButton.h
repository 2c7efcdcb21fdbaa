// The button of every game menu: a framework text button with the menu's own strip of pictures,
// a black label in the menu font, a hover sound and a press sound.
#pragma once

#include <string>

#include "finch/ui/FinButton.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"

namespace menu {

class MenuButton : public finch::ui::FinButton {
    RUNTIME_CLASS(MenuButton);

    MenuButton(double x, double y, const std::string& text, runtime::Function<void()> onClick);

    // The hover and press sounds of all menu and map buttons.
    static void addSounds(finch::ui::FinButton& button);

    static constexpr int32_t WIDTH = 180;
    static constexpr int32_t HEIGHT = 75;
    // A hair under 6.3: the label's top below the button's top in every status.
    static constexpr double LABEL_Y = 6.299999999999997;
};

}  // namespace menu
