#include "kite_impl/geom/KI_PartitionedPoly.h"

#include "kite/Config.h"

#include "kite_impl/geom/KI_Ring.h"

namespace kite_impl::geom {

namespace {

// The coincident and collinear passes shared by partition polygons and output rings. Returns
// true when the ring became empty.
template <class V, class Same, class Drop>
bool filterRing(V*& vertices, Same same, Drop drop, bool passForced) {
    const double eps = kite::Config::epsilon;
    V* v = vertices;
    bool first = true;
    // Ends: each pass unlinks a vertex or steps to the next, and the walk stops back at the head.
    for (;;) {
        if (!first && v == vertices) break;
        first = false;
        if (same(v, v->next)) {
            if (v == vertices) {
                vertices = v->next;
                first = true;
            }
            if (passForced && v->forced) v->next->forced = true;
            V* nx = v->next;
            const bool last = ringUnlink(vertices, v);
            drop(v);
            if (last) return true;
            v = nx;
        } else {
            v = v->next;
        }
    }
    bool changed = true;
    // Ends: a round that goes on unlinked a vertex, and the ring holds finitely many.
    while (changed) {
        changed = false;
        v = vertices;
        first = true;
        // Ends: each pass unlinks a vertex or steps to the next, and the walk stops back at the head.
        for (;;) {
            if (!first && v == vertices) break;
            first = false;
            const double c = (v->x - v->prev->x) * (v->next->y - v->y) - (v->y - v->prev->y) * (v->next->x - v->x);
            if (c * c >= eps * eps) {
                v = v->next;
                continue;
            }
            if (v == vertices) {
                vertices = v->next;
                first = true;
            }
            V* nx = v->next;
            const bool last = ringUnlink(vertices, v);
            drop(v);
            changed = true;
            if (last) return true;
            v = nx;
        }
    }
    return vertices == nullptr;
}

template <class V>
double ringArea(const V* r) {
    if (!r) return 0.0;
    double a = 0.0;
    const V* v = r;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        a += v->x * (v->next->y - v->prev->y);
        v = v->next;
    } while (v != r);
    return a * 0.5;
}

}  // namespace

double KI_PartitionedPoly::signedArea(const KI_PartitionVertex* r) { return ringArea(r); }

KI_PartitionedPoly* KI_PartitionedPoly::take() {
    KI_PartitionedPoly* p = ki_pool;
    if (!p) return new KI_PartitionedPoly();
    ki_pool = p->next;
    p->next = nullptr;
    return p;
}

void KI_PartitionedPoly::init(KI_GeomVert* P) {
    if (!P) return;
    const bool positive = KI_GeomVert::signedArea(P) > 0;
    const KI_GeomVert* g = P;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        KI_PartitionVertex* w = KI_PartitionVertex::take();
        w->x = g->x;
        w->y = g->y;
        w->forced = g->forced;
        if (positive)
            ringAppend(vertices, w);
        else
            ringInsertBefore(vertices, w);
        g = g->next;
    } while (g != P);
    remove_collinear_vertices();
}

bool KI_PartitionedPoly::eq(KI_PartitionVertex* a, KI_PartitionVertex* b) {
    const double eps = kite::Config::epsilon;
    const double dx = a->x - b->x;
    const double dy = a->y - b->y;
    return eps * eps > dx * dx + dy * dy;
}

bool KI_PartitionedPoly::remove_collinear_vertices() {
    return filterRing(vertices, &eq, [](KI_PartitionVertex* v) { KI_PartitionVertex::release(v); }, true);
}

void KI_PartitionedPoly::add_diagonal(KI_PartitionVertex* p, KI_PartitionVertex* q) {
    p->diagonals.add(q);
    q->diagonals.add(p);
    q->forced = true;
    p->forced = true;
}

template <class Piece, class Copy, class Finish>
KI_PartitionVertex* KI_PartitionedPoly::walk(KI_PartitionVertex* start, Copy copy, Finish finish) {
    struct Frame {
        KI_PartitionVertex* start;
        Piece piece;
    };
    static std::vector<Frame> frames;  // reused: the walks run one at a time
    // Room for faces nested deeper than a terrain cell's ever are, so that no warm walk grows it.
    if (frames.capacity() == 0) frames.reserve(64);
    const size_t base = frames.size();
    frames.push_back({start, Piece{}});
    KI_PartitionVertex* cur = start;
    // Ends: each pass takes a diagonal off a vertex (each is taken once) or steps along the ring,
    // which brings cur to the innermost face's start within a round.
    for (;;) {
        Frame& f = frames.back();
        copy(f.piece, cur);
        bool closed = false;
        if (cur->diagonals.head) {
            KI_PartitionVertex* h = cur->diagonals.head->elt;
            cur->diagonals.pop();
            if (h == f.start) {
                closed = true;
            } else {
                // The face on the other side of this diagonal is cut off first, from cur itself.
                frames.push_back({cur, Piece{}});
                continue;
            }
        } else {
            cur = cur->next;
        }
        if (!closed && cur == f.start) closed = true;
        while (closed) {
            finish(frames.back().piece);
            frames.pop_back();
            if (frames.size() == base) return cur;
            closed = cur == frames.back().start;
        }
    }
}

KI_PartitionVertex* KI_PartitionedPoly::pull_partitions(KI_PartitionVertex* start, PolyList* ret) {
    struct Piece {
        KI_PartitionedPoly* poly = nullptr;
    };
    return walk<Piece>(
        start,
        [](Piece& p, KI_PartitionVertex* cur) {
            if (!p.poly) p.poly = take();
            KI_PartitionVertex* w = KI_PartitionVertex::take();
            w->x = cur->x;
            w->y = cur->y;
            w->forced = cur->forced;
            ringAppend(p.poly->vertices, w);
        },
        [ret](Piece& p) {
            if (ringArea(p.poly->vertices) != 0) {
                ret->add(p.poly);
                return;
            }
            // A face of no area is dropped; its records go back to their pools.
            p.poly->releaseAll();
            p.poly->next = ki_pool;
            ki_pool = p.poly;
        });
}

KI_PartitionVertex* KI_PartitionedPoly::pull(KI_PartitionVertex* start, RingList* ret) {
    struct Piece {
        KI_GeomVert* ring = nullptr;
    };
    return walk<Piece>(
        start,
        [](Piece& p, KI_PartitionVertex* cur) {
            KI_GeomVert* w = KI_GeomVert::get(cur->x, cur->y);
            KI_GeomVert::append(p.ring, w);
            w->forced = cur->forced;
        },
        [ret](Piece& p) {
            const double eps = kite::Config::epsilon;
            auto drop = [](KI_GeomVert* v) { KI_GeomVert::free(v); };
            const double a = KI_GeomVert::signedArea(p.ring);
            if (a * a < eps * eps) {
                while (p.ring) {
                    KI_GeomVert* v = p.ring;
                    KI_GeomVert::unlink(p.ring, v);
                    drop(v);
                }
                return;
            }
            auto near = [eps](KI_GeomVert* u, KI_GeomVert* v) {
                const double dx = u->x - v->x;
                const double dy = u->y - v->y;
                return dx * dx + dy * dy < eps * eps;
            };
            if (filterRing(p.ring, near, drop, true)) return;
            ret->add(p.ring);
        });
}

void KI_PartitionedPoly::releaseAll() {
    while (vertices) {
        KI_PartitionVertex* v = vertices;
        ringUnlink(vertices, v);
        KI_PartitionVertex::release(v);
    }
}

KI_PartitionedPoly::PolyList* KI_PartitionedPoly::extract_partitions(PolyList* ret) {
    if (!ret) ret = new PolyList();
    if (!vertices) return ret;
    KI_PartitionVertex* v = vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        v->sort();
        v = v->next;
    } while (v != vertices);
    pull_partitions(vertices, ret);
    releaseAll();
    PolyList::Node* pre = nullptr;
    PolyList::Node* cur = ret->head;
    while (cur) {
        KI_PartitionedPoly* piece = cur->elt;
        if (piece->remove_collinear_vertices()) {
            cur = ret->erase(pre);
            piece->next = ki_pool;
            ki_pool = piece;
        } else {
            pre = cur;
            cur = cur->next;
        }
    }
    return ret;
}

KI_PartitionedPoly::RingList* KI_PartitionedPoly::extract(RingList* ret) {
    if (!ret) ret = new RingList();
    if (!vertices) return ret;
    KI_PartitionVertex* v = vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        v->sort();
        v = v->next;
    } while (v != vertices);
    pull(vertices, ret);
    releaseAll();
    return ret;
}

}  // namespace kite_impl::geom
