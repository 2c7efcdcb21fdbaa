#include "finch/system/ui/FinFocusLostScreen.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/system/FinAssets.h"
#include "heron/Lib.h"
#include "heron/display/Graphics.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "runtime/ClassInfo.h"

namespace finch::system::ui {

FinFocusLostScreen::FinFocusLostScreen() {
    draw();
    auto logo = runtime::make<heron::display::Sprite>();
    FinAssets::drawLogo(logo->get_graphics());
    logo->set_scaleX(0.2);
    logo->set_scaleY(0.2);
    logo->set_x(5);
    logo->set_y(5);
    logo->set_alpha(0.35);
    addChild(logo.get());
    set_visible(false);
}

void FinFocusLostScreen::draw() {
    heron::display::Stage* stage = heron::Lib::get_current()->stage;
    const int32_t width = stage ? stage->stageWidth : 0;
    const int32_t height = stage ? stage->stageHeight : 0;
    heron::display::Graphics& graphics = get_graphics();
    graphics.clear();
    graphics.moveTo(0, 0);
    graphics.beginFill(0x000000, 0.5);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
    const int32_t halfWidth = runtime::toInt32(width * 0.5);
    const int32_t halfHeight = runtime::toInt32(height * 0.5);
    const int32_t size = std::min(halfWidth, halfHeight) / 3;
    graphics.moveTo(halfWidth - size, halfHeight - size);
    graphics.beginFill(0xFFFFFF, 0.65);
    graphics.lineTo(halfWidth + size, halfHeight);
    graphics.lineTo(halfWidth - size, halfHeight + size);
    graphics.lineTo(halfWidth - size, halfHeight - size);
    graphics.endFill();
    set_x(-FinG::scaleMode->offset->x);
    set_y(-FinG::scaleMode->offset->y);
}

}  // namespace finch::system::ui

RUNTIME_REGISTER_CLASS(finch::system::ui::FinFocusLostScreen, "finch.system.ui.FinFocusLostScreen", heron::display::Sprite) {
    c.method("draw", &finch::system::ui::FinFocusLostScreen::draw);
}
