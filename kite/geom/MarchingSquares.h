// The public face of the iso-surface polygoniser: traces where an iso function is negative over a
// box into polygons. The terrain rebuild calls it per cell, then decomposes each polygon.
// Not re-entrant: the iso function must not start another run.
#pragma once

#include <cstdint>

#include "kite_impl/geom/KI_MarchingSquares.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite::geom {

class AABB;
class GeomPolyList;
class Vec2;

class MarchingSquares : public runtime::Object {
    RUNTIME_CLASS(MarchingSquares);

public:
    using Iso = kite_impl::geom::KI_MarchingSquares::Iso;

    MarchingSquares() = delete;

    // Cells of cellsize over bounds; with a subgrid, each sub-box is an independent run (nothing
    // merges across its borders). Polygons go to the front of `output` (a new list when null),
    // which is returned. Weak cellsize and subgrid vectors are consumed. A cell size or subgrid
    // size that is not a positive number is refused: the run would never end or would size its
    // grid without bound.
    static runtime::Ref<GeomPolyList> run(const Iso& iso, AABB* bounds, Vec2* cellsize, int32_t quality = 2,
                                          Vec2* subgrid = nullptr, bool combine = true,
                                          GeomPolyList* output = nullptr);
};

}  // namespace kite::geom
