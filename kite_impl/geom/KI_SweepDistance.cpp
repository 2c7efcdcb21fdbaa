#include "kite_impl/geom/KI_SweepDistance.h"

#include <cmath>

#include "kite/Config.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"

namespace kite_impl::geom {

using phys::KI_Body;
using shape::KI_Circle;
using shape::KI_Edge;
using shape::KI_Polygon;
using shape::KI_Shape;

namespace {

constexpr int kSweepIterations = 40;
constexpr double kSweepMinAdvance = 1e-6;
constexpr double kSweepFar = 1e100;

void sweepSet(KI_Vec2* v, double x, double y) {
    v->x = x;
    v->y = y;
}

double sweepEdgeDot(const KI_Edge* e, double x, double y) { return e->gnormx * x + e->gnormy * y; }

// Squared distance from (px, py) to the segment a-b, and the nearest point on it.
double sweepSegment(double px, double py, const KI_Vec2* a, const KI_Vec2* b, double& qx, double& qy) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a->x) * dx + (py - a->y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    qx = a->x + dx * t;
    qy = a->y + dy * t;
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

double sweepCircles(const KI_Circle* a, const KI_Circle* b, KI_Vec2* w1, KI_Vec2* w2, KI_Vec2* axis) {
    const double dx = b->worldCOMx - a->worldCOMx, dy = b->worldCOMy - a->worldCOMy;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double sep = L - (a->radius + b->radius);
    if (sep >= kSweepFar) return sep;
    const double nx = L == 0 ? 1 : dx / L, ny = L == 0 ? 0 : dy / L;
    sweepSet(axis, nx, ny);
    sweepSet(w1, a->worldCOMx + a->radius * nx, a->worldCOMy + a->radius * ny);
    sweepSet(w2, b->worldCOMx - b->radius * nx, b->worldCOMy - b->radius * ny);
    return sep;
}

// circleFirst: the circle is s1, so its point goes to w1 and the axis is negated.
double sweepCirclePolygon(const KI_Circle* c, const KI_Polygon* p, bool circleFirst, KI_Vec2* w1, KI_Vec2* w2,
                          KI_Vec2* axis) {
    const double cx = c->worldCOMx, cy = c->worldCOMy, r = c->radius;
    const KI_Edge* best = nullptr;
    double max = 0;
    for (auto* n = p->edges.head; n; n = n->next) {
        const double sep = sweepEdgeDot(n->elt, cx, cy) - n->elt->gprojection - r;
        if (sep > kSweepFar) return sep;
        if (!best || sep > max) {
            best = n->elt;
            max = sep;
        }
    }
    if (!best) return kSweepFar;
    const double nx = best->gnormx, ny = best->gnormy;
    auto tau = [nx, ny](double x, double y) { return nx * y - ny * x; };
    const KI_Vec2* A = best->gp0;
    const KI_Vec2* B = best->gp1;
    const double tc = tau(cx, cy);
    const KI_Vec2* V = tau(A->x, A->y) >= tc ? A : tc >= tau(B->x, B->y) ? B : nullptr;
    double sep, px, py, ccx, ccy, ax, ay;
    if (V) {
        const double dx = cx - V->x, dy = cy - V->y;
        const double L = std::sqrt(dx * dx + dy * dy);
        sep = L - r;
        if (sep >= kSweepFar) return sep;
        ax = L == 0 ? 1 : dx / L;
        ay = L == 0 ? 0 : dy / L;
        px = V->x;
        py = V->y;
        ccx = cx - r * ax;
        ccy = cy - r * ay;
    } else {
        sep = max;
        if (sep >= kSweepFar) return sep;
        ax = nx;
        ay = ny;
        ccx = cx - r * nx;
        ccy = cy - r * ny;
        px = ccx - sep * nx;
        py = ccy - sep * ny;
    }
    if (circleFirst) {
        sweepSet(w1, ccx, ccy);
        sweepSet(w2, px, py);
        sweepSet(axis, -ax, -ay);
    } else {
        sweepSet(w1, px, py);
        sweepSet(w2, ccx, ccy);
        sweepSet(axis, ax, ay);
    }
    return sep;
}

// The best separating edge of p against q's vertices, continuing `best`; false to stop (too far).
bool sweepAxes(const KI_Polygon* p, const KI_Polygon* q, double& best, const KI_Edge*& edge, double& far) {
    for (auto* n = p->edges.head; n; n = n->next) {
        double m = kSweepFar * 10;
        bool first = true;
        for (const KI_Vec2* v = q->gverts->next; v; v = v->next) {
            const double d = sweepEdgeDot(n->elt, v->x, v->y);
            if (first || d < m) m = d;
            first = false;
        }
        m -= n->elt->gprojection;
        if (m > kSweepFar) {
            far = m;
            return false;
        }
        if (m > best) {
            best = m;
            edge = n->elt;
        }
    }
    return true;
}

double sweepPolygons(const KI_Polygon* A, const KI_Polygon* B, KI_Vec2* w1, KI_Vec2* w2, KI_Vec2* axis) {
    const double eps = kite::Config::epsilon;
    double best = -kSweepFar, far = 0;
    const KI_Edge* eA = nullptr;
    const KI_Edge* eB = nullptr;
    if (!sweepAxes(A, B, best, eA, far)) return far;
    const double afterA = best;
    if (!sweepAxes(B, A, best, eB, far)) return far;
    const bool refIsA = !(eB && best > afterA);
    const KI_Edge* F = refIsA ? eA : eB;
    const KI_Polygon* incident = refIsA ? B : A;
    if (!F) return kSweepFar;
    const double Nx = F->gnormx, Ny = F->gnormy;
    const KI_Edge* I = nullptr;
    double least = 0;
    for (auto* n = incident->edges.head; n; n = n->next) {
        const double d = n->elt->gnormx * Nx + n->elt->gnormy * Ny;
        if (!I || d < least) {
            I = n->elt;
            least = d;
        }
    }
    const double sign = refIsA ? 1 : -1;
    sweepSet(axis, Nx * sign, Ny * sign);
    double refX, refY, incX, incY, sep;
    if (best >= 0) {
        const KI_Vec2 *p0 = F->gp0, *p1 = F->gp1, *q0 = I->gp0, *q1 = I->gp1;
        double a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y;
        const double dq0 = sweepSegment(q0->x, q0->y, p0, p1, a0x, a0y);
        const double dq1 = sweepSegment(q1->x, q1->y, p0, p1, a1x, a1y);
        const double dp0 = sweepSegment(p0->x, p0->y, q0, q1, b0x, b0y);
        const double dp1 = sweepSegment(p1->x, p1->y, q0, q1, b1x, b1y);
        const bool q0Nearer = dq0 < dq1;
        const double dInc = q0Nearer ? dq0 : dq1;
        const bool p0Nearer = dp0 < dp1;
        const double dRef = p0Nearer ? dp0 : dp1;
        if (dInc < dRef) {
            incX = q0Nearer ? q0->x : q1->x;
            incY = q0Nearer ? q0->y : q1->y;
            refX = q0Nearer ? a0x : a1x;
            refY = q0Nearer ? a0y : a1y;
        } else {
            refX = p0Nearer ? p0->x : p1->x;
            refY = p0Nearer ? p0->y : p1->y;
            incX = p0Nearer ? b0x : b1x;
            incY = p0Nearer ? b0y : b1y;
        }
        sep = std::sqrt(dInc < dRef ? dInc : dRef);
        if (sep != 0) sweepSet(axis, (incX - refX) / sep * sign, (incY - refY) / sep * sign);
    } else {
        auto t = [Nx, Ny](double x, double y) { return Nx * y - Ny * x; };
        const KI_Vec2 *q0 = I->gp0, *q1 = I->gp1;
        const double k = 1 / (t(q0->x, q0->y) - t(q1->x, q1->y));
        const double gx = q1->x - q0->x, gy = q1->y - q0->y;
        double c0x = q0->x, c0y = q0->y, c1x = q1->x, c1y = q1->y;
        const double alpha = (t(q0->x, q0->y) - F->tp1) * k;
        if (alpha > eps) {
            c0x = q0->x + alpha * gx;
            c0y = q0->y + alpha * gy;
        }
        const double beta = (t(q1->x, q1->y) - F->tp0) * k;
        if (beta < -eps) {
            c1x = q1->x + beta * gx;
            c1y = q1->y + beta * gy;
        }
        const double d0 = Nx * c0x + Ny * c0y - F->gprojection;
        const double d1 = Nx * c1x + Ny * c1y - F->gprojection;
        const bool first = d1 > d0;
        incX = first ? c0x : c1x;
        incY = first ? c0y : c1y;
        sep = first ? d0 : d1;
        refX = incX - sep * Nx;
        refY = incY - sep * Ny;
    }
    if (refIsA) {
        sweepSet(w1, refX, refY);
        sweepSet(w2, incX, incY);
    } else {
        sweepSet(w1, incX, incY);
        sweepSet(w2, refX, refY);
    }
    return sep;
}

double approachSpeed(const KI_ToiEvent* e, const KI_Body* b1, const KI_Body* b2, bool moving2) {
    const double nx = e->axis->x, ny = e->axis->y;
    const double r1x = e->c1->x - b1->posx, r1y = e->c1->y - b1->posy;
    const double v2x = moving2 ? b2->velx : 0, v2y = moving2 ? b2->vely : 0;
    double speed = nx * (v2x - b1->velx) + ny * (v2y - b1->vely) - (r1x * ny - r1y * nx) * b1->sweep_angvel;
    if (moving2) {
        const double r2x = e->c2->x - b2->posx, r2y = e->c2->y - b2->posy;
        speed += (r2x * ny - r2y * nx) * b2->sweep_angvel;
    }
    return speed;
}

// Conservative advancement shared by both sweeps; `moving2` says whether s2's body moves too.
void sweep(KI_ToiEvent* e, double dt, double start, double slop, bool userCall, bool moving2, double dvx, double dvy,
           double R) {
    KI_Body* b1 = e->s1->body;
    KI_Body* b2 = e->s2->body;
    const double thr = kite::Config::distanceThresholdCCD;
    auto place = [&](double time) {
        KI_SweepDistance::advanceToTime(b1, time);
        KI_SweepDistance::refreshShape(e->s1);
        if (moving2) {
            KI_SweepDistance::advanceToTime(b2, time);
            KI_SweepDistance::refreshShape(e->s2);
        }
    };
    double tau = start;
    int count = 0;
    // Ends: tau grows by kSweepMinAdvance at least a pass, and kSweepIterations passes at most.
    while (true) {
        place(tau * dt);
        const double g = KI_SweepDistance::convexDistance(e->s1, e->s2, e->c1, e->c2, e->axis) + slop;
        const double d = e->axis->x * dvx + e->axis->y * dvy;
        if (g < thr) {
            if (userCall) break;
            const double speed = approachSpeed(e, b1, b2, moving2);
            if (speed > 0) e->slipped = true;
            if (speed <= 0 || g < thr * 0.5) break;
        }
        const double w = (R - d) * dt;
        if (w <= 0) {
            tau = -1;
            break;
        }
        tau += std::max(kSweepMinAdvance, g / w);
        if (tau >= 1) {
            tau = 1;
            place(dt);
            const double gEnd = KI_SweepDistance::convexDistance(e->s1, e->s2, e->c1, e->c2, e->axis) + slop;
            if (gEnd < thr) {
                if (!userCall) {
                    const double speed = approachSpeed(e, b1, b2, moving2);
                    if (speed > 0) e->slipped = true;
                    tau = speed <= 0 || gEnd < thr * 0.5 ? 1 : -1;
                }
            } else {
                tau = -1;
            }
            break;
        }
        if (++count >= kSweepIterations) {
            if (g > slop) e->failed = true;
            break;
        }
    }
    e->toi = tau;
}

}  // namespace

void KI_SweepDistance::advanceToTime(KI_Body* b, double t) {
    const double d = t - b->sweepTime;
    if (d == 0) return;
    b->sweepTime = t;
    b->posx += b->velx * d;
    b->posy += b->vely * d;
    if (b->angvel == 0) return;
    const double delta = b->sweep_angvel * d;
    b->rot += delta;
    if (delta * delta > 1e-4) {
        b->axisx = std::sin(b->rot);
        b->axisy = std::cos(b->rot);
    } else {
        const double d2 = delta * delta;
        const double p = 1 - d2 / 2, q = 1 - d2 * d2 / 8;
        const double ax = b->axisx, ay = b->axisy;
        b->axisx = (ax * p + ay * delta) * q;
        b->axisy = (ay * p - ax * delta) * q;
    }
}

void KI_SweepDistance::refreshShape(KI_Shape* s) {
    const KI_Body* b = s->body;
    const double sn = b->axisx, cs = b->axisy;
    if (s->type == 0) {
        s->worldCOMx = s->localCOMx * cs - s->localCOMy * sn + b->posx;
        s->worldCOMy = s->localCOMy * cs + s->localCOMx * sn + b->posy;
        return;
    }
    KI_Polygon* p = s->polygon;
    p->settleSides();
    KI_Vec2* g = p->gverts->next;
    int32_t i = 0;
    for (const KI_Vec2* l = p->lverts->next; l && g; l = l->next, g = g->next, ++i) {
        g->x = l->x * cs - l->y * sn + b->posx;
        g->y = l->y * cs + l->x * sn + b->posy;
        p->sideVertex_(i, g->x, g->y);
    }
    g = p->gverts->next;
    i = 0;
    for (auto* n = p->edges.head; n && g; n = n->next, g = g->next, ++i) {
        KI_Edge* e = n->elt;
        KI_Vec2* g1 = g->next ? g->next : p->gverts->next;
        e->gp0 = g;
        e->gp1 = g1;
        e->gnormx = e->lnormx * cs - e->lnormy * sn;
        e->gnormy = e->lnormy * cs + e->lnormx * sn;
        e->gprojection = e->gnormx * b->posx + e->gnormy * b->posy + e->lprojection;
        e->tp0 = e->gnormx * g->y - e->gnormy * g->x;
        e->tp1 = e->gnormx * g1->y - e->gnormy * g1->x;
        p->sideAxis_(i, e->gnormx, e->gnormy, e->gprojection);
    }
}

double KI_SweepDistance::convexDistance(KI_Shape* s1, KI_Shape* s2, KI_Vec2* w1, KI_Vec2* w2, KI_Vec2* axis) {
    if (s1->type == 0 && s2->type == 0) return sweepCircles(s1->circle, s2->circle, w1, w2, axis);
    if (s1->type == 0) return sweepCirclePolygon(s1->circle, s2->polygon, true, w1, w2, axis);
    if (s2->type == 0) return sweepCirclePolygon(s2->circle, s1->polygon, false, w1, w2, axis);
    return sweepPolygons(s1->polygon, s2->polygon, w1, w2, axis);
}

void KI_SweepDistance::dynamicSweep(KI_ToiEvent* e, double dt, double start, double slop, bool userCall) {
    const KI_Body* b1 = e->s1->body;
    const KI_Body* b2 = e->s2->body;
    const double dvx = b2->velx - b1->velx, dvy = b2->vely - b1->vely;
    const double R = std::abs(b2->angvel) * e->s2->sweepCoef + std::abs(b1->angvel) * e->s1->sweepCoef;
    if (!userCall && !e->kinematic) {
        const double L = kite::Config::dynamicSweepLinearThreshold;
        if (L * L > dvx * dvx + dvy * dvy && kite::Config::dynamicSweepAngularThreshold > R) {
            e->toi = -1;
            e->failed = true;
            return;
        }
    }
    sweep(e, dt, start, slop, userCall, true, dvx, dvy, R);
}

void KI_SweepDistance::staticSweep(KI_ToiEvent* e, double dt, double start, double slop) {
    const KI_Body* b1 = e->s1->body;
    const double R = std::abs(b1->sweep_angvel) * e->s1->sweepCoef;
    sweep(e, dt, start, slop, false, false, -b1->velx, -b1->vely, R);
}

}  // namespace kite_impl::geom
