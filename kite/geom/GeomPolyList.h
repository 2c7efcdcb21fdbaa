// Public list of editable polygons (record: kite_impl::util::KI_GeomPolyList): the output of
// marching squares and of GeomPoly.convexDecomposition. It keeps its polygons alive while they are
// listed, but never disposes them: clear() only empties it.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_GeomPoly;
}

namespace kite::geom {

class GeomPoly;
class GeomPolyList;

struct GeomPolyListTraits {
    using Elt = kite_impl::geom::KI_GeomPoly;
    using Pub = GeomPoly;
    using PubList = GeomPolyList;
    [[nodiscard]] static runtime::Ref<GeomPoly> outerOf(kite_impl::geom::KI_GeomPoly* e);
    [[nodiscard]] static kite_impl::geom::KI_GeomPoly* innerOf(GeomPoly* p);
    static void onInserted(GeomPoly* p);
    static void onRemoved(GeomPoly* p);
    static void releaseElements(kite_impl::util::ZNPList_T<kite_impl::geom::KI_GeomPoly>& list);
};

class GeomPolyList : public kite::util::TList<GeomPolyListTraits> {
    RUNTIME_CLASS(GeomPolyList);

public:
    // Empties the list in one pass over it: each polygon leaves from the head and drops the
    // list's reference, however long the list is. A list with removal hooks or read reversed
    // removes through the general path.
    void clear() override;
};
using GeomPolyIterator = kite::util::TIterator<GeomPolyListTraits>;

}  // namespace kite::geom
