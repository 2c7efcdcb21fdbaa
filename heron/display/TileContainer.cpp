#include "heron/display/TileContainer.h"

#include <algorithm>

#include "heron/display/Tileset.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

using geom::Rectangle;

TileContainer::TileContainer(double x, double y, double scaleX, double scaleY, double rotation, double originX,
                             double originY)
    : Tile(-1, x, y, scaleX, scaleY, rotation, originX, originY) {
    __length = 0;
}

TileContainer::~TileContainer() {
    for (const auto& tile : __tiles) {
        if (tile && tile->parent == this) tile->parent = nullptr;
    }
}

void TileContainer::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    Tile::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down) links.addAll(__tiles);
}

void TileContainer::addTile_(const runtime::Ref<Tile>& tile) {
    if (!tile) return;
    runtime::admitLink(this, tile.get(), runtime::LinkKind::Listed, "A tile container cannot hold itself or a container that holds it.");
    runtime::Ref<Tile> keep = tile;
    if (tile->parent) tile->parent->removeTile_(tile.get());
    __tiles.push_back(keep);
    tile->parent = this;
    __length = static_cast<int32_t>(__tiles.size());
    __setRenderDirty();
}

bool TileContainer::removeTile_(Tile* tile) {
    auto found = std::find_if(__tiles.begin(), __tiles.end(), [&](const auto& t) { return t.get() == tile; });
    if (found == __tiles.end()) return false;
    runtime::Ref<Tile> keep = *found;
    __tiles.erase(found);
    keep->parent = nullptr;
    __length = static_cast<int32_t>(__tiles.size());
    __setRenderDirty();
    return true;
}

runtime::Ref<Rectangle> TileContainer::getBounds(Tile* target) {
    auto result = runtime::make<Rectangle>();
    for (const auto& tile : __tiles) {
        runtime::Ref<Rectangle> b = tile->getBounds(target);
        result->__expand(b->x, b->y, b->width, b->height);
    }
    return result;
}

void TileContainer::childrenBounds(Rectangle& rect) {
    for (const auto& tile : __tiles) {
        runtime::Ref<Rectangle> b = tile->getBounds(this);
        rect.__expand(b->x, b->y, b->width, b->height);
    }
}

double TileContainer::get_width() {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    childrenBounds(*rect);
    __getBounds(*rect, *__matrix);
    const double width = rect->width;
    Rectangle::__pool->release(rect);
    return width;
}

double TileContainer::set_width(double value) {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    childrenBounds(*rect);
    if (rect->width != 0) set_scaleX(value / rect->width);
    Rectangle::__pool->release(rect);
    return value;
}

double TileContainer::get_height() {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    childrenBounds(*rect);
    __getBounds(*rect, *__matrix);
    const double height = rect->height;
    Rectangle::__pool->release(rect);
    return height;
}

double TileContainer::set_height(double value) {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    childrenBounds(*rect);
    if (rect->height != 0) set_scaleY(value / rect->height);
    Rectangle::__pool->release(rect);
    return value;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::TileContainer, "heron.display.TileContainer", heron::display::Tile) {
    using heron::display::TileContainer;
    c.field("__tiles", &TileContainer::__tiles);
    c.constructor([](runtime::Args a) {
        return runtime::make<TileContainer>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 1.0),
                                            runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0),
                                            runtime::argOr(a, 6, 0.0));
    });
    c.emptyConstructor([] { return runtime::make<TileContainer>(runtime::EmptyInit{}); });
}
