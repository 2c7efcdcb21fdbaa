#include "kite/geom/GeomPolyList.h"

#include "kite/geom/GeomPoly.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::geom::GeomPolyList, "kite.geom.GeomPolyList", runtime::Object) {
    using L = kite::geom::GeomPolyList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::geom {

runtime::Ref<GeomPoly> GeomPolyListTraits::outerOf(kite_impl::geom::KI_GeomPoly* e) {
    return e ? runtime::Ref<GeomPoly>(e->outer) : nullptr;
}

kite_impl::geom::KI_GeomPoly* GeomPolyListTraits::innerOf(GeomPoly* p) { return p ? p->ki_inner : nullptr; }

// One reference per listing, so a polygon listed twice stays alive until it left both places.
void GeomPolyListTraits::onInserted(GeomPoly* p) {
    if (p) p->retain();
}

void GeomPolyListTraits::onRemoved(GeomPoly* p, bool) { p->release(); }

void GeomPolyListTraits::releaseElements(kite_impl::util::ZNPList_T<kite_impl::geom::KI_GeomPoly>& list) {
    for (auto* n = list.head; n; n = n->next)
        if (n->elt) n->elt->outer->release();
}

}  // namespace kite::geom
