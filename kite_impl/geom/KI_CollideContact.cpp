// Contact generation: the manifold of two touching shapes, written into their collision arbiter.
#include <cmath>

#include "kite/Config.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"

namespace kite_impl::geom {

using dynamics::KI_ColArbiter;
using dynamics::KI_Contact;
using shape::KI_Circle;
using shape::KI_Edge;
using shape::KI_Polygon;
using shape::KI_Shape;

namespace {

double contactDot(const KI_Polygon::WorldSide& e, double x, double y) { return e.gnormx * x + e.gnormy * y; }

void contactLocal(const phys::KI_Body* b, double x, double y, double& lx, double& ly) {
    const double dx = x - b->posx, dy = y - b->posy;
    lx = dx * b->axisy + dy * b->axisx;
    ly = dy * b->axisy - dx * b->axisx;
}

// Point contact between two disks (a corner is a disk of radius 0): null when apart. Inline in
// both callers: two circles touching is the whole of a pile of balls.
[[gnu::always_inline]] inline KI_Contact* contactDisks(KI_ColArbiter* arb, bool rev, double c1x, double c1y, double r1,
                                                       double c2x, double c2y, double r2) {
    const double eps = kite::Config::epsilon;
    const double dx = c2x - c1x, dy = c2y - c1y;
    const double R = r1 + r2;
    const double d2 = dx * dx + dy * dy;
    if (d2 > R * R) return nullptr;
    KI_Contact* c = arb->contactFor(0);
    if (d2 < eps * eps) {
        c->px = c1x;
        c->py = c1y;
        arb->nx = 1;
        arb->ny = 0;
        c->dist = -R;
    } else {
        const double k = 1 / std::sqrt(d2);
        const double D = k < eps ? 1e100 : 1 / k;
        const double t = (r1 - R * 0.5) * k + 0.5;
        c->px = c1x + dx * t;
        c->py = c1y + dy * t;
        arb->nx = rev ? -dx * k : dx * k;
        arb->ny = rev ? -dy * k : dy * k;
        c->dist = D - R;
    }
    c->posOnly = false;
    c->stamp = arb->stamp;
    return c;
}

bool contactCircles(KI_Circle* a, KI_Circle* b, KI_ColArbiter* arb, bool rev) {
    KI_Contact* c =
        contactDisks(arb, rev, a->worldCOMx, a->worldCOMy, a->radius, b->worldCOMx, b->worldCOMy, b->radius);
    if (!c) return false;
    const KI_Circle* first = rev ? b : a;
    const KI_Circle* second = rev ? a : b;
    c->inner->lr1x = first->localCOMx;
    c->inner->lr1y = first->localCOMy;
    c->inner->lr2x = second->localCOMx;
    c->inner->lr2y = second->localCOMy;
    arb->radius = a->radius + b->radius;
    arb->ptype = 2;
    return true;
}

bool contactCirclePolygon(KI_Circle* circ, KI_Polygon* poly, KI_ColArbiter* arb, bool rev) {
    poly->settleSides();
    const double cx = circ->worldCOMx, cy = circ->worldCOMy, r = circ->radius;
    const KI_Polygon::WorldSide* sides = poly->sides_;
    int32_t best = -1;
    double S = 0;
    for (int32_t i = 0; i < poly->sideEdges_; ++i) {
        const double sep = contactDot(sides[i], cx, cy) - sides[i].gprojection - r;
        if (sep > 0) return false;
        if (best < 0 || sep > S) {
            best = i;
            S = sep;
        }
    }
    if (best < 0) return false;
    KI_Edge* E = sides[best].edge;
    const KI_Polygon::WorldSide* A = &sides[best];
    const KI_Polygon::WorldSide* B = &sides[best + 1 < poly->sideCount_ ? best + 1 : 0];
    const double Nx = A->gnormx, Ny = A->gnormy;
    auto tau = [Nx, Ny](double x, double y) { return Nx * y - Ny * x; };
    const double tc = tau(cx, cy);
    const KI_Polygon::WorldSide* corner = nullptr;
    int32_t vertex = 0;
    if (tau(A->x, A->y) >= tc) {
        corner = A;
        vertex = -1;
    } else if (tc >= tau(B->x, B->y)) {
        corner = B;
        vertex = 1;
    }
    if (!corner) {
        KI_Contact* c = arb->contactFor(0);
        c->px = cx - Nx * (r + S * 0.5);
        c->py = cy - Ny * (r + S * 0.5);
        arb->nx = rev ? Nx : -Nx;
        arb->ny = rev ? Ny : -Ny;
        c->dist = S;
        c->posOnly = false;
        arb->ptype = rev ? 0 : 1;
        arb->rev = !rev;
        arb->lnormx = E->lnormx;
        arb->lnormy = E->lnormy;
        arb->lproj = E->lprojection;
        arb->radius = r;
        c->inner->lr1x = circ->localCOMx;
        c->inner->lr1y = circ->localCOMy;
        arb->__ref_edge1 = E;
        arb->__ref_vertex = 0;
        c->stamp = arb->stamp;
        return true;
    }
    KI_Contact* c = contactDisks(arb, rev, cx, cy, r, corner->x, corner->y, 0);
    if (!c) return false;
    arb->ptype = 2;
    arb->__ref_edge1 = E;
    arb->__ref_vertex = vertex;
    double lx, ly;
    contactLocal(poly->body, corner->x, corner->y, lx, ly);
    double& cornerX = rev ? c->inner->lr1x : c->inner->lr2x;
    double& cornerY = rev ? c->inner->lr1y : c->inner->lr2y;
    double& circX = rev ? c->inner->lr2x : c->inner->lr1x;
    double& circY = rev ? c->inner->lr2y : c->inner->lr1y;
    cornerX = lx;
    cornerY = ly;
    circX = circ->localCOMx;
    circY = circ->localCOMy;
    arb->radius = r;
    return true;
}

// The best separating edge of p against q's vertices, continuing `best` (bestEdge: its side
// index); false when separated.
bool contactAxes(const KI_Polygon* p, const KI_Polygon* q, double& best, int32_t& bestEdge) {
    const KI_Polygon::WorldSide* qs = q->sides_;
    const int32_t qn = q->sideCount_;
    for (int32_t i = 0; i < p->sideEdges_; ++i) {
        const KI_Polygon::WorldSide& e = p->sides_[i];
        double m = 1e100;
        for (int32_t j = 0; j < qn; ++j) {
            const double d = contactDot(e, qs[j].x, qs[j].y);
            if (d < m) m = d;
            if (m - e.gprojection <= best) break;  // this edge can no longer win
        }
        const double sep = m - e.gprojection;
        if (sep >= 0) return false;
        if (sep > best) {
            best = sep;
            bestEdge = i;
        }
    }
    return true;
}

bool contactPolygons(KI_Polygon* s1, KI_Polygon* s2, KI_ColArbiter* arb, bool rev) {
    s1->settleSides();
    s2->settleSides();
    const double eps = kite::Config::epsilon;
    double best = -1e100;
    int32_t e1 = -1;
    int32_t e2 = -1;
    if (!contactAxes(s1, s2, best, e1)) return false;
    const double afterFirst = best;
    if (!contactAxes(s2, s1, best, e2)) return false;
    const bool ownerFirst = !(e2 >= 0 && best > afterFirst);
    const KI_Polygon::WorldSide& fs = ownerFirst ? s1->sides_[e1] : s2->sides_[e2];
    KI_Edge* F = fs.edge;
    KI_Polygon* incident = ownerFirst ? s2 : s1;
    const KI_Polygon::WorldSide* is = incident->sides_;
    const double sigma = ownerFirst ? 1 : -1;
    const double Nx = fs.gnormx, Ny = fs.gnormy;
    // The incident side faces the reference normal the most: the first side starts the search.
    int32_t ii = -1;
    double least = 0;
    if (incident->sideEdges_ > 0) {
        ii = 0;
        least = is[0].gnormx * Nx + is[0].gnormy * Ny;
        for (int32_t i = 1; i < incident->sideEdges_; ++i) {
            const double d = is[i].gnormx * Nx + is[i].gnormy * Ny;
            if (d < least) {
                ii = i;
                least = d;
            }
        }
    }
    KI_Edge* I = is[ii].edge;
    const KI_Polygon::WorldSide& q1 = is[ii + 1 < incident->sideCount_ ? ii + 1 : 0];
    double p0x = is[ii].x, p0y = is[ii].y, p1x = q1.x, p1y = q1.y;
    const double gx = p1x - p0x, gy = p1y - p0y;
    auto kappa = [Nx, Ny](double x, double y) { return Ny * x - Nx * y; };
    const double u = 1 / (kappa(p1x, p1y) - kappa(p0x, p0y));
    const double t0 = (-F->tp1 - kappa(p0x, p0y)) * u;
    const double t1 = (-F->tp0 - kappa(p1x, p1y)) * u;
    if (t0 > eps) {
        p0x += gx * t0;
        p0y += gy * t0;
    }
    if (t1 < -eps) {
        p1x += gx * t1;
        p1y += gy * t1;
    }
    arb->lnormx = F->lnormx;
    arb->lnormy = F->lnormy;
    arb->lproj = F->lprojection;
    arb->radius = 0;
    arb->rev = rev != (sigma < 0);
    arb->ptype = arb->rev ? 1 : 0;
    const double d0 = contactDot(fs, p0x, p0y) - fs.gprojection;
    const double d1 = contactDot(fs, p1x, p1y) - fs.gprojection;
    if (d0 > 0 && d1 > 0) return false;
    arb->nx = Nx * sigma * (rev ? -1 : 1);
    arb->ny = Ny * sigma * (rev ? -1 : 1);
    const int32_t h0 = arb->rev ? 1 : 0;
    const struct {
        int32_t h;
        double x, y, d;
    } pts[2] = {{h0, p0x, p0y, d0}, {1 - h0, p1x, p1y, d1}};
    for (const auto& p : pts) {
        KI_Contact* c = arb->contactFor(p.h);
        c->px = p.x - Nx * (p.d * 0.5);
        c->py = p.y - Ny * (p.d * 0.5);
        c->dist = p.d;
        c->posOnly = p.d > 0;
        contactLocal(incident->body, p.x, p.y, c->inner->lr1x, c->inner->lr1y);
        c->stamp = arb->stamp;
    }
    arb->__ref_edge1 = ownerFirst ? F : I;
    arb->__ref_edge2 = ownerFirst ? I : F;
    return true;
}

}  // namespace

bool KI_Collide::contactCollide(KI_Shape* s1, KI_Shape* s2, KI_ColArbiter* arb, bool rev) {
    if (s2->type == 0) return contactCircles(s1->circle, s2->circle, arb, rev);
    if (s1->type == 0) return contactCirclePolygon(s1->circle, s2->polygon, arb, rev);
    return contactPolygons(s1->polygon, s2->polygon, arb, rev);
}

}  // namespace kite_impl::geom
