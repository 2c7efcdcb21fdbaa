#include "finch/system/FinAssets.h"

#include <array>
#include <cstdint>

#include "finch/FinG.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "heron/display/Graphics.h"
#include "heron/media/Sound.h"
#include "runtime/ClassInfo.h"

namespace finch::system {

runtime::Ref<heron::media::Sound> FinAssets::getSoundAddExtension(std::string id, bool useCache) {
    if (!id.ends_with(".mp3") && !id.ends_with(".ogg") && !id.ends_with(".wav")) id += "." + defaultSoundExtension;
    return FinG::assets->getAssetUnsafe(id, std::string("sound"), useCache).as<heron::media::Sound>();
}

void FinAssets::drawLogo(heron::display::Graphics& graphics) {
    struct Polygon {
        int32_t color;
        int32_t count;
        std::array<std::array<double, 2>, 9> points;
    };
    static constexpr std::array<Polygon, 5> polygons{{
        {0x00B922, 9, {{{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}}},
        {0xFFC132, 6, {{{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}}},
        {0xF5274E, 6, {{{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}}},
        {0x3641FF, 6, {{{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}}},
        {0x04CDFB, 6, {{{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}}},
    }};
    for (const Polygon& polygon : polygons) {
        graphics.beginFill(polygon.color, 1);
        graphics.moveTo(polygon.points[0][0], polygon.points[0][1]);
        for (int32_t i = 1; i < polygon.count; ++i) graphics.lineTo(polygon.points[i][0], polygon.points[i][1]);
        graphics.endFill();
    }
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinAssets, "finch.system.FinAssets", runtime::Object) {
    using finch::system::FinAssets;
    using runtime::Args;
    using runtime::Value;
    c.staticField("FONT_DEFAULT", &FinAssets::FONT_DEFAULT).staticField("FONT_DEBUGGER", &FinAssets::FONT_DEBUGGER);
    c.staticField("defaultSoundExtension", &FinAssets::defaultSoundExtension);
    c.staticMethod("getSoundAddExtension", 2, [](Args a) {
        return Value(FinAssets::getSoundAddExtension(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.staticMethod("drawLogo", 1, [](Args a) {
        if (auto graphics = runtime::argOr<runtime::Ref<heron::display::Graphics>>(a, 0, nullptr))
            FinAssets::drawLogo(*graphics);
        return Value();
    });
}
