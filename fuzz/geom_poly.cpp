// A simple polygon -> its convex pieces. The input gives a star-shaped ring: points at strictly
// increasing angles around the origin, no two more than half a turn apart (the closing step
// included), each at its own distance, which is always simple. For it the decomposition promises
// convex pieces of positive area, whatever the angles and distances (nearly collinear, nearly
// repeated and needle-thin corners included). Rings that are not simple have no promised result.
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
    kite::geom::GeomPoly::Vec2Array points;
    double angle = 0;
    while (in.remaining_bytes() >= 3 && points.size() < 200) {
        angle += (1 + in.ConsumeIntegral<uint8_t>()) / 256.0 * 0.5;
        if (angle >= 2 * M_PI) break;
        const double radius = 1 + in.ConsumeIntegral<uint16_t>() / 64.0;
        points.push_back(kite::geom::Vec2::get(radius * std::cos(clockwise ? -angle : angle),
                                               radius * std::sin(clockwise ? -angle : angle), false));
    }
    if (angle <= M_PI) return 0;  // the closing step would span more than half a turn
    try {
        auto polygon = kite::geom::GeomPoly::get(points);
        auto pieces = polygon->convexDecomposition(delaunay);
        auto it = pieces->iterator();
        while (it->hasNext()) {
            auto piece = it->next();
            fuzzsupport::require(kite_impl::geom::KI_GeomVert::signedArea(piece->ki_inner->vertices) > 0,
                                 "every piece has a positive area");
            fuzzsupport::require(piece->isConvex(), "every piece is convex");
            piece->dispose();
        }
        pieces->clear();
        polygon->dispose();
    } catch (const runtime::Exception&) {
    }
    return 0;
}
