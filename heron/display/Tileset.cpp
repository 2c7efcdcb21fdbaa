#include "heron/display/Tileset.h"

#include <utility>

#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

Tileset::Tileset(runtime::EmptyInit) {}

Tileset::Tileset(runtime::Ref<BitmapData> bitmapData, const std::vector<runtime::Ref<geom::Rectangle>>* rects)
    : rectData(runtime::make<_Vector::FloatVector>()), __bitmapData(std::move(bitmapData)) {
    if (!rects) return;
    for (size_t i = 0; i < rects->size(); ++i) addRect((*rects)[i].get());
}

int32_t Tileset::addRect(const geom::Rectangle* rect) {
    if (!rect) return -1;
    rectData->push(rect->x);
    rectData->push(rect->y);
    rectData->push(rect->width);
    rectData->push(rect->height);
    auto record = runtime::make<TileData>(rect);
    record->__update(__bitmapData.get());
    __data.push_back(std::move(record));
    return static_cast<int32_t>(__data.size()) - 1;
}

runtime::Ref<geom::Rectangle> Tileset::getRect(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= __data.size()) return nullptr;
    const TileData& record = *__data[static_cast<size_t>(id)];
    return runtime::make<geom::Rectangle>(record.x, record.y, record.width, record.height);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Tileset, "heron.display.Tileset", runtime::Object) {
    using heron::display::BitmapData;
    using heron::display::Tileset;
    using runtime::Value;
    c.field("rectData", &Tileset::rectData).field("__bitmapData", &Tileset::__bitmapData).field("__data", &Tileset::__data);
    c.method("addRect", 1, [](Tileset& t, runtime::Args a) -> Value {
        return Value(t.addRect(runtime::argOr<heron::geom::Rectangle*>(a, 0, nullptr)));
    });
    c.method("getRect", &Tileset::getRect);
    c.constructor([](runtime::Args a) {
        auto rects = runtime::arg<std::optional<std::vector<runtime::Ref<heron::geom::Rectangle>>>>(a, 1);
        return runtime::make<Tileset>(runtime::argOr<runtime::Ref<BitmapData>>(a, 0, nullptr),
                                      rects ? &*rects : nullptr);
    });
}
