#include "source/menu/MenuButton.h"

#include <utility>

#include "finch/FinG.h"
#include "finch/math/FinPoint.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/text/FinText.h"
#include "runtime/ClassInfo.h"
#include "source/AssetPaths.h"

RUNTIME_REGISTER_CLASS(menu::MenuButton, "menu.MenuButton", finch::ui::FinButton) {
    using menu::MenuButton;
    c.constructor([](runtime::Args a) {
        return runtime::make<MenuButton>(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1),
                                         runtime::arg<std::string>(a, 2), runtime::arg<runtime::Function<void()>>(a, 3));
    });
}

namespace menu {

MenuButton::MenuButton(double x, double y, const std::string& text, runtime::Function<void()> onClick)
    : finch::ui::FinButton(x, y, text, std::move(onClick)) {
    loadGraphic(runtime::Value(AssetPaths::MENU_BUTTON), true, WIDTH, HEIGHT);
    label->setFormat(std::string(AssetPaths::MENU_FONT), 48, 0xFF000000, std::string("center"));
    if (labelOffsets) {
        for (const runtime::Ref<finch::math::FinPoint>& offset : *labelOffsets) {
            if (offset) offset->set(0, LABEL_Y);
        }
    }
    updateLabelPosition();
    addSounds(*this);
}

void MenuButton::addSounds(finch::ui::FinButton& button) {
    button.onOver->sound = finch::FinG::sound->load(runtime::Value(AssetPaths::SOUND_UI_CLICK));
    button.onDown->sound = finch::FinG::sound->load(runtime::Value(AssetPaths::SOUND_UI_SELECT));
}

}  // namespace menu
