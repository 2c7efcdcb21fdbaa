#include "kite/geom/MarchingSquares.h"

#include <algorithm>
#include <cmath>

#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "runtime/Exception.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include <optional>

RUNTIME_REGISTER_CLASS(kite::geom::MarchingSquares, "kite.geom.MarchingSquares", runtime::Object) {
    using kite::geom::MarchingSquares;
    // The iso function is called with (x, y); a null answer counts as no value.
    c.staticMethod("run", 7, [](runtime::Args a) {
        const runtime::Value fn = a.empty() ? runtime::Value() : a[0];
        MarchingSquares::Iso iso;
        if (const runtime::DynamicFunction* f = fn.asFunction()) {
            iso = [f = *f](double x, double y) -> std::optional<double> {
                const runtime::Value xy[2] = {runtime::Value(x), runtime::Value(y)};
                const runtime::Value r = f(runtime::Args(xy, 2));
                if (r.isNull()) return std::nullopt;
                return r.toFloat();
            };
        }
        return runtime::Value(
            MarchingSquares::run(iso, runtime::arg<kite::geom::AABB*>(a, 1), runtime::arg<kite::geom::Vec2*>(a, 2),
                                 runtime::argOr<int32_t>(a, 3, 2),
                                 // no subgrid, and a new output list, for null
                                 runtime::argOr<kite::geom::Vec2*>(a, 4, nullptr), runtime::argOr<bool>(a, 5, true),
                                 runtime::argOr<kite::geom::GeomPolyList*>(a, 6, nullptr)));
    });
}

namespace kite::geom {

using kite_impl::geom::KI_GeomVert;
using kite_impl::geom::KI_MarchingSquares;

namespace {

// The rings of the runs of one call, moved into the public list afterwards.
KI_MarchingSquares::RingList& marchRings() {
    static KI_MarchingSquares::RingList rings;
    return rings;
}

// Each ring enters at the front of the list's storage, in the order the runs made them.
void moveRings(KI_MarchingSquares::RingList& rings, GeomPolyList* out) {
    rings.reverse();
    while (rings.head) {
        KI_GeomVert* ring = rings.pop_unsafe();
        auto poly = GeomPoly::get();
        poly->ki_inner->vertices = ring;
        if (out->ki_inner->reverse_flag)
            (void)out->push(poly.get());
        else
            (void)out->unshift(poly.get());
    }
}

bool positiveSize(double v) { return v > 0 && std::isfinite(v); }

// A run that throws (from the iso function) leaves the rings of the runs before it: they go back
// to the vertex pool, so the next call starts from an empty scratch list.
void dropRings(KI_MarchingSquares::RingList& rings) {
    while (rings.head) {
        KI_GeomVert* r = rings.pop_unsafe();
        while (r) {
            KI_GeomVert* v = r;
            KI_GeomVert::unlink(r, v);
            KI_GeomVert::free(v);
        }
    }
}

}  // namespace

runtime::Ref<GeomPolyList> MarchingSquares::run(const Iso& iso, AABB* bounds, Vec2* cellsize, int32_t quality,
                                                Vec2* subgrid, bool combine, GeomPolyList* output) {
    if (!bounds || !cellsize) runtime::throwNullReference();
    runtime::Ref<GeomPolyList> ret = output ? runtime::Ref<GeomPolyList>(output) : runtime::make<GeomPolyList>();
    kite_impl::geom::KI_AABB* box = bounds->ki_inner;
    if (box->_validate) box->_validate();
    const double minx = box->minx;
    const double miny = box->miny;
    const double maxx = box->maxx;
    const double maxy = box->maxy;
    const double cw = cellsize->get_x();
    const double ch = cellsize->get_y();
    if (!positiveSize(cw) || !positiveSize(ch)) throw runtime::Exception("Marching squares cell size must be positive");
    // Every cell is sampled and held at once, and every column and row of them walked: the region's
    // columns, rows and cells, from sizes a caller gives, meet the element limit (an empty or
    // reversed region has none; a side from infinity to infinity has no count and is refused).
    const auto count = [](double q) -> int64_t { return std::isnan(q) ? INT64_MAX : runtime::clampToInt32(std::ceil(q)); };
    runtime::limits::product({{count((maxx - minx) / cw), "Marching squares columns"}, {count((maxy - miny) / ch), "Marching squares rows"}},
                             runtime::limits::MaxElements, "Marching squares cells");
    auto& rings = marchRings();
    try {
        if (!subgrid) {
            KI_MarchingSquares::run(iso, minx, miny, maxx, maxy, cw, ch, quality, combine, rings);
        } else {
            const double sx = subgrid->get_x();
            const double sy = subgrid->get_y();
            if (!positiveSize(sx) || !positiveSize(sy)) throw runtime::Exception("Marching squares subgrid size must be positive");
            const double qx = (maxx - minx) / sx;
            const double qy = (maxy - miny) / sy;
            runtime::limits::product({{count(qx), "Marching squares subgrid columns"}, {count(qy), "Marching squares subgrid rows"}},
                                     runtime::limits::MaxElements, "Marching squares subgrid boxes");
            const int32_t nsx = int32_t(qx) + (qx == std::trunc(qx) ? 0 : 1);
            const int32_t nsy = int32_t(qy) + (qy == std::trunc(qy) ? 0 : 1);
            for (int32_t i = 0; i < nsx; ++i) {
                const double x0 = minx + i * sx;
                const double x1 = i == nsx - 1 ? maxx : x0 + sx;
                for (int32_t j = 0; j < nsy; ++j) {
                    const double y0 = miny + j * sy;
                    const double y1 = j == nsy - 1 ? maxy : y0 + sy;
                    KI_MarchingSquares::run(iso, x0, y0, x1, y1, cw, ch, quality, combine, rings);
                }
            }
        }
    } catch (...) {
        dropRings(rings);
        throw;
    }
    moveRings(rings, ret.get());
    cellsize->disposeIfWeak();
    if (subgrid) subgrid->disposeIfWeak();
    return ret;
}

}  // namespace kite::geom
