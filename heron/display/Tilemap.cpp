#include "heron/display/Tilemap.h"

#include "heron/display/_internal/Context3DBuffer.h"
#include "runtime/ClassInfo.h"

#include <cmath>
#include <utility>

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

Tilemap::~Tilemap() = default;

Tilemap::Tilemap(int32_t width, int32_t height, runtime::Ref<Tileset> tileset, bool smoothing)
    : smoothing(smoothing), __group(runtime::make<TileContainer>()), __tileset(std::move(tileset)), __height(height),
      __width(width) {
    __drawableType = DrawableType::TILEMAP;
    // Both new: nothing to refuse, but the tile map now stands above its root container.
    (void)runtime::tryAdmitLink(this, __group.get(), runtime::LinkKind::Unlisted);
    __group->set_tileset(__tileset.get());
}

void Tilemap::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    DisplayObject::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down) links.add(__group);
}

void Tilemap::__enterFrame(int32_t deltaTime) {
    DisplayObject::__enterFrame(deltaTime);
    const bool disposed = noticeDisposedTilesets_();
    if (((__group && __group->__dirty) || disposed) && !__renderDirty) {
        __renderDirty = true;
        __setParentRenderDirty();
    }
}

bool Tilemap::noticeDisposedTilesets_() {
    if (disposalsSeen_ == BitmapData::disposals_) return false;
    disposalsSeen_ = BitmapData::disposals_;
    const auto disposed = [](const Tileset* set) {
        return set && set->__bitmapData && !set->__bitmapData->drawable_();
    };
    if (disposed(__tileset.get())) return true;
    const auto walk = [&disposed](const auto& self, const TileContainer& container) -> bool {
        for (const auto& tile : container.__tiles) {
            if (!tile) continue;
            if (disposed(tile->__tileset.get())) return true;
            if (const auto* inner = dynamic_cast<const TileContainer*>(tile.get()); inner && self(self, *inner))
                return true;
        }
        return false;
    };
    return __group && walk(walk, *__group);
}

void Tilemap::__getBounds(Rectangle& rect, const Matrix& matrix) {
    runtime::Ref<Rectangle> bounds = Rectangle::__pool->get();
    bounds->setTo(0, 0, __width, __height);
    bounds->__transform(*bounds, matrix);
    rect.__expand(bounds->x, bounds->y, bounds->width, bounds->height);
    Rectangle::__pool->release(bounds);
}

bool Tilemap::__hitTest(double x, double y, bool, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                        DisplayObject* hitObject) {
    if ((hitObject && !hitObject->get_visible()) || __isMask) return false;
    if (get_mask() && !get_mask()->__hitTestMask(x, y)) return false;
    const Matrix& m = __getRenderTransform();
    const double det = m.a * m.d - m.b * m.c;
    double px = -m.tx;
    double py = -m.ty;
    if (det != 0) {
        px = ((m.ty - y) * m.c + (x - m.tx) * m.d) * (1 / det);
        py = ((m.tx - x) * m.b + (y - m.ty) * m.a) * (1 / det);
    }
    if (px > 0 && py > 0 && px <= __width && py <= __height) {
        if (stack && !interactiveOnly) stack->push_back(hitObject);
        return true;
    }
    return false;
}

double Tilemap::get_width() { return __width * std::fabs(get_scaleX()); }

double Tilemap::set_width(double value) {
    __width = runtime::toInt32(value);
    return __width * std::fabs(get_scaleX());
}

double Tilemap::get_height() { return __height * std::fabs(get_scaleY()); }

double Tilemap::set_height(double value) {
    __height = runtime::toInt32(value);
    return __height * std::fabs(get_scaleY());
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Tilemap, "heron.display.Tilemap", heron::display::DisplayObject) {
    using heron::display::DisplayObject;
    using heron::display::Tilemap;
    using runtime::Args;
    using runtime::Value;
    c.field("__group", &Tilemap::__group)
        .field("__width", &Tilemap::__width)
        // The hardware renderer's storage is its own, as a drawing's is.
        .field("__buffer", [](Tilemap& t) { return Value(t.__buffer); })
        .field("__height", &Tilemap::__height)
        .field("smoothing", &Tilemap::smoothing)
        .field("__tileset", &Tilemap::__tileset)
        .field("tileAlphaEnabled", &Tilemap::tileAlphaEnabled)
        .field("tileBlendModeEnabled", &Tilemap::tileBlendModeEnabled)
        .field("tileColorTransformEnabled", &Tilemap::tileColorTransformEnabled);
    c.method("get_width", &Tilemap::get_width).method("set_width", &Tilemap::set_width);
    c.method("get_height", &Tilemap::get_height).method("set_height", &Tilemap::set_height);
    c.inherits({"__hitTest", "__getBounds", "__enterFrame"});
    c.constructor([](Args a) {
        return runtime::make<Tilemap>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr<int32_t>(a, 1, 0),
                                      runtime::argOr<runtime::Ref<heron::display::Tileset>>(a, 2, nullptr),
                                      runtime::argOr(a, 3, true));
    });
}
