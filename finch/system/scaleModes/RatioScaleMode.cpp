#include "finch/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "finch/FinG.h"
#include "runtime/ClassInfo.h"

namespace finch::system::scaleModes {

RatioScaleMode::RatioScaleMode(bool fillScreen) : fillScreen(fillScreen) {}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
    const double ratio = static_cast<double>(FinG::width) / FinG::height;
    const double realRatio = static_cast<double>(width) / height;
    bool scaleY = realRatio < ratio;
    if (fillScreen) scaleY = !scaleY;
    if (scaleY) {
        gameSize->x = width;
        gameSize->y = runtime::toInt32(std::floor(gameSize->x / ratio));
    } else {
        gameSize->y = height;
        gameSize->x = runtime::toInt32(std::floor(gameSize->y * ratio));
    }
}

}  // namespace finch::system::scaleModes

RUNTIME_REGISTER_CLASS(finch::system::scaleModes::RatioScaleMode, "finch.system.scaleModes.RatioScaleMode",
                       finch::system::scaleModes::BaseScaleMode) {
    using finch::system::scaleModes::RatioScaleMode;
    c.constructor([](runtime::Args a) { return runtime::make<RatioScaleMode>(runtime::argOr(a, 0, false)); });
    c.field("fillScreen", &RatioScaleMode::fillScreen);
    c.method("updateGameSize", &RatioScaleMode::updateGameSize);
}
