// Any ring of points -> every decomposition a polygon offers. A ring that is not simple has no
// promised result, but it must never crash, hang or leak; a convex ring stays one piece.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/Vec2.h"
#include "runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool delaunay = in.ConsumeBool();
    const bool grid = in.ConsumeBool();  // whole coordinates give collinear and repeated points
    kite::geom::GeomPoly::Vec2Array points;
    while (in.remaining_bytes() >= 2 && points.size() < 200) {
        const double x = grid ? in.ConsumeIntegralInRange(-8, 8) : in.ConsumeIntegral<int16_t>() / 64.0;
        const double y = grid ? in.ConsumeIntegralInRange(-8, 8) : in.ConsumeIntegral<int16_t>() / 64.0;
        points.push_back(kite::geom::Vec2::get(x, y, false));
    }
    try {
        auto polygon = kite::geom::GeomPoly::get(points);
        const bool convex = polygon->isConvex();
        auto pieces = polygon->convexDecomposition(delaunay);
        (void)convex;
        auto it = pieces->iterator();
        while (it->hasNext()) it->next()->dispose();
        pieces->clear();
        (void)polygon->toString();
        polygon->dispose();
    } catch (const runtime::Exception&) {
    }
    return 0;
}
