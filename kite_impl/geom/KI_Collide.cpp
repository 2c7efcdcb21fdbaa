#include "kite_impl/geom/KI_Collide.h"

#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"

namespace kite_impl::geom {

using shape::KI_Circle;
using shape::KI_Edge;
using shape::KI_Polygon;
using shape::KI_Shape;

namespace {

double edgeDot(const KI_Edge* e, double x, double y) { return e->gnormx * x + e->gnormy * y; }

// No vertex of q lies beyond an edge of p.
bool polyNoSeparatingEdge(const KI_Polygon* p, const KI_Polygon* q) {
    for (auto* n = p->edges.head; n; n = n->next) {
        const KI_Edge* e = n->elt;
        double lo = 0;
        bool first = true;
        for (const KI_Vec2* v = q->gverts->next; v; v = v->next) {
            const double d = edgeDot(e, v->x, v->y);
            if (first || d < lo) lo = d;
            first = false;
        }
        if (lo - e->gprojection > 0) return false;
    }
    return true;
}

bool circlePolygonOverlap(const KI_Circle* c, const KI_Polygon* p) {
    const double cx = c->worldCOMx, cy = c->worldCOMy, r = c->radius;
    const KI_Edge* best = nullptr;
    const KI_Vec2* bestA = nullptr;
    double max = 0;
    const KI_Vec2* v = p->gverts->next;
    for (auto* n = p->edges.head; n && v; n = n->next, v = v->next) {
        const KI_Edge* e = n->elt;
        const double sep = edgeDot(e, cx, cy) - e->gprojection - r;
        if (sep > 0) return false;
        if (!best || sep > max) {
            max = sep;
            best = e;
            bestA = v;
        }
    }
    if (!best) return false;  // a polygon without edges has nothing to touch
    const KI_Vec2* B = bestA->next ? bestA->next : p->gverts->next;
    const double nx = best->gnormx, ny = best->gnormy;
    auto tau = [nx, ny](double x, double y) { return nx * y - ny * x; };
    const double tc = tau(cx, cy);
    auto within = [cx, cy, r](const KI_Vec2* q) {
        const double dx = q->x - cx, dy = q->y - cy;
        return dx * dx + dy * dy <= r * r;
    };
    if (tau(bestA->x, bestA->y) >= tc) return within(bestA);
    if (tc >= tau(B->x, B->y)) return within(B);
    return true;
}

}  // namespace

bool KI_Collide::testCollide(const KI_Shape* s1, const KI_Shape* s2) {
    if (s2->type == 0) {
        const KI_Circle* a = s1->circle;
        const KI_Circle* b = s2->circle;
        const double dx = b->worldCOMx - a->worldCOMx, dy = b->worldCOMy - a->worldCOMy;
        const double rr = a->radius + b->radius;
        return rr * rr >= dx * dx + dy * dy;
    }
    if (s1->type == 0) return circlePolygonOverlap(s1->circle, s2->polygon);
    return polyNoSeparatingEdge(s1->polygon, s2->polygon) && polyNoSeparatingEdge(s2->polygon, s1->polygon);
}

bool KI_Collide::testCollide_safe(const KI_Shape* s1, const KI_Shape* s2) {
    if (s2->type == 0) return testCollide(s2, s1);
    return testCollide(s1, s2);
}

bool KI_Collide::containTest(const KI_Shape* s1, const KI_Shape* s2) {
    const KI_AABB& a = *s1->aabb;
    const KI_AABB& b = *s2->aabb;
    if (!(b.minx >= a.minx && b.miny >= a.miny && a.maxx >= b.maxx && a.maxy >= b.maxy)) return false;
    if (s1->type == 0) {
        const KI_Circle* c1 = s1->circle;
        if (s2->type == 0) {
            const KI_Circle* c2 = s2->circle;
            const double dr = c1->radius - c2->radius;
            const double dx = c2->worldCOMx - c1->worldCOMx, dy = c2->worldCOMy - c1->worldCOMy;
            return dr * dr >= dx * dx + dy * dy;
        }
        const double r2 = c1->radius * c1->radius;
        for (const KI_Vec2* v = s2->polygon->gverts->next; v; v = v->next) {
            const double dx = v->x - c1->worldCOMx, dy = v->y - c1->worldCOMy;
            if (dx * dx + dy * dy > r2) return false;
        }
        return true;
    }
    const KI_Polygon* p1 = s1->polygon;
    if (s2->type == 0) {
        const KI_Circle* c2 = s2->circle;
        for (auto* n = p1->edges.head; n; n = n->next)
            if (!(n->elt->gprojection >= edgeDot(n->elt, c2->worldCOMx, c2->worldCOMy) + c2->radius)) return false;
        return true;
    }
    for (auto* n = p1->edges.head; n; n = n->next) {
        double max = -1e100;
        for (const KI_Vec2* v = s2->polygon->gverts->next; v; v = v->next) {
            const double d = edgeDot(n->elt, v->x, v->y);
            if (d > max) max = d;
        }
        if (max > n->elt->gprojection) return false;
    }
    return true;
}

}  // namespace kite_impl::geom
