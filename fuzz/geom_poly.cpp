// Rings of points and their convex pieces. Whatever the ring, every piece is convex with a
// positive area (a ring that is not simple may lose parts, but never yields a piece a physics
// shape cannot be made of). Two kinds of ring:
// - points at strictly increasing angles around the origin, each at its own distance. When no step
//   between neighbours spans half a turn or more (the closing step from the last point back to the
//   first included), the ring is star-shaped around the origin, hence simple, and the pieces cover
//   it: their areas add up to the ring's, whatever the angles and distances (nearly collinear,
//   nearly repeated and needle-thin corners included);
// - any points of a small grid, which repeat, line up, touch and cross as traced outlines and
//   careless input do.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "FuzzSupport.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool delaunay = in.ConsumeBool();
    const bool clockwise = in.ConsumeBool();
    const bool grid = in.ConsumeBool();
    kite::geom::GeomPoly::Vec2Array points;
    double angle = 0;
    double first = 0, last = 0;
    while (grid && in.remaining_bytes() >= 2 && points.size() < 200) {
        const double x = in.ConsumeIntegralInRange(-8, 8);
        const double y = in.ConsumeIntegralInRange(-8, 8);
        points.push_back(kite::geom::Vec2::get(x, y, false));
    }
    while (!grid && in.remaining_bytes() >= 3 && points.size() < 200) {
        angle += (1 + in.ConsumeIntegral<uint8_t>()) / 256.0 * 0.5;
        if (angle >= 2 * M_PI) break;
        if (points.empty()) first = angle;
        last = angle;
        const double radius = 1 + in.ConsumeIntegral<uint16_t>() / 64.0;
        points.push_back(kite::geom::Vec2::get(radius * std::cos(clockwise ? -angle : angle),
                                               radius * std::sin(clockwise ? -angle : angle), false));
    }
    // Every other step is at most half a radian.
    const bool star = !grid && !points.empty() && 2 * M_PI - (last - first) < M_PI;
    try {
        auto polygon = kite::geom::GeomPoly::get(points);
        auto pieces = polygon->convexDecomposition(delaunay);
        auto it = pieces->iterator();
        double sum = 0;
        while (it->hasNext()) {
            auto piece = it->next();
            const double area = kite_impl::geom::KI_GeomVert::signedArea(piece->ki_inner->vertices);
            fuzzsupport::require(area > 0, "every piece has a positive area");
            fuzzsupport::require(piece->isConvex(), "every piece is convex");
            sum += area;
            piece->dispose();
        }
        if (star) {
            // Dropped collinear points and slivers of no area may each cost up to the tolerance of
            // the decomposition's collinear test.
            const double area = std::fabs(kite_impl::geom::KI_GeomVert::signedArea(polygon->ki_inner->vertices));
            fuzzsupport::require(std::fabs(sum - area) <= 1e-6 + 1e-9 * area, "the pieces cover a simple ring");
        }
        pieces->clear();
        polygon->dispose();
    } catch (const runtime::Exception&) {
    }
    return 0;
}
