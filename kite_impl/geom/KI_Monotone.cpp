#include "kite_impl/geom/KI_Monotone.h"

#include <cmath>

namespace kite_impl::geom {

namespace {

enum : int32_t { VT_START = 0, VT_END = 1, VT_MERGE = 2, VT_SPLIT = 3, VT_REGULAR = 4 };

using EdgeSet = util::KI_Set_T<KI_PartitionVertex>;

EdgeSet* edgeLeftmost(EdgeSet* n) {
    while (n && n->prev) n = n->prev;
    return n;
}

EdgeSet* edgeSuccessor(EdgeSet* n) {
    if (n->next) return edgeLeftmost(n->next);
    while (n->parent && n->parent->next == n) n = n->parent;
    return n->parent;
}

// The first edge in set order that v does not lie right of, or null.
KI_PartitionVertex* edgeLeftOf(EdgeSet* edges, KI_PartitionVertex* v) {
    for (EdgeSet* n = edgeLeftmost(edges->parent); n; n = edgeSuccessor(n))
        if (!KI_PartitionVertex::vert_lt(n->data, v)) return n->data;
    return nullptr;
}

void insertEdge(EdgeSet* edges, KI_PartitionVertex* v) {
    v->node = edges->insert(v);
    v->helper = v;
}

void removeEdge(EdgeSet* edges, KI_PartitionVertex* u) {
    if (!u->node) return;  // never entered: only for input that is not simple
    edges->remove_node(u->node);
    u->node = nullptr;
}

void joinMergeHelper(KI_PartitionVertex* v, KI_PartitionVertex* u) {
    if (u->helper && u->helper->type == VT_MERGE) KI_PartitionedPoly::add_diagonal(v, u->helper);
}

}  // namespace

void KI_Monotone::bisector(KI_PartitionVertex* v, double& bx, double& by) {
    const double e0x = v->x - v->prev->x, e0y = v->y - v->prev->y;
    const double e1x = v->next->x - v->x, e1y = v->next->y - v->y;
    double x = -(e0y + e1y), y = e0x + e1x;
    const double len = std::sqrt(x * x + y * y);
    x /= len;
    y /= len;
    if (e0x * e1y - e0y * e1x < 0) {
        x = -x;
        y = -y;
    }
    bx = x;
    by = y;
}

bool KI_Monotone::below(KI_PartitionVertex* p, KI_PartitionVertex* q) {
    if (p->y < q->y) return true;
    if (q->y < p->y) return false;
    if (p->x < q->x) return true;
    if (q->x < p->x) return false;
    double bpx, bpy, bqx, bqy;
    bisector(p, bpx, bpy);
    bisector(q, bqx, bqy);
    bpx += p->x;
    bpy += p->y;
    bqx += q->x;
    bqy += q->y;
    return bqx > bpx || (bqx == bpx && bqy > bpy);
}

bool KI_Monotone::left_vertex(KI_PartitionVertex* v) {
    return v->y < v->prev->y || (v->y == v->prev->y && v->y > v->next->y);
}

KI_PartitionedPoly* KI_Monotone::decompose(KI_GeomVert* P, KI_PartitionedPoly* poly) {
    if (!poly)
        poly = new KI_PartitionedPoly(P);
    else
        poly->init(P);
    if (!poly->vertices) return poly;

    if (!queue) queue = new util::ZNPList_T<KI_PartitionVertex>();
    KI_PartitionVertex* v = poly->vertices;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        queue->add(v);
        // Pooled vertices carry the set node and helper of an earlier sweep.
        v->node = nullptr;
        v->helper = nullptr;
        const double t = (v->prev->y - v->y) * (v->next->x - v->x) - (v->prev->x - v->x) * (v->next->y - v->y);
        if (below(v->prev, v))
            v->type = below(v->next, v) ? (t > 0 ? VT_START : VT_SPLIT) : VT_REGULAR;
        else
            v->type = below(v, v->next) ? (t > 0 ? VT_END : VT_MERGE) : VT_REGULAR;
        v = v->next;
    } while (v != poly->vertices);
    mergeSortList(*queue, [](KI_PartitionVertex* p, KI_PartitionVertex* q) { return below(q, p); });

    if (!edges) {
        edges = EdgeSet::take();
        edges->lt = &KI_PartitionVertex::edge_lt;
        edges->swapped = &KI_PartitionVertex::edge_swap;
    }
    while (queue->head) {
        v = queue->pop_unsafe();
        switch (v->type) {
            case VT_START:
                insertEdge(edges, v);
                break;
            case VT_END:
                joinMergeHelper(v, v->prev);
                removeEdge(edges, v->prev);
                break;
            case VT_MERGE: {
                joinMergeHelper(v, v->prev);
                removeEdge(edges, v->prev);
                if (!edges->empty()) {
                    if (KI_PartitionVertex* e = edgeLeftOf(edges, v)) {
                        joinMergeHelper(v, e);
                        e->helper = v;
                    }
                }
                break;
            }
            case VT_SPLIT: {
                if (!edges->empty()) {
                    KI_PartitionVertex* e = edgeLeftOf(edges, v);
                    if (e && e->helper) {
                        KI_PartitionedPoly::add_diagonal(v, e->helper);
                        e->helper = v;
                    }
                }
                insertEdge(edges, v);
                break;
            }
            default:
                if (left_vertex(v)) {
                    joinMergeHelper(v, v->prev);
                    removeEdge(edges, v->prev);
                    insertEdge(edges, v);
                } else if (KI_PartitionVertex* e = edgeLeftOf(edges, v)) {
                    joinMergeHelper(v, e);
                    e->helper = v;
                }
                break;
        }
    }
    // Empty for a simple polygon; other input may leave edges behind, which must not reach the
    // next sweep.
    while (!edges->empty()) removeEdge(edges, edges->parent->data);
    return poly;
}

}  // namespace kite_impl::geom
