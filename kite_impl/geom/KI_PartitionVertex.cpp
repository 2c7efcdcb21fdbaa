#include "kite_impl/geom/KI_PartitionVertex.h"

#include <algorithm>

namespace kite_impl::geom {

KI_PartitionVertex* KI_PartitionVertex::take() {
    KI_PartitionVertex* v = ki_pool;
    if (v) {
        ki_pool = v->next;
        v->next = nullptr;
        return v;
    }
    v = new KI_PartitionVertex();
    v->id = nextId;
    nextId = int32_t(uint32_t(nextId) + 1u);
    return v;
}

void KI_PartitionVertex::release(KI_PartitionVertex* v) {
    while (v->diagonals.head) v->diagonals.pop();
    v->prev = nullptr;
    v->helper = nullptr;
    v->node = nullptr;
    v->next = ki_pool;
    ki_pool = v;
}

namespace {
// -1 for a positive value, 0 for zero, +1 otherwise (negative or not a number).
int crossSign(double t) { return t > 0 ? -1 : t == 0 ? 0 : 1; }
}  // namespace

void KI_PartitionVertex::sort() {
    KI_PartitionVertex* v = this;
    auto cross = [v](KI_PartitionVertex* a, KI_PartitionVertex* b) {
        return (a->x - v->x) * (b->y - v->y) - (b->x - v->x) * (a->y - v->y);
    };
    const bool convex = crossSign(cross(prev, next)) == 1;
    auto first = [&](KI_PartitionVertex* p, KI_PartitionVertex* q) {
        if (convex) return crossSign(cross(p, q)) == 1;
        const int a = crossSign(cross(v->prev, p));
        const int b = crossSign(cross(v->prev, q));
        if (a * b == 1 || (a * b == 0 && (a == 1 || b == 1))) return crossSign(cross(p, q)) == 1;
        if (a == -1) return false;
        if (b == -1) return true;
        const double dp = (p->x - v->x) * (v->x - v->prev->x) + (p->y - v->y) * (v->y - v->prev->y);
        const double dq = (q->x - v->x) * (v->x - v->prev->x) + (q->y - v->y) * (v->y - v->prev->y);
        if (dp < 0 && dq > 0) return true;
        if (dq < 0 && dp > 0) return false;
        return true;
    };
    if (diagonals.length < 2) return;
    mergeSortList(diagonals, first);
}

double KI_PartitionVertex::rightdistance(KI_PartitionVertex* e, KI_PartitionVertex* v) {
    KI_PartitionVertex* n = e->next;
    const double d = (v->y - e->y) * (n->x - e->x) - (v->x - e->x) * (n->y - e->y);
    return e->y < n->y ? -d : d;
}

bool KI_PartitionVertex::vert_lt(KI_PartitionVertex* e, KI_PartitionVertex* v) {
    KI_PartitionVertex* n = e->next;
    if (v == e || v == n) return true;
    if (e->y == n->y) return v->x >= std::min(e->x, n->x);
    return rightdistance(e, v) <= 0;
}

bool KI_PartitionVertex::edge_lt(KI_PartitionVertex* p, KI_PartitionVertex* q) {
    KI_PartitionVertex* pn = p->next;
    KI_PartitionVertex* qn = q->next;
    if (p == q) return false;
    if (p == qn) return !vert_lt(p, q);
    if (q == pn) return vert_lt(q, p);
    if (p->y == pn->y) {
        if (q->y == qn->y) return std::max(p->x, pn->x) > std::max(q->x, qn->x);
        return rightdistance(q, p) > 0 || rightdistance(q, pn) > 0;
    }
    const double h = rightdistance(p, q);
    const double m = rightdistance(p, qn);
    if (h == 0 && m == 0) return std::max(p->x, pn->x) > std::max(q->x, qn->x);
    if (h * m >= 0) return h < 0 || m < 0;
    const double o = rightdistance(q, p);
    const double t = rightdistance(q, pn);
    if (o * t < 0) return false;
    return o > 0 || t > 0;
}

void KI_PartitionVertex::edge_swap(KI_PartitionVertex* p, KI_PartitionVertex* q) { std::swap(p->node, q->node); }

}  // namespace kite_impl::geom
