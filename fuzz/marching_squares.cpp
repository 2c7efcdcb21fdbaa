// A grid of values -> marching squares over a box -> convex pieces of every traced polygon, as
// the terrain builds its shapes. The traced rings are simple, so every piece is convex and has a
// positive area.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/MarchingSquares.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "runtime/Exception.h"

namespace {

using kite::geom::GeomPoly;
using kite::geom::GeomPolyList;

double areaOf(GeomPoly* p) { return kite_impl::geom::KI_GeomVert::signedArea(p->ki_inner->vertices); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int columns = in.ConsumeIntegralInRange(2, 12);
    const int rows = in.ConsumeIntegralInRange(2, 12);
    const double cellW = in.ConsumeIntegralInRange(1, 64) / 8.0;
    const double cellH = in.ConsumeIntegralInRange(1, 64) / 8.0;
    const int quality = in.ConsumeIntegralInRange(0, 4);
    const bool combine = in.ConsumeBool();
    const bool sub = in.ConsumeBool();
    const double subW = in.ConsumeIntegralInRange(1, 40) / 2.0;
    const double subH = in.ConsumeIntegralInRange(1, 40) / 2.0;
    const bool delaunay = in.ConsumeBool();
    std::vector<double> grid(static_cast<size_t>(columns * rows));
    for (double& v : grid) v = in.ConsumeIntegralInRange(-128, 127) + (in.ConsumeBool() ? 0.5 : 0);
    const double boxW = 10, boxH = 10;
    // Bilinear between the grid values, so the surface is continuous and refinement agrees with it.
    auto iso = [&](double x, double y) -> std::optional<double> {
        const double gx = std::clamp(x / boxW, 0.0, 1.0) * (columns - 1);
        const double gy = std::clamp(y / boxH, 0.0, 1.0) * (rows - 1);
        const int ix = std::min(static_cast<int>(gx), columns - 2);
        const int iy = std::min(static_cast<int>(gy), rows - 2);
        const double fx = gx - ix, fy = gy - iy;
        auto at = [&](int cx, int cy) { return grid[static_cast<size_t>(cy * columns + cx)]; };
        return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) + (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
    };
    try {
        auto bounds = runtime::make<kite::geom::AABB>(0, 0, boxW, boxH);
        auto cell = kite::geom::Vec2::get(cellW, cellH, false);
        auto subgrid = sub ? kite::geom::Vec2::get(subW, subH, false) : nullptr;
        auto polygons = kite::geom::MarchingSquares::run(iso, bounds.get(), cell.get(), quality, subgrid.get(), combine);
        auto it = polygons->iterator();
        while (it->hasNext()) {
            auto polygon = it->next();
            auto pieces = polygon->convexDecomposition(delaunay);
            auto pit = pieces->iterator();
            while (pit->hasNext()) {
                auto piece = pit->next();
                fuzzsupport::require(areaOf(piece.get()) > 0, "every convex piece has a positive area");
                fuzzsupport::require(piece->isConvex(), "every piece is convex");
                piece->dispose();
            }
            pieces->clear();
            polygon->dispose();
        }
        polygons->clear();
    } catch (const runtime::Exception&) {
    }
    return 0;
}
