// The internal record of one public editable polygon: its owner and its vertex ring.
#pragma once

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/util/KI_Recycler.h"

namespace kite::geom {
class GeomPoly;
}

namespace kite_impl::geom {

struct KI_GeomPoly {
    KITE_RECYCLED_MEMORY
    kite::geom::GeomPoly* outer = nullptr;
    // The designated vertex of the ring, null for a polygon without vertices.
    KI_GeomVert* vertices = nullptr;

    explicit KI_GeomPoly(kite::geom::GeomPoly* outer) : outer(outer) {}
};

}  // namespace kite_impl::geom
