#include "finch/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"

namespace finch::system::scaleModes {

using math::FinBasePoint;

BaseScaleMode::BaseScaleMode()
    : deviceSize(FinBasePoint::fromPool()),
      gameSize(FinBasePoint::fromPool()),
      scale(FinBasePoint::fromPool()),
      offset(FinBasePoint::fromPool()) {}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
    FinG::width = FinG::initialWidth;
    FinG::height = FinG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    scale->x = gameSize->x / FinG::width;
    scale->y = gameSize->y / FinG::height;
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    switch (horizontalAlign) {
        case util::FinHorizontalAlign::LEFT: offset->x = 0; break;
        case util::FinHorizontalAlign::CENTER:
            offset->x = runtime::toInt32(std::ceil((deviceSize->x - gameSize->x) * 0.5));
            break;
        case util::FinHorizontalAlign::RIGHT: offset->x = deviceSize->x - gameSize->x; break;
    }
}

void BaseScaleMode::updateOffsetY() {
    switch (verticalAlign) {
        case util::FinVerticalAlign::TOP: offset->y = 0; break;
        case util::FinVerticalAlign::CENTER:
            offset->y = runtime::toInt32(std::ceil((deviceSize->y - gameSize->y) * 0.5));
            break;
        case util::FinVerticalAlign::BOTTOM: offset->y = deviceSize->y - gameSize->y; break;
    }
}

void BaseScaleMode::updateGamePosition() {
    FinGame* game = FinG::game.get();
    if (!game) return;
    game->set_x(offset->x);
    game->set_y(offset->y);
}

}  // namespace finch::system::scaleModes

RUNTIME_REGISTER_CLASS(finch::system::scaleModes::BaseScaleMode, "finch.system.scaleModes.BaseScaleMode", runtime::Object) {
    using finch::system::scaleModes::BaseScaleMode;
    using runtime::Value;
    c.field("deviceSize", &BaseScaleMode::deviceSize).field("gameSize", &BaseScaleMode::gameSize);
    c.field("scale", &BaseScaleMode::scale).field("offset", &BaseScaleMode::offset);
    c.field("horizontalAlign", &BaseScaleMode::horizontalAlign).field("verticalAlign", &BaseScaleMode::verticalAlign);
    c.method("onMeasure", &BaseScaleMode::onMeasure).method("updateGameSize", &BaseScaleMode::updateGameSize);
    c.method("updateDeviceSize", &BaseScaleMode::updateDeviceSize);
    c.method("updateScaleOffset", &BaseScaleMode::updateScaleOffset);
    c.method("updateOffsetX", &BaseScaleMode::updateOffsetX).method("updateOffsetY", &BaseScaleMode::updateOffsetY);
    c.method("updateGamePosition", &BaseScaleMode::updateGamePosition);
}
