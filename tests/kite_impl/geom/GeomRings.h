// Helpers of the geometry tests: ring contents as plain points, and handing whole rings and ring
// lists back to the vertex pool so that every test leaves the pools usable.
#pragma once

#include <utility>
#include <vector>

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/util/ZNPList_T.h"

namespace geomtest {

using kite_impl::geom::KI_GeomVert;
using RingList = kite_impl::util::ZNPList_T<KI_GeomVert>;
using Pts = std::vector<std::pair<double, double>>;

inline KI_GeomVert* makeRing(const Pts& pts) {
    KI_GeomVert* r = nullptr;
    for (auto [x, y] : pts) KI_GeomVert::append(r, KI_GeomVert::get(x, y));
    return r ? r->next : nullptr;
}

inline Pts points(const KI_GeomVert* r) {
    Pts out;
    if (!r) return out;
    const KI_GeomVert* v = r;
    do {
        out.emplace_back(v->x, v->y);
        v = v->next;
    } while (v != r);
    return out;
}

// The ring's points starting at the vertex equal to (x, y); empty when there is none.
inline Pts pointsFrom(const KI_GeomVert* r, double x, double y) {
    Pts p = points(r);
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i].first == x && p[i].second == y) {
            Pts out(p.begin() + long(i), p.end());
            out.insert(out.end(), p.begin(), p.begin() + long(i));
            return out;
        }
    return {};
}

inline int ringSize(const KI_GeomVert* r) { return int(points(r).size()); }

inline void freeRing(KI_GeomVert* r) {
    while (r) {
        KI_GeomVert* v = r;
        KI_GeomVert::unlink(r, v);
        KI_GeomVert::free(v);
    }
}

inline std::vector<KI_GeomVert*> rings(const RingList& l) {
    std::vector<KI_GeomVert*> out;
    for (auto* n = l.head; n; n = n->next) out.push_back(n->elt);
    return out;
}

inline void freeAll(RingList& l) {
    while (l.head) freeRing(l.pop_unsafe());
}

}  // namespace geomtest
