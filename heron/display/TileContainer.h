// A tile that holds an ordered list of child tiles; every tile map owns one as the root of its
// tile tree. Children are drawn in list order. The container owns its children and keeps each
// child's `parent` and its own `__length` in step with the list.
#pragma once

#include <vector>

#include "heron/display/ITileContainer.h"
#include "heron/display/Tile.h"

namespace heron::display {

class TileContainer : public Tile, public ITileContainer {
    RUNTIME_CLASS(TileContainer);

    explicit TileContainer(runtime::EmptyInit) : Tile(runtime::EmptyInit{}) {}
    explicit TileContainer(double x = 0, double y = 0, double scaleX = 1, double scaleY = 1, double rotation = 0,
                           double originX = 0, double originY = 0);
    ~TileContainer() override;
    TileContainer(const TileContainer&) = delete;
    TileContainer& operator=(const TileContainer&) = delete;

    // The union of the children's bounds in the target's space; (0, 0, 0, 0) without children.
    [[nodiscard]] runtime::Ref<geom::Rectangle> getBounds(Tile* targetCoordinateSpace) override;
    [[nodiscard]] double get_height() override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() override;
    double set_width(double value) override;

    // Down: the children.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    // Appends tile as the last child (taking it from a former container) and marks this dirty. A
    // tile that is this container or holds it, or one that would nest the tiles too deep, is the
    // runtime's error.
    void addTile_(const runtime::Ref<Tile>& tile);
    // Takes a child out; false when tile is not one.
    bool removeTile_(Tile* tile);

    std::vector<runtime::Ref<Tile>> __tiles;

private:
    void childrenBounds(geom::Rectangle& rect);
};

}  // namespace heron::display
