// A display object that shows a tree of tiles, drawn from tile sets, inside a fixed rectangle of
// whole pixels. It draws nothing itself: the renderers' tile-map routines read the root container,
// the default tile set and the switches below. The tile map answers for its size, bounds and hit
// test (always the whole rectangle), and once per frame turns a change anywhere in the tile tree,
// or the disposal of a tile set's bitmap data, into a render request on the display list.
#pragma once

#include <cstdint>

#include "heron/display/DisplayObject.h"
#include "heron/display/ITileContainer.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tileset.h"

namespace heron::display {

namespace _internal {
class Context3DBuffer;
}

class Tilemap : public DisplayObject, public ITileContainer {
    RUNTIME_CLASS(Tilemap);

    Tilemap(int32_t width, int32_t height, runtime::Ref<Tileset> tileset = nullptr, bool smoothing = true);
    ~Tilemap() override;

    void __enterFrame(int32_t deltaTime) override;
    // Down: the root tile container, which the renderers walk.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    [[nodiscard]] double get_height() override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() override;
    double set_width(double value) override;

    bool tileAlphaEnabled = true;
    bool tileBlendModeEnabled = true;
    bool tileColorTransformEnabled = true;
    bool smoothing = true;
    runtime::Ref<TileContainer> __group;
    runtime::Ref<Tileset> __tileset;
    // The hardware tile-map renderer's vertex buffer, made and kept by it.
    runtime::Ref<_internal::Context3DBuffer> __buffer;
    int32_t __height = 0;
    int32_t __width = 0;

private:
    // Whether a tile set of the map lost its bitmap data to a dispose since the last look.
    [[nodiscard]] bool noticeDisposedTilesets_();

    // `BitmapData::disposals_` at the last look.
    uint32_t disposalsSeen_ = BitmapData::disposals_;
};

}  // namespace heron::display
