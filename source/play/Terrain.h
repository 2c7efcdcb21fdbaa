// The stage's solid ground: the mask picture's blue channel traced into static physics bodies, one
// per square cell of the stage. Nothing exists until the owner calls `invalidate`; an explosion
// paints into `sprite`'s pixels and then rebuilds only the cells its box touches.
//
//   terrain = runtime::make<Terrain>(runtime::Value("assets/images/map/a/mask.png"), 30, 5);
//   terrain->invalidate(runtime::make<kite::geom::AABB>(0, 0, FinG::width, FinG::height).get());
#pragma once

#include <cstdint>
#include <vector>

#include "kite/geom/MarchingSquares.h"
#include "kite_impl/util/KI_Recycler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch {
class FinSprite;
}
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::geom {
class AABB;
class GeomPoly;
class Vec2;
}  // namespace kite::geom
namespace kite::phys {
class Body;
}

namespace play {

class Terrain : public runtime::Object {
    RUNTIME_CLASS(Terrain);

    // `mask` is a graphic asset; the terrain keeps a copy of its own, since it paints into it.
    Terrain(const runtime::Value& mask, double cellSize, double subSize);
    ~Terrain() override;

    // Below 0 in solid ground, above 0 in empty space: 128 less the bilinear blue channel.
    [[nodiscard]] double iso(double x, double y);
    // Rebuilds every cell the region touches, clamped to the grid.
    void invalidate(kite::geom::AABB* region);
    void destroy();

    // One piece of a decomposition onto the cell's body: a convex piece as one polygon, anything
    // else (traced) as its triangles, so that no drawn rock lacks ground under it.
    static void addPiece(kite::phys::Body& body, kite::geom::GeomPoly& piece);

    double cellSize = 0;
    double subSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<runtime::Ref<kite::phys::Body>> cells;
    runtime::Ref<kite::geom::AABB> isoBounds;
    runtime::Ref<finch::FinSprite> sprite;
    runtime::Ref<kite::geom::Vec2> isoGranularity;
    int32_t isoQuality = 0;
    runtime::Ref<kite::dynamics::InteractionFilter> filter;

private:
    void rebuildCell_(int32_t column, int32_t row);
    void sizePools_(const kite_impl::util::KI_Recycler::Census& kept);
    // While the first ground is built: the engine's pooled blocks its pieces keep, bodies left out.
    kite_impl::util::KI_Recycler::Census* kept_ = nullptr;
    bool poolsSized_ = false;
    // Made once: marching squares takes the function by reference on every cell.
    kite::geom::MarchingSquares::Iso isoFunction_;
};

}  // namespace play
