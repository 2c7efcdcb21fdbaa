#include "finch/tile/FinBaseTilemap.h"

#include "finch/FinCamera.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/ValueConversions.h"

namespace finch::tile {

FinBaseTilemap::FinBaseTilemap() : FinObject(0, 0, 0, 0) {
    finchType = 3;
    set_immovable(true);
    set_moves(false);
}

void FinBaseTilemap::destroy() {
    _data.reset();
    FinObject::destroy();
}

bool FinBaseTilemap::overlapsPoint(math::FinPoint& point, bool inScreenSpace, FinCamera* camera) {
    if (inScreenSpace) {
        runtime::Ref<FinCamera> cam(camera);
        if (!cam) cam = getDefaultCamera();
        if (cam) {
            const runtime::Ref<math::FinPoint> scroll = cam->scroll;
            point.set_x(point.x - scroll->x);
            point.set_y(point.y - scroll->y);
            scroll->releaseIfWeak();
        }
        point.releaseIfWeak();
    }
    return tileAtPointAllowsCollisions(point);
}

int32_t FinBaseTilemap::getColumnAt(double, bool) { throw runtime::Exception("getColumnAt must be implemented"); }

int32_t FinBaseTilemap::getRowAt(double, bool) { throw runtime::Exception("getRowAt must be implemented"); }

bool FinBaseTilemap::tileAtPointAllowsCollisions(math::FinPoint&) {
    throw runtime::Exception("tileAtPointAllowsCollisions must be implemented");
}

}  // namespace finch::tile

RUNTIME_REGISTER_CLASS(finch::tile::FinBaseTilemap, "finch.tile.FinBaseTilemap", finch::FinObject) {
    using finch::math::FinPoint;
    using finch::tile::FinBaseTilemap;
    using runtime::Args;
    using runtime::Value;
    c.field("widthInTiles", &FinBaseTilemap::widthInTiles).field("heightInTiles", &FinBaseTilemap::heightInTiles);
    c.field("_tileObjects", &FinBaseTilemap::_tileObjects).field("_data", &FinBaseTilemap::_data);
    c.method("destroy", &FinBaseTilemap::destroy);
    c.method("getColumnAt", 2, [](FinBaseTilemap& m, Args a) -> Value {
        return Value(m.getColumnAt(runtime::arg<double>(a, 0), runtime::argOr(a, 1, false)));
    });
    c.method("getRowAt", 2, [](FinBaseTilemap& m, Args a) -> Value {
        return Value(m.getRowAt(runtime::arg<double>(a, 0), runtime::argOr(a, 1, false)));
    });
    c.method("overlapsPoint", 3, [](FinBaseTilemap& m, Args a) -> Value {
        return Value(m.overlapsPoint(*runtime::arg<runtime::Ref<FinPoint>>(a, 0), runtime::argOr(a, 1, false),
                                     runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 2, nullptr).get()));
    });
    c.method("tileAtPointAllowsCollisions", 1, [](FinBaseTilemap& m, Args a) -> Value {
        return Value(m.tileAtPointAllowsCollisions(*runtime::arg<runtime::Ref<FinPoint>>(a, 0)));
    });
}
