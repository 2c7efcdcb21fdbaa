#include "kite_impl/geom/KI_GeomVert.h"

#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Ring.h"
#include "kite_impl/geom/KI_Vec2.h"

namespace kite_impl::geom {

KI_GeomVert* KI_GeomVert::get(double x, double y) {
    KI_GeomVert* v = ki_pool;
    if (v) {
        ki_pool = v->next;
        v->next = nullptr;
    } else {
        v = new KI_GeomVert();
    }
    v->x = x;
    v->y = y;
    v->forced = false;
    return v;
}

void KI_GeomVert::free(KI_GeomVert* v) {
    if (v->wrap) {
        if (v->wrap->ki_inner) v->wrap->ki_inner->_inuse = false;
        v->wrap->dispose();
        v->wrap = nullptr;
    }
    v->prev = nullptr;
    v->next = ki_pool;
    ki_pool = v;
}

void KI_GeomVert::append(KI_GeomVert*& r, KI_GeomVert* w) { ringAppend(r, w); }

void KI_GeomVert::insertBefore(KI_GeomVert*& r, KI_GeomVert* w) { ringInsertBefore(r, w); }

void KI_GeomVert::unlink(KI_GeomVert*& r, KI_GeomVert* v) { ringUnlink(r, v); }

double KI_GeomVert::signedArea(const KI_GeomVert* r) {
    if (!r) return 0.0;
    double a = 0.0;
    const KI_GeomVert* v = r;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        a += v->x * (v->next->y - v->prev->y);
        v = v->next;
    } while (v != r);
    return a * 0.5;
}

}  // namespace kite_impl::geom
