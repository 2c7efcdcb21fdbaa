#include "kite_impl/geom/KI_Ray.h"

#include <cmath>
#include <limits>

#include "kite/Config.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/shape/Shape.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "runtime/Exception.h"

namespace kite_impl::geom {

namespace {
constexpr double kRayInf = std::numeric_limits<double>::infinity();

runtime::Ref<kite::geom::RayResult> rayHit(double nx, double ny, double t, bool inner, kite::shape::Shape* s) {
    auto normal = kite::geom::Vec2::get(nx, ny, false);
    return KI_ConvexRayResult::getRay(normal, t, inner, s);
}
}  // namespace

KI_Ray::KI_Ray() {
    origin = kite::geom::Vec2::get(0, 0, false);
    direction = kite::geom::Vec2::get(0, 0, false);
    origin->ki_inner->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_Ray::origin_invalidate>(this);
    direction->ki_inner->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_Ray::direction_invalidate>(this);
}

// The vectors may outlive the ray in their holders' hands: they stop reporting to it.
KI_Ray::~KI_Ray() {
    for (auto* v : {&origin, &direction})
        if (*v && (*v)->ki_inner) (*v)->ki_inner->_invalidate = nullptr;
}

void KI_Ray::origin_invalidate(KI_Vec2* v) {
    originx = v->x;
    originy = v->y;
}

void KI_Ray::direction_invalidate(KI_Vec2* v) {
    dirx = v->x;
    diry = v->y;
    zip_dir = true;
}

void KI_Ray::validate_dir() {
    if (!zip_dir) return;
    const double L = std::sqrt(dirx * dirx + diry * diry);
    if (L == 0 || std::isnan(L)) throw runtime::Exception("A ray needs a non-zero direction");
    zip_dir = false;
    dirx /= L;
    diry /= L;
    idirx = 1 / dirx;
    idiry = 1 / diry;
    normalx = -diry;
    normaly = dirx;
    absnormalx = std::abs(diry);
    absnormaly = std::abs(dirx);
}

KI_AABB* KI_Ray::rayAABB() const {
    double fx, fy;
    if (maxdist < kRayInf) {
        fx = originx + dirx * maxdist;
        fy = originy + diry * maxdist;
    } else {
        fx = dirx > 0 ? kRayInf : dirx < 0 ? -kRayInf : originx;
        fy = diry > 0 ? kRayInf : diry < 0 ? -kRayInf : originy;
    }
    return KI_AABB::get(std::min(originx, fx), std::min(originy, fy), std::max(originx, fx), std::max(originy, fy));
}

bool KI_Ray::aabbtest(const KI_AABB& box) const {
    const double mx = (box.minx + box.maxx) * 0.5, my = (box.miny + box.maxy) * 0.5;
    const double d = (originx - mx) * normalx + (originy - my) * normaly;
    return (box.maxx - box.minx) * (absnormalx * 0.5) + (box.maxy - box.miny) * (absnormaly * 0.5) > std::abs(d);
}

double KI_Ray::aabbsect(const KI_AABB& box) const {
    if (box.minx <= originx && originx <= box.maxx && box.miny <= originy && originy <= box.maxy) return 0;
    if ((dirx >= 0 && originx >= box.maxx) || (dirx <= 0 && originx <= box.minx)) return -1;
    if ((diry >= 0 && originy >= box.maxy) || (diry <= 0 && originy <= box.miny)) return -1;
    if (dirx != 0) {
        const double x = dirx > 0 ? box.minx : box.maxx;
        const double t = (x - originx) * idirx;
        const double y = originy + diry * t;
        if (t >= 0 && t <= maxdist && box.miny <= y && y <= box.maxy) return t;
    }
    if (diry == 0) return -1;
    const double y = diry > 0 ? box.miny : box.maxy;
    const double t = (y - originy) * idiry;
    const double x = originx + dirx * t;
    if (t >= 0 && t <= maxdist && box.minx <= x && x <= box.maxx) return t;
    return -1;
}

runtime::Ref<kite::geom::RayResult> KI_Ray::circlesect(shape::KI_Circle* circle, bool inner, double limit) const {
    circle->validate_worldCOM();
    const double cx = circle->worldCOMx, cy = circle->worldCOMy, r = circle->radius;
    const double ox = originx - cx, oy = originy - cy;
    const double A = dirx * dirx + diry * diry;
    const double B = 2 * (dirx * ox + diry * oy);
    const double C = ox * ox + oy * oy - r * r;
    const double D = B * B - 4 * A * C;
    auto hit = [&](double t, bool reverse, bool innerFlag) {
        const double px = originx + dirx * t - cx, py = originy + diry * t - cy;
        const double k = (reverse ? -1.0 : 1.0) / std::sqrt(px * px + py * py);
        return rayHit(px * k, py * k, t, innerFlag, circle->outer);
    };
    if (D == 0) {
        const double t = -B / 2;
        if ((inner && C <= 0) || t <= 0 || t >= limit || t > maxdist) return nullptr;
        return hit(t, C <= 0, C <= 0);
    }
    if (D < 0) return nullptr;
    const double s = std::sqrt(D);
    const double t0 = (-B - s) / (2 * A);
    const double t1 = (s - B) / (2 * A);
    if (t0 > 0) return t0 < limit && t0 <= maxdist ? hit(t0, false, false) : nullptr;
    if (t1 > 0 && inner && t1 < limit && t1 <= maxdist) return hit(t1, true, true);
    return nullptr;
}

runtime::Ref<kite::geom::RayResult> KI_Ray::polysect(shape::KI_Polygon* polygon, bool inner, double limit) const {
    const double eps = kite::Config::epsilon;
    double best = limit;
    const shape::KI_Edge* hitEdge = nullptr;
    const KI_Vec2* a = polygon->gverts->next;
    for (auto* n = polygon->edges.head; n && a; n = n->next, a = a->next) {
        const shape::KI_Edge* e = n->elt;
        if (!inner && !(dirx * e->gnormx + diry * e->gnormy < 0)) continue;
        const KI_Vec2* b = a->next ? a->next : polygon->gverts->next;
        const double dx = b->x - a->x, dy = b->y - a->y;
        const double den = dirx * dy - diry * dx;
        if (!(den * den > eps)) continue;
        const double qx = a->x - originx, qy = a->y - originy;
        const double t = (qx * dy - qy * dx) / den;
        const double u = (diry * qx - dirx * qy) / den;
        if (t > 0 && t < best && t <= maxdist && -eps < u && u < 1 + eps) {
            best = t;
            hitEdge = e;
        }
    }
    if (!hitEdge) return nullptr;
    const bool leaving = dirx * hitEdge->gnormx + diry * hitEdge->gnormy > 0;
    const double k = leaving ? -1.0 : 1.0;
    return rayHit(hitEdge->gnormx * k, hitEdge->gnormy * k, best, leaving, polygon->outer);
}

}  // namespace kite_impl::geom
