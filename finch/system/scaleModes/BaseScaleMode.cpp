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

namespace {

// An alignment written by name: a value of its own enumeration, or that value's index. Anything
// else would store an alignment that none of the offset rules places.
int32_t alignmentIndex(const runtime::EnumInfo& alignments, const runtime::Value& v) {
    if (const runtime::EnumValue* e = v.asEnum(); e && e->type == &alignments) return e->index;
    if (!v.isNumber()) throw runtime::Exception("Invalid Cast");
    return alignments.createByIndex(v.toInt32()).asEnum()->index;
}

}  // namespace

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
    c.field("deviceSize", [](BaseScaleMode& self) { return Value(self.deviceSize); });
    c.field("gameSize", [](BaseScaleMode& self) { return Value(self.gameSize); });
    c.field("scale", [](BaseScaleMode& self) { return Value(self.scale); });
    c.field("offset", [](BaseScaleMode& self) { return Value(self.offset); });
    // The alignments read as their enumeration values and take those or their indexes.
    c.field(
        "horizontalAlign",
        [](BaseScaleMode& self) {
            return Value(finch::util::finHorizontalAlignEnum().singleton(static_cast<int32_t>(self.horizontalAlign)));
        },
        [](BaseScaleMode& self, const Value& v) {
            self.horizontalAlign =
                static_cast<finch::util::FinHorizontalAlign>(alignmentIndex(finch::util::finHorizontalAlignEnum(), v));
        });
    c.field(
        "verticalAlign",
        [](BaseScaleMode& self) {
            return Value(finch::util::finVerticalAlignEnum().singleton(static_cast<int32_t>(self.verticalAlign)));
        },
        [](BaseScaleMode& self, const Value& v) {
            self.verticalAlign =
                static_cast<finch::util::FinVerticalAlign>(alignmentIndex(finch::util::finVerticalAlignEnum(), v));
        });
    c.method("onMeasure", &BaseScaleMode::onMeasure).method("updateGameSize", &BaseScaleMode::updateGameSize);
    c.method("updateDeviceSize", &BaseScaleMode::updateDeviceSize);
    c.method("updateScaleOffset", &BaseScaleMode::updateScaleOffset);
    c.method("updateOffsetX", &BaseScaleMode::updateOffsetX).method("updateOffsetY", &BaseScaleMode::updateOffsetY);
    c.method("updateGamePosition", &BaseScaleMode::updateGamePosition);
}
