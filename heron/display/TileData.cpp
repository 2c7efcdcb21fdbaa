#include "heron/display/TileData.h"

#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace heron::display {

TileData::TileData(const geom::Rectangle* rect) {
    if (!rect) return;
    x = runtime::toInt32(rect->x);
    y = runtime::toInt32(rect->y);
    width = runtime::toInt32(rect->width);
    height = runtime::toInt32(rect->height);
}

void TileData::__update(const BitmapData* bitmapData) {
    if (!bitmapData) return;
    const auto w = static_cast<double>(bitmapData->width);
    const auto h = static_cast<double>(bitmapData->height);
    // The sums are ints before they become floats.
    const int32_t right = x + width;
    const int32_t bottom = y + height;
    __uvX = x / w;
    __uvY = y / h;
    __uvWidth = right / w;
    __uvHeight = bottom / h;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::TileData, "heron.display.TileData", runtime::Object) {
    using heron::display::TileData;
    c.field("height", &TileData::height)
        .field("width", &TileData::width)
        .field("x", &TileData::x)
        .field("y", &TileData::y)
        .field("__uvHeight", &TileData::__uvHeight)
        .field("__uvWidth", &TileData::__uvWidth)
        .field("__uvX", &TileData::__uvX)
        .field("__uvY", &TileData::__uvY);
    c.method("__update", 1, [](TileData& d, runtime::Args a) -> runtime::Value {
        d.__update(runtime::argOr<heron::display::BitmapData*>(a, 0, nullptr));
        return {};
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<TileData>(runtime::argOr<heron::geom::Rectangle*>(a, 0, nullptr));
    });
}
