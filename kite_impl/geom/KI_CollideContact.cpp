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

double contactDot(const KI_Edge* e, double x, double y) { return e->gnormx * x + e->gnormy * y; }

void contactLocal(const phys::KI_Body* b, double x, double y, double& lx, double& ly) {
    const double dx = x - b->posx, dy = y - b->posy;
    lx = dx * b->axisy + dy * b->axisx;
    ly = dy * b->axisy - dx * b->axisx;
}

// Point contact between two disks (a corner is a disk of radius 0): false when apart.
bool contactDisks(KI_ColArbiter* arb, bool rev, double c1x, double c1y, double r1, double c2x, double c2y, double r2,
                  KI_Contact*& out) {
    const double eps = kite::Config::epsilon;
    const double dx = c2x - c1x, dy = c2y - c1y;
    const double R = r1 + r2;
    const double d2 = dx * dx + dy * dy;
    if (d2 > R * R) return false;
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
    out = c;
    return true;
}

bool contactCircles(KI_Circle* a, KI_Circle* b, KI_ColArbiter* arb, bool rev) {
    KI_Contact* c = nullptr;
    if (!contactDisks(arb, rev, a->worldCOMx, a->worldCOMy, a->radius, b->worldCOMx, b->worldCOMy, b->radius, c))
        return false;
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
    const double cx = circ->worldCOMx, cy = circ->worldCOMy, r = circ->radius;
    KI_Edge* E = nullptr;
    const KI_Vec2* A = nullptr;
    double S = 0;
    const KI_Vec2* v = poly->gverts->next;
    for (auto* n = poly->edges.head; n && v; n = n->next, v = v->next) {
        const double sep = contactDot(n->elt, cx, cy) - n->elt->gprojection - r;
        if (sep > 0) return false;
        if (!E || sep > S) {
            E = n->elt;
            A = v;
            S = sep;
        }
    }
    if (!E) return false;
    const KI_Vec2* B = A->next ? A->next : poly->gverts->next;
    const double Nx = E->gnormx, Ny = E->gnormy;
    auto tau = [Nx, Ny](double x, double y) { return Nx * y - Ny * x; };
    const double tc = tau(cx, cy);
    const KI_Vec2* corner = nullptr;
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
    KI_Contact* c = nullptr;
    if (!contactDisks(arb, rev, cx, cy, r, corner->x, corner->y, 0, c)) return false;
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

// The best separating edge of p against q's vertices, continuing `best`; false when separated.
bool contactAxes(KI_Polygon* p, const KI_Polygon* q, double& best, KI_Edge*& bestEdge) {
    for (auto* n = p->edges.head; n; n = n->next) {
        KI_Edge* e = n->elt;
        double m = 1e100;
        for (const KI_Vec2* v = q->gverts->next; v; v = v->next) {
            const double d = contactDot(e, v->x, v->y);
            if (d < m) m = d;
            if (m - e->gprojection <= best) break;  // this edge can no longer win
        }
        const double sep = m - e->gprojection;
        if (sep >= 0) return false;
        if (sep > best) {
            best = sep;
            bestEdge = e;
        }
    }
    return true;
}

bool contactPolygons(KI_Polygon* s1, KI_Polygon* s2, KI_ColArbiter* arb, bool rev) {
    const double eps = kite::Config::epsilon;
    double best = -1e100;
    KI_Edge* e1 = nullptr;
    KI_Edge* e2 = nullptr;
    if (!contactAxes(s1, s2, best, e1)) return false;
    const double afterFirst = best;
    if (!contactAxes(s2, s1, best, e2)) return false;
    const bool ownerFirst = !(e2 && best > afterFirst);
    KI_Edge* F = ownerFirst ? e1 : e2;
    KI_Polygon* incident = ownerFirst ? s2 : s1;
    const double sigma = ownerFirst ? 1 : -1;
    const double Nx = F->gnormx, Ny = F->gnormy;
    KI_Edge* I = nullptr;
    double least = 0;
    for (auto* n = incident->edges.head; n; n = n->next) {
        const double d = n->elt->gnormx * Nx + n->elt->gnormy * Ny;
        if (!I || d < least) {
            I = n->elt;
            least = d;
        }
    }
    double p0x = I->gp0->x, p0y = I->gp0->y, p1x = I->gp1->x, p1y = I->gp1->y;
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
    const double d0 = contactDot(F, p0x, p0y) - F->gprojection;
    const double d1 = contactDot(F, p1x, p1y) - F->gprojection;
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
