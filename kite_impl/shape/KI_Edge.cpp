#include "kite_impl/shape/KI_Edge.h"

#include <cmath>

#include "kite/geom/Vec2.h"
#include "kite/shape/Edge.h"
#include "kite_impl/geom/KI_Vec2.h"

namespace kite_impl::shape {

KI_Edge* KI_Edge::take() {
    KI_Edge* e = ki_pool;
    if (!e) return new KI_Edge();
    ki_pool = e->next;
    e->next = nullptr;
    return e;
}

void KI_Edge::giveBack(KI_Edge* e) {
    e->polygon = nullptr;
    e->next = ki_pool;
    ki_pool = e;
}

runtime::Ref<kite::shape::Edge> KI_Edge::wrapper() {
    if (!outer) {
        internal = true;
        ki_outer = runtime::make<kite::shape::Edge>();
        internal = false;
        outer = ki_outer.get();
        outer->ki_inner = this;
    }
    return runtime::Ref<kite::shape::Edge>(outer);
}

void KI_Edge::localAxis(geom::KI_Vec2* u, geom::KI_Vec2* w) {
    lp0 = u;
    lp1 = w;
    const double dx = u->x - w->x;
    const double dy = u->y - w->y;
    length = std::sqrt(dx * dx + dy * dy);
    const double k = 1.0 / length;
    lnormx = -dy * k;
    lnormy = dx * k;
    lprojection = lnormx * u->x + lnormy * u->y;
    if (wrap_lnorm && wrap_lnorm->ki_inner) {
        wrap_lnorm->ki_inner->x = lnormx;
        wrap_lnorm->ki_inner->y = lnormy;
    }
}

void KI_Edge::publishGnorm_() {
    if (wrap_gnorm->ki_inner) {
        wrap_gnorm->ki_inner->x = gnormx;
        wrap_gnorm->ki_inner->y = gnormy;
    }
}

}  // namespace kite_impl::shape
