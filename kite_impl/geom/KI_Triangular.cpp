#include "kite_impl/geom/KI_Triangular.h"

namespace kite_impl::geom {

namespace {
using TriList = util::ZNPList_T<KI_PartitionVertex>;

KI_PartitionVertex* triPop(TriList* l) { return l->pop_unsafe(); }

// The sweep order of the triangulation: a is met before b going down.
bool triHigher(const KI_PartitionVertex* a, const KI_PartitionVertex* b) {
    return a->y > b->y || (a->y == b->y && a->x > b->x);
}

void triExtremes(KI_PartitionedPoly* P, KI_PartitionVertex*& lo, KI_PartitionVertex*& hi) {
    lo = P->vertices;
    hi = P->vertices;
    for (KI_PartitionVertex* v = P->vertices->next; v != P->vertices; v = v->next) {
        if (v->y < lo->y || (v->y == lo->y && v->x < lo->x)) lo = v;
        if (v->y > hi->y || (v->y == hi->y && v->x > hi->x)) hi = v;
    }
}

// Positive when v lies left of the line from a to b.
double triSide(const KI_PartitionVertex* a, const KI_PartitionVertex* b, const KI_PartitionVertex* v) {
    return (b->x - a->x) * (v->y - a->y) - (b->y - a->y) * (v->x - a->x);
}
}  // namespace

namespace {

enum class TriShape { Bad, Good, Pinched };

// Goes down both chains of P at once. Every vertex must lie on its own side of the other chain's
// edge at its height: the chain through next (west in a ring of positive area) on the right of
// the downward edge of the chain through prev, and the other way round; lying on that edge is
// allowed. Where a vertex of each chain sits at one point the ring meets itself, and the walk
// stops there with the two in w and e.
TriShape triShape(KI_PartitionedPoly* P, KI_PartitionVertex*& w, KI_PartitionVertex*& e) {
    if (!P->vertices || !(KI_PartitionedPoly::signedArea(P->vertices) > 0)) return TriShape::Bad;
    KI_PartitionVertex *lo, *hi;
    triExtremes(P, lo, hi);
    for (KI_PartitionVertex* v = hi; v != lo; v = v->next)
        if (!triHigher(v, v->next)) return TriShape::Bad;
    for (KI_PartitionVertex* v = hi; v != lo; v = v->prev)
        if (!triHigher(v, v->prev)) return TriShape::Bad;
    w = hi->next;  // west chain: w0 above, w below
    KI_PartitionVertex* w0 = hi;
    e = hi->prev;
    KI_PartitionVertex* e0 = hi;
    // Ends: each pass steps w or e one vertex down its chain, and both chains were just walked to lo.
    while (w != lo || e != lo) {
        if (w != e && KI_PartitionedPoly::eq(w, e)) return TriShape::Pinched;
        if (e == lo || (w != lo && triHigher(w, e))) {
            if (triSide(e0, e, w) > 0) return TriShape::Bad;
            w0 = w;
            w = w->next;
        } else {
            if (triSide(w0, w, e) < 0) return TriShape::Bad;
            e0 = e;
            e = e->prev;
        }
    }
    return TriShape::Good;
}

}  // namespace

bool KI_Triangular::triangulable(KI_PartitionedPoly* P) {
    KI_PartitionVertex *w, *e;
    return triShape(P, w, e) == TriShape::Good;
}

KI_PartitionedPoly* KI_Triangular::split_pinch(KI_PartitionedPoly* P) {
    KI_PartitionVertex *w, *e;
    if (triShape(P, w, e) != TriShape::Pinched) return nullptr;
    // Above the pinch the ring goes down the west chain to w and on from e up the east chain;
    // below it, from e down what followed w and back up to e.
    KI_PartitionVertex* belowW = w->next;
    KI_PartitionVertex* aboveE = e->next;
    w->next = aboveE;
    aboveE->prev = w;
    e->next = belowW;
    belowW->prev = e;
    P->vertices = w;
    KI_PartitionedPoly* lower = KI_PartitionedPoly::take();
    lower->vertices = e;
    return lower;
}

KI_PartitionedPoly* KI_Triangular::triangulate(KI_PartitionedPoly* P) {
    if (!queue) queue = new TriList();
    if (!stack) stack = new TriList();
    KI_PartitionVertex *lo, *hi;
    triExtremes(P, lo, hi);
    if (lo == hi) return P;  // a single vertex: nothing to cut
    queue->add(hi);
    KI_PartitionVertex* p = hi->prev;
    KI_PartitionVertex* n = hi->next;
    while (p != lo || n != lo) {
        bool takeN;
        if (p == lo)
            takeN = true;
        else if (n == lo)
            takeN = false;
        else
            takeN = n->y > p->y || (n->y == p->y && n->x > p->x);
        if (takeN) {
            queue->add(n);
            n->rightchain = false;
            n = n->next;
        } else {
            queue->add(p);
            p->rightchain = true;
            p = p->prev;
        }
    }
    queue->add(lo);

    stack->add(triPop(queue));
    KI_PartitionVertex* last = triPop(queue);
    stack->add(last);
    // Ends: each pass takes a vertex off the queue, which only shrinks.
    for (;;) {
        KI_PartitionVertex* v = triPop(queue);
        if (!queue->head) break;
        if (stack->head->elt->rightchain != v->rightchain) {
            // Ends: each pass takes a vertex off the stack.
            for (;;) {
                KI_PartitionVertex* x = triPop(stack);
                if (!stack->head) break;
                KI_PartitionedPoly::add_diagonal(x, v);
            }
            stack->add(last);
        } else {
            KI_PartitionVertex* t = triPop(stack);
            while (stack->head) {
                KI_PartitionVertex* u = stack->head->elt;
                const double B = (t->y - u->y) * (v->x - t->x) - (t->x - u->x) * (v->y - t->y);
                if ((v->rightchain && B >= 0) || (!v->rightchain && B <= 0)) break;
                KI_PartitionedPoly::add_diagonal(u, v);
                t = u;
                stack->pop();
            }
            stack->add(t);
        }
        stack->add(v);
        last = v;
    }
    if (stack->head) stack->pop();
    while (stack->head) {
        KI_PartitionVertex* x = triPop(stack);
        if (stack->head) KI_PartitionedPoly::add_diagonal(hi, x);
    }
    return P;
}

bool KI_Triangular::delaunay(KI_PartitionVertex* A, KI_PartitionVertex* B, KI_PartitionVertex* C,
                             KI_PartitionVertex* D) {
    auto turn = [](KI_PartitionVertex* a, KI_PartitionVertex* b, KI_PartitionVertex* c) {
        // cross(b - a, c - b)
        return (b->x - a->x) * (c->y - b->y) - (b->y - a->y) * (c->x - b->x);
    };
    if (turn(A, B, C) <= 0 || turn(B, C, D) <= 0 || turn(C, D, A) <= 0 || turn(D, A, B) <= 0) return true;
    const double K1 = C->y * D->mag - C->mag * D->y;
    const double K2 = B->y * D->mag - B->mag * D->y;
    const double K3 = B->y * C->mag - B->mag * C->y;
    const double K4 = A->y * D->mag - A->mag * D->y;
    const double K5 = A->y * C->mag - A->mag * C->y;
    const double K6 = A->y * B->mag - B->y * A->mag;
    const double T1 = (B->x * K1 - C->x * K2) + D->x * K3;
    const double T2 = (A->x * K1 - C->x * K4) + D->x * K5;
    const double T3 = (A->x * K2 - B->x * K4) + D->x * K6;
    const double T4 = (A->x * K3 - B->x * K5) + C->x * K6;
    return ((T1 - T2) + T3) - T4 > 0;
}

namespace {

// Puts x into w's list right after the first node holding `after`, or at the head when w's ring
// neighbour is `after`.
void flipSplice(KI_PartitionVertex* w, KI_PartitionVertex* after, KI_PartitionVertex* x) {
    if (w->next == after) {
        w->diagonals.add(x);
        return;
    }
    for (auto* n = w->diagonals.head; n; n = n->next)
        if (n->elt == after) {
            w->diagonals.insert(n, x);
            return;
        }
}

}  // namespace

void KI_Triangular::optimise(KI_PartitionedPoly* P) {
    KI_PartitionVertex* v = P->vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        v->sort();
        v->mag = v->x * v->x + v->y * v->y;
        v = v->next;
    } while (v != P->vertices);
    if (!edgeSet) {
        edgeSet = util::KI_Set_T<KI_PartitionPair>::take();
        edgeSet->lt = &KI_PartitionPair::edge_lt;
        edgeSet->swapped = &KI_PartitionPair::edge_swap;
    }
    KI_PartitionPair* pending = KI_PartitionPair::take();
    v = P->vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        v->diagonals.reverse();
        KI_PartitionVertex* before = v->next;
        for (auto* n = v->diagonals.head; n; n = n->next) {
            KI_PartitionVertex* h = n->elt;
            KI_PartitionVertex* after = n->next ? n->next->elt : v->prev;
            if (h->id >= v->id && !delaunay(v, before, h, after)) {
                KI_PartitionPair* pair = KI_PartitionPair::take();
                pair->a = v;
                pair->b = h;
                pair->id = v->id < h->id ? v->id : h->id;
                pair->di = v->id < h->id ? h->id : v->id;
                pending->add(pair);
                pair->node = edgeSet->insert(pair);
            }
            before = h;
        }
        v = v->next;
    } while (v != P->vertices);

    while (pending->next) {
        KI_PartitionPair* pair = pending->pop_unsafe();
        KI_PartitionVertex* a = pair->a;
        KI_PartitionVertex* b = pair->b;
        KI_PartitionVertex* p = a->next;
        KI_PartitionVertex* q = nullptr;
        bool found = false;
        for (auto* n = a->diagonals.head; n; n = n->next) {
            if (n->elt == b) {
                q = n->next ? n->next->elt : a->prev;
                found = true;
                break;
            }
            p = n->elt;
        }
        if (found) {
            a->diagonals.remove(b);
            b->diagonals.remove(a);
            flipSplice(p, b, q);
            flipSplice(q, a, p);
        }
        edgeSet->remove_node(pair->node);
        KI_PartitionPair::release(pair);
    }
    pending->length = 0;
    pending->modified = pending->pushmod = false;
    KI_PartitionPair::release(pending);
}

}  // namespace kite_impl::geom
