// Fluid overlap: the region common to a fluid shape and another shape. Containment is decided
// first (the common cases cost a pass or two over the edges); otherwise the region's corners are
// found in boundary order: two convex polygons by clipping one against the other's edges, a
// circle and a polygon by following the polygon's edges through the disk, with a circular
// segment for every stretch where the boundary follows the circle.
#include <cmath>
#include <vector>

#include "kite/Config.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/geom/KI_Collide.h"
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

struct FlowPoint {
    double x, y;
    bool arcAfter;  // the boundary follows the circle from this point to the next
};

// Scratch reused from call to call: it grows to the largest region seen and then stays.
std::vector<FlowPoint> flowRegion;
std::vector<FlowPoint> flowClip;

double flowDot(const KI_Edge* e, double x, double y) { return e->gnormx * x + e->gnormy * y; }

bool flowResult(dynamics::KI_FluidArbiter* arb, double area, double cx, double cy) {
    arb->overlap = area;
    arb->centroidx = cx;
    arb->centroidy = cy;
    return true;
}

bool flowShapeResult(dynamics::KI_FluidArbiter* arb, KI_Shape* s) {
    s->validate_worldCOM();
    return flowResult(arb, s->area, s->worldCOMx, s->worldCOMy);
}

// Marks the vertices of q beyond some edge of p; false when an edge of p separates them.
bool flowMark(const KI_Polygon* p, const KI_Polygon* q, bool& anyOutside) {
    const double eps = kite::Config::epsilon;
    anyOutside = false;
    for (auto* n = p->edges.head; n; n = n->next) {
        const KI_Edge* e = n->elt;
        double min = 0;
        bool first = true;
        for (const KI_Vec2* v = q->gverts->next; v; v = v->next) {
            const double d = flowDot(e, v->x, v->y);
            if (d >= e->gprojection + eps) anyOutside = true;
            if (first || d < min) min = d;
            first = false;
        }
        if (min - e->gprojection > 0) return false;
    }
    return true;
}

// Area and first moments of the closed polygon through the points, in order.
void flowPolygonPart(const std::vector<FlowPoint>& pts, double& area, double& mx, double& my) {
    double a = 0, sx = 0, sy = 0;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const FlowPoint& p = pts[i];
        const FlowPoint& q = pts[(i + 1) % n];
        const double w = p.x * q.y - q.x * p.y;
        a += w;
        sx += (p.x + q.x) * w;
        sy += (p.y + q.y) * w;
    }
    area = 0.5 * a;
    mx = sx / 6;
    my = sy / 6;
}

bool flowCircles(const KI_Circle* a, const KI_Circle* b, dynamics::KI_FluidArbiter* arb) {
    const double eps = kite::Config::epsilon;
    const double r1 = a->radius, r2 = b->radius;
    const double dx = b->worldCOMx - a->worldCOMx, dy = b->worldCOMy - a->worldCOMy;
    const double d2 = dx * dx + dy * dy;
    // Circles that only touch share no area (their lens centroid would divide by zero).
    if ((r1 + r2) * (r1 + r2) <= d2) return false;
    if (d2 < eps * eps) {
        return r2 <= r1 ? flowResult(arb, b->area, b->worldCOMx, b->worldCOMy)
                        : flowResult(arb, a->area, a->worldCOMx, a->worldCOMy);
    }
    const double L = std::sqrt(d2);
    const double x = (L - (r2 * r2 - r1 * r1) / L) * 0.5;
    if (x <= -r1) return flowResult(arb, a->area, a->worldCOMx, a->worldCOMy);
    const double y = L - x;
    if (y <= -r2) return flowResult(arb, b->area, b->worldCOMx, b->worldCOMy);
    const double al = x / r1, sa = std::sqrt(1 - al * al), ta = std::acos(al);
    const double P1 = (ta * r1 - sa * x) * r1;
    const double g1 = (r1 * (2.0 / 3.0) * sa * sa * sa) / (ta - sa * al);
    const double be = y / r2, sb = std::sqrt(1 - be * be), tb = std::acos(be);
    const double P2 = (tb * r2 - sb * y) * r2;
    const double g2 = (r2 * (2.0 / 3.0) * sb * sb * sb) / (tb - sb * be);
    const double P = P1 + P2;
    const double k = ((L - g2) * P2 + g1 * P1) / P / L;
    return flowResult(arb, P, a->worldCOMx + dx * k, a->worldCOMy + dy * k);
}

bool flowPolygons(KI_Polygon* p1, KI_Polygon* p2, dynamics::KI_FluidArbiter* arb) {
    bool marked = false;
    if (!flowMark(p1, p2, marked)) return marked ? false : flowShapeResult(arb, p2);
    if (!marked) return flowShapeResult(arb, p2);
    if (!flowMark(p2, p1, marked)) return marked ? false : flowShapeResult(arb, p1);
    if (!marked) return flowShapeResult(arb, p1);
    // Both convex: clip p2 against every edge of p1.
    flowRegion.clear();
    for (const KI_Vec2* v = p2->gverts->next; v; v = v->next) flowRegion.push_back({v->x, v->y, false});
    for (auto* n = p1->edges.head; n && !flowRegion.empty(); n = n->next) {
        const KI_Edge* e = n->elt;
        flowClip.clear();
        const size_t m = flowRegion.size();
        for (size_t i = 0; i < m; ++i) {
            const FlowPoint& a = flowRegion[i];
            const FlowPoint& b = flowRegion[(i + 1) % m];
            const double da = flowDot(e, a.x, a.y) - e->gprojection;
            const double db = flowDot(e, b.x, b.y) - e->gprojection;
            if (da <= 0) flowClip.push_back(a);
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const double t = da / (da - db);
                flowClip.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, false});
            }
        }
        flowRegion.swap(flowClip);
    }
    if (flowRegion.size() < 3) return false;
    double area, mx, my;
    flowPolygonPart(flowRegion, area, mx, my);
    if (!(area > 0)) return false;
    return flowResult(arb, area, mx / area, my / area);
}

bool flowCirclePolygon(KI_Circle* c, KI_Polygon* p, dynamics::KI_FluidArbiter* arb) {
    const double eps = kite::Config::epsilon;
    const double cx = c->worldCOMx, cy = c->worldCOMy, r = c->radius;
    bool anyCrossed = false;
    const KI_Edge* best = nullptr;
    const KI_Vec2* bestA = nullptr;
    double bestSep = 0;
    const KI_Vec2* v = p->gverts->next;
    for (auto* n = p->edges.head; n && v; n = n->next, v = v->next) {
        const KI_Edge* e = n->elt;
        const double d = flowDot(e, cx, cy);
        if (d > r + e->gprojection) return false;
        if (d + r > e->gprojection + eps) anyCrossed = true;
        const double sep = d - (e->gprojection + r);
        if (!best || sep > bestSep) {
            best = e;
            bestA = v;
            bestSep = sep;
        }
    }
    if (!best) return false;
    if (!anyCrossed) return flowResult(arb, c->area, cx, cy);
    // Beyond a corner that lies outside the circle: no overlap.
    const KI_Vec2* B = bestA->next ? bestA->next : p->gverts->next;
    const double Nx = best->gnormx, Ny = best->gnormy;
    auto tau = [Nx, Ny](double x, double y) { return Nx * y - Ny * x; };
    auto dist2 = [cx, cy](const KI_Vec2* q) { return (q->x - cx) * (q->x - cx) + (q->y - cy) * (q->y - cy); };
    const double tc = tau(cx, cy);
    if (tau(bestA->x, bestA->y) >= tc && dist2(bestA) > r * r) return false;
    if (tau(bestA->x, bestA->y) < tc && tc >= tau(B->x, B->y) && dist2(B) > r * r) return false;
    bool allInside = true;
    for (const KI_Vec2* q = p->gverts->next; q; q = q->next)
        if (dist2(q) > r * r) allInside = false;
    if (allInside) return flowShapeResult(arb, p);

    // Each edge's stretch inside the disk, in ring order.
    flowRegion.clear();
    for (const KI_Vec2* P = p->gverts->next; P; P = P->next) {
        const KI_Vec2* Q = P->next ? P->next : p->gverts->next;
        const double Dx = Q->x - P->x, Dy = Q->y - P->y;
        const double a = Dx * Dx + Dy * Dy;
        const double b = 2 * (Dx * (P->x - cx) + Dy * (P->y - cy));
        const double k = dist2(P) - r * r;
        const double disc = b * b - 4 * a * k;
        if (!(disc > 0) || a == 0) continue;
        const double s = std::sqrt(disc);
        double lo = (-b - s) / (2 * a), hi = (s - b) / (2 * a);
        if (lo < eps) lo = 0;
        if (hi > 1 - eps) hi = 1;
        if (lo >= hi) continue;
        flowRegion.push_back({P->x + Dx * lo, P->y + Dy * lo, false});
        if (hi < 1) flowRegion.push_back({P->x + Dx * hi, P->y + Dy * hi, true});
    }
    if (flowRegion.empty()) return false;
    double total = 0, mx = 0, my = 0;
    if (flowRegion.size() >= 3) flowPolygonPart(flowRegion, total, mx, my);
    const size_t n = flowRegion.size();
    for (size_t i = 0; i < n; ++i) {
        if (!flowRegion[i].arcAfter) continue;
        const FlowPoint& q = flowRegion[i];            // where the boundary leaves the polygon's edges
        const FlowPoint& pe = flowRegion[(i + 1) % n];  // where it meets them again
        const double ux0 = q.x - pe.x, uy0 = q.y - pe.y;
        const double len = std::sqrt(ux0 * ux0 + uy0 * uy0);
        const double nx = len > 0 ? -uy0 / len : 0, ny = len > 0 ? ux0 / len : 0;
        const double h = ((pe.x + q.x) * 0.5 - cx) * nx + ((pe.y + q.y) * 0.5 - cy) * ny;
        const double al = h / r, sa = std::sqrt(1 - al * al), th = std::acos(al);
        const double segArea = (th * r - sa * h) * r;
        if (!(segArea > 0)) continue;
        const double g = (r * (2.0 / 3.0) * sa * sa * sa) / (th - sa * al);
        total += segArea;
        mx += segArea * (cx + nx * g);
        my += segArea * (cy + ny * g);
    }
    if (!(total > 0)) return false;
    return flowResult(arb, total, mx / total, my / total);
}

}  // namespace

bool KI_Collide::flowCollide(KI_Shape* s1, KI_Shape* s2, dynamics::KI_FluidArbiter* arb) {
    if (s2->type == 0) {
        s1->validate_area_inertia();
        s2->validate_area_inertia();
        return flowCircles(s1->circle, s2->circle, arb);
    }
    if (s1->type == 0) {
        s1->validate_area_inertia();
        s2->validate_area_inertia();
        return flowCirclePolygon(s1->circle, s2->polygon, arb);
    }
    s1->validate_area_inertia();
    s2->validate_area_inertia();
    return flowPolygons(s1->polygon, s2->polygon, arb);
}

}  // namespace kite_impl::geom
