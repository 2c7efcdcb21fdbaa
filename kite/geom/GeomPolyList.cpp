#include "kite/geom/GeomPolyList.h"

#include "kite/geom/GeomPoly.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::geom::GeomPolyList, "kite.geom.GeomPolyList", runtime::Object) {
    kite::util::registerListOperations(
        c, {"ki_inner", "length", "at", "push", "unshift", "pop", "shift", "clear", "toString", "iterator", "add"});
}

namespace kite::geom {

namespace {
[[maybe_unused]] const runtime::ClassInfo& geomPolyIteratorClass =
    kite::util::registerIteratorClass<GeomPolyListTraits>("kite.geom.GeomPolyIterator");
}

runtime::Ref<GeomPoly> GeomPolyListTraits::outerOf(kite_impl::geom::KI_GeomPoly* e) {
    return e ? runtime::Ref<GeomPoly>(e->outer) : nullptr;
}

kite_impl::geom::KI_GeomPoly* GeomPolyListTraits::innerOf(GeomPoly* p) { return p ? p->ki_inner : nullptr; }

// One reference per listing, so a polygon listed twice stays alive until it left both places.
void GeomPolyListTraits::onInserted(GeomPoly* p) {
    if (p) p->retain();
}

void GeomPolyListTraits::onRemoved(GeomPoly* p) { p->release(); }

void GeomPolyList::clear() {
    Record& r = *ki_inner;
    r.valmod();
    if (!r.inner->head) return;
    if (r.subber || r.dontremove || r.reverse_flag || !r.ownsInner()) {
        kite::util::TList<GeomPolyListTraits>::clear();
        return;
    }
    r.modify_test();
    while (r.inner->head) {
        // Held until it is unlinked: the list's reference may be the last one.
        runtime::Ref<GeomPoly> p = GeomPolyListTraits::outerOf(r.inner->head->elt);
        r.inner->pop();
        if (p) GeomPolyListTraits::onRemoved(p.get());
    }
    r.invalidate();
}

void GeomPolyListTraits::releaseElements(kite_impl::util::ZNPList_T<kite_impl::geom::KI_GeomPoly>& list) {
    for (auto* n = list.head; n; n = n->next)
        if (n->elt) n->elt->outer->release();
}

}  // namespace kite::geom
