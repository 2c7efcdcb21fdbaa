#include "source/play/PowerSprite.h"

#include <algorithm>
#include <cmath>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "source/AssetPaths.h"

RUNTIME_REGISTER_CLASS(play::PowerSprite, "play.PowerSprite", finch::FinSprite) {
    using play::PowerSprite;
    c.constructor([](runtime::Args) { return runtime::make<PowerSprite>(); });
    c.field("emptyGraphic", &PowerSprite::emptyGraphic).field("fullGraphic", &PowerSprite::fullGraphic);
    c.field("lastValue", &PowerSprite::lastValue).field("value", &PowerSprite::value);
    c.method("updateGraphic", &PowerSprite::updateGraphic);
}

namespace play {

PowerSprite::PowerSprite() : finch::FinSprite(0, 0) {
    emptyGraphic = finch::FinG::bitmap->add(runtime::Value(AssetPaths::POWER_EMPTY), false, "power_spr_empty");
    fullGraphic = finch::FinG::bitmap->add(runtime::Value(AssetPaths::POWER_FULL), false, "power_spr_full");
    const int32_t w = std::max(emptyGraphic ? emptyGraphic->width : 0, fullGraphic ? fullGraphic->width : 0);
    const int32_t h = std::max(emptyGraphic ? emptyGraphic->height : 0, fullGraphic ? fullGraphic->height : 0);
    // Unique: the meter draws into its bitmap, which a shared white picture of that size must not see.
    makeGraphic(w, h, 0xFFFFFFFF, true);
}

void PowerSprite::update(double elapsed) {
    finch::FinSprite::update(elapsed);
    if (value != lastValue) {  // also when either is NaN
        lastValue = value;
        updateGraphic();
    }
}

void PowerSprite::updateGraphic() {
    heron::display::BitmapData* pixels = get_pixels();
    if (!pixels) return;
    const int32_t w = pixels->width;
    const int32_t h = pixels->height;
    const double v = std::clamp(value, 0.0, 1.0);
    const int32_t split = runtime::clampToInt32(std::floor(v * w + 0.5), 0, w);  // NaN passes the clamp above
    const auto rect = runtime::make<heron::geom::Rectangle>(0, 0, split, h);
    const auto point = runtime::make<heron::geom::Point>(0, 0);
    if (split > 0 && fullGraphic) pixels->copyPixels(fullGraphic->bitmap.get(), *rect, *point, nullptr, nullptr, false);
    if (split < w && emptyGraphic) {
        rect->x = split;
        rect->width = w - split;
        point->x = split;
        pixels->copyPixels(emptyGraphic->bitmap.get(), *rect, *point, nullptr, nullptr, false);
    }
    dirty = true;
}

}  // namespace play
