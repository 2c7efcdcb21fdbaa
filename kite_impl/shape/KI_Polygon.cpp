#include "kite_impl/shape/KI_Polygon.h"

#include <cmath>
#include <new>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/shape/EdgeList.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/util/KI_MixVec2List.h"
#include "kite_impl/util/KI_Recycler.h"

namespace kite_impl::shape {

using geom::KI_Vec2;
using EdgeNode = util::ZNPList_T<KI_Edge>::Node;

namespace {
// The ring a vertex view reads once its polygon is gone: empty, and the view is read-only.
KI_Vec2 polygonGoneRing;

KI_Vec2* ringNext(KI_Vec2* head, KI_Vec2* v) { return v->next ? v->next : head->next; }
double polyCross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
}  // namespace

KI_Polygon::KI_Polygon() : KI_Shape(1), lverts(new KI_Vec2()), gverts(new KI_Vec2()) { polygon = this; }

KI_Polygon::~KI_Polygon() {
    if (wrap_lverts) {
        auto* view = static_cast<util::KI_MixVec2List*>(wrap_lverts.get());
        view->inner = &polygonGoneRing;
        view->zip_length = true;
        view->at_ite = nullptr;
        view->ki_inner->immutable = true;
        view->ki_inner->post_adder = nullptr;
        view->ki_inner->subber = nullptr;
        view->ki_inner->_invalidate = nullptr;
        view->ki_inner->_validate = nullptr;
    }
    while (KI_Vec2* v = lverts->next) {
        lverts->erase(nullptr);
        releaseLocal_(v);
    }
    while (KI_Vec2* g = gverts->next) {
        gverts->erase(nullptr);
        KI_Vec2::free(g);
    }
    while (edges.head) KI_Edge::giveBack(edges.pop_unsafe());
    delete lverts;
    delete gverts;
    util::KI_Recycler::give64(sides_, sizeof(WorldSide) * static_cast<size_t>(sideCapacity_));
}

void KI_Polygon::resideRings_() {
    if (gverts->length > sideCapacity_) {
        // Whole cache lines: a box's four sides fill three lines and share them with nothing.
        const int32_t cap = gverts->length < 4 ? 4 : gverts->length;
        auto* block = static_cast<WorldSide*>(util::KI_Recycler::take64(sizeof(WorldSide) * static_cast<size_t>(cap)));
        util::KI_Recycler::give64(sides_, sizeof(WorldSide) * static_cast<size_t>(sideCapacity_));
        sides_ = block;
        sideCapacity_ = cap;
    }
    int32_t i = 0;
    for (KI_Vec2* g = gverts->next; g; g = g->next, ++i) sides_[i] = WorldSide{0.0, 0.0, 0.0, g->x, g->y, nullptr};
    sideCount_ = i;
    i = 0;
    for (EdgeNode* n = edges.head; n && i < sideCount_; n = n->next, ++i) {
        KI_Edge* e = n->elt;
        sides_[i].gnormx = e->gnormx;
        sides_[i].gnormy = e->gnormy;
        sides_[i].gprojection = e->gprojection;
        sides_[i].edge = e;
    }
    sideEdges_ = i;
    sidesStale_ = false;
}

KI_Vec2* KI_Polygon::lastLocal_() const {
    if (tail_.local && !tail_.local->next) return tail_.local;
    KI_Vec2* last = nullptr;
    for (KI_Vec2* v = lverts->next; v; v = v->next) last = v;
    return last;
}

void KI_Polygon::releaseLocal_(KI_Vec2* v) {
    v->_invalidate = nullptr;
    v->_validate = nullptr;
    if (kite::geom::Vec2* pub = v->outer) {
        pub->ki_ownsInner = true;
        runtime::Ref<kite::geom::Vec2> last = std::move(v->ki_view);  // may free pub, and v with it
    } else {
        KI_Vec2::free(v);
    }
}

void KI_Polygon::getlverts() {
    auto view = util::KI_MixVec2List::get(lverts);
    auto& r = *view->ki_inner;
    r.post_adder = util::KI_Hook<void(kite::geom::Vec2*)>::of<&KI_Polygon::lverts_post_adder>(this);
    r.subber = util::KI_Hook<void(kite::geom::Vec2*)>::of<&KI_Polygon::lverts_subber>(this);
    using Rec = std::remove_reference_t<decltype(r)>;
    r._invalidate = util::KI_Hook<void(Rec*)>::of<&KI_Polygon::lverts_invalidate<Rec>>(this);
    r._validate = util::KI_Hook<void()>::of<&KI_Polygon::lverts_validate>(this);
    r.reverse_flag = reverse_flag;
    wrap_lverts = view;
}

void KI_Polygon::lverts_post_adder(kite::geom::Vec2* v) {
    KI_Vec2* x = v->ki_inner;
    x->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_Polygon::lverts_pa_invalidate>(this);
    KI_Vec2* gpre = nullptr;
    EdgeNode* epre = nullptr;
    if (tail_.local && tail_.local->next == x) {
        gpre = tail_.world;
        epre = tail_.edge;
    } else {
        partnersBefore_(x, gpre, epre);
    }
    KI_Vec2* g = KI_Vec2::get(0, 0, true);
    gverts->insert(gpre, g);
    EdgeNode* own = nullptr;  // x's edge, when x is the last vertex
    if (lverts->length >= 3) {
        KI_Edge* e = KI_Edge::take();
        e->polygon = this;
        own = edges.insert(epre, e);
        ++edgeCnt;
    } else if (lverts->length == 2) {
        for (int i = 0; i < 2; ++i) {
            KI_Edge* e = KI_Edge::take();
            e->polygon = this;
            edges.add(e);
        }
        edgeCnt += 2;
        own = edges.head->next;
    }
    g->_validate = util::KI_Hook<void()>::of<&KI_Polygon::gverts_pa_validate>(this);
    tail_ = x->next ? RingTail{} : RingTail{x, g, own};
    sidesStale_ = true;
}

void KI_Polygon::lverts_subber(kite::geom::Vec2* v) {
    KI_Vec2* x = v->ki_inner;
    cleanup_lvert(x);
    // Moved once it has left the ring, the vertex is no concern of this polygon, which may be gone.
    x->_invalidate = nullptr;
}

void KI_Polygon::cleanup_lvert(KI_Vec2* x) {
    KI_Vec2* gpre = nullptr;
    EdgeNode* epre = nullptr;
    partnersBefore_(x, gpre, epre);
    cleanupAfter_(gpre, epre);
}

void KI_Polygon::partnersBefore_(KI_Vec2* x, KI_Vec2*& gpre, EdgeNode*& epre) const {
    gpre = nullptr;
    epre = nullptr;
    KI_Vec2* gcur = gverts->next;
    EdgeNode* ecur = edges.head;
    for (KI_Vec2* l = lverts->next; l && l != x; l = l->next) {
        gpre = gcur;
        gcur = gcur ? gcur->next : nullptr;
        epre = ecur;
        ecur = ecur ? ecur->next : nullptr;
    }
}

void KI_Polygon::cleanupAfter_(KI_Vec2* gpre, EdgeNode* epre) {
    KI_Vec2* g = gpre ? gpre->next : gverts->next;
    gverts->erase(gpre);
    KI_Vec2::free(g);
    if (edgeCnt == 2) {
        KI_Edge::giveBack(edges.pop_unsafe());
        KI_Edge::giveBack(edges.pop_unsafe());
        edgeCnt = 0;
    } else if (edgeCnt > 0) {
        KI_Edge* e = (epre ? epre->next : edges.head)->elt;
        edges.erase(epre);
        KI_Edge::giveBack(e);
        --edgeCnt;
    }
    tail_ = {};
    sidesStale_ = true;
}

void KI_Polygon::invalidate_laxi() {
    zip_gaxi = true;
    zip_sweepRadius = true;
    zip_laxi = true;
}

void KI_Polygon::invalidate_gverts() {
    invalidate_aabb();
    zip_gverts = true;
}

void KI_Polygon::invalidate_lverts() {
    invalidate_laxi();
    invalidate_area_inertia();
    invalidate_angDrag();
    invalidate_localCOM();
    invalidate_gverts();
    zip_lverts = true;
    zip_sanitation = true;
    if (body) body->wake();
}

void KI_Polygon::validate_lverts() {
    if (!zip_lverts) return;
    zip_lverts = false;
    if (lverts->length >= 3) {
        validate_area_inertia();
        if (area < 0) {
            reverse_vertices();
            area = -area;
        }
    }
}

void KI_Polygon::__validate_area_inertia() {
    if (lverts->length < 3) {
        area = 0;
        inertia = 0;
        return;
    }
    double s = 0, num = 0, den = 0;
    KI_Vec2* prev = lastLocal_();  // before the first
    for (KI_Vec2* v = lverts->next; v; v = v->next) {
        KI_Vec2* nx = ringNext(lverts, v);
        s += v->x * (nx->y - prev->y);
        const double cr = polyCross(v->x, v->y, nx->x, nx->y);
        num += cr * (v->x * v->x + v->y * v->y + v->x * nx->x + v->y * nx->y + nx->x * nx->x + nx->y * nx->y);
        den += cr;
        prev = v;
    }
    area = 0.5 * s;
    inertia = num / (6 * den);
    if (area < 0) {
        area = -area;
        reverse_vertices();
    }
}

void KI_Polygon::validate_localCOM_() {
    KI_Vec2* first = lverts->next;
    if (!first) return;  // an empty polygon keeps its centre
    if (lverts->length == 1) {
        localCOMx = first->x;
        localCOMy = first->y;
        return;
    }
    if (lverts->length == 2) {
        localCOMx = (first->x + first->next->x) * 0.5;
        localCOMy = (first->y + first->next->y) * 0.5;
        return;
    }
    double s = 0;
    localCOMx = 0;
    localCOMy = 0;
    KI_Vec2* prev = lastLocal_();
    for (KI_Vec2* v = first; v; v = v->next) {
        KI_Vec2* nx = ringNext(lverts, v);
        s += v->x * (nx->y - prev->y);
        const double cr = polyCross(v->x, v->y, nx->x, nx->y);
        localCOMx += (v->x + nx->x) * cr;
        localCOMy += (v->y + nx->y) * cr;
        prev = v;
    }
    const double k = 1.0 / (3 * s);
    localCOMx *= k;
    localCOMy *= k;
}

void KI_Polygon::reverse_vertices() {
    lverts->reverse();
    gverts->reverse();
    edges.reverse();
    if (edges.head) {
        KI_Edge* first = edges.pop_unsafe();
        EdgeNode* last = edges.head;
        while (last && last->next) last = last->next;
        edges.insert(last, first);
    }
    reverse_flag = !reverse_flag;
    tail_ = {};
    sidesStale_ = true;
    if (wrap_lverts) wrap_lverts->ki_inner->reverse_flag = reverse_flag;
    if (wrap_gverts) wrap_gverts->ki_inner->reverse_flag = reverse_flag;
    if (wrap_edges) wrap_edges->ki_inner->reverse_flag = reverse_flag;
}

void KI_Polygon::validate_laxi() {
    if (!zip_laxi) return;
    zip_laxi = false;
    validate_lverts();
    KI_Vec2* u = lverts->next;
    for (EdgeNode* n = edges.head; n && u; n = n->next, u = u->next) n->elt->localAxis(u, ringNext(lverts, u));
}

void KI_Polygon::validate_gverts() {
    settleSides();
    if (!zip_gverts || !body) return;
    zip_gverts = false;
    validate_lverts();
    // The body's pose is read once for the ring, in the same arithmetic as toWorld.
    body->validate_axis();
    const double px = body->posx, py = body->posy, ax = body->axisx, ay = body->axisy;
    KI_Vec2* g = gverts->next;
    int32_t i = 0;
    for (KI_Vec2* l = lverts->next; l && g; l = l->next, g = g->next, ++i) {
        const double lx = l->x, ly = l->y;
        g->x = px + ay * lx - ax * ly;
        g->y = py + ax * lx + ay * ly;
        sideVertex_(i, g->x, g->y);
    }
}

void KI_Polygon::validate_gaxi() {
    settleSides();
    if (!zip_gaxi || !body) return;
    zip_gaxi = false;
    validate_laxi();
    body->validate_axis();
    validate_gverts();
    const double px = body->posx, py = body->posy, ax = body->axisx, ay = body->axisy;
    KI_Vec2* g = gverts->next;
    int32_t i = 0;
    for (EdgeNode* n = edges.head; n && g; n = n->next, g = g->next, ++i) {
        KI_Edge* e = n->elt;
        e->worldAxis(px, py, ax, ay, g, ringNext(gverts, g));
        sideAxis_(i, e->gnormx, e->gnormy, e->gprojection);
    }
}

void KI_Polygon::splice_collinear() {
    if (!zip_sanitation) return;
    zip_sanitation = false;
    splice_collinear_real();
}

void KI_Polygon::splice_collinear_real() {
    if (lverts->length < 3) return;
    const double eps2 = kite::Config::epsilon * kite::Config::epsilon;
    // Each walk carries the world vertex and edge node in step with its local vertex, so a
    // removal finds its partners at once: the rings and the edges stay the same length here.
    // Repeated vertices. Never below three: a degenerate ring must keep the vertex it compares.
    KI_Vec2* pre = nullptr;
    KI_Vec2* gpre = nullptr;
    EdgeNode* epre = nullptr;
    for (KI_Vec2* q = lverts->next; q && lverts->length > 2;) {
        KI_Vec2* nx = ringNext(lverts, q);
        const double dx = q->x - nx->x;
        const double dy = q->y - nx->y;
        if (dx * dx + dy * dy < eps2) {
            cleanupAfter_(gpre, epre);
            KI_Vec2* after = lverts->erase(pre);
            releaseLocal_(q);
            q = after;
        } else {
            pre = q;
            gpre = gpre ? gpre->next : gverts->next;
            epre = epre ? epre->next : edges.head;
            q = q->next;
        }
    }
    if (!lverts->next) return;
    // Collinear vertices, pass after pass.
    bool removed = true;
    while (removed && lverts->length > 2) {
        removed = false;
        KI_Vec2* gp = gverts->next;
        EdgeNode* ep = edges.head;
        for (KI_Vec2* p = lverts->next; p && lverts->length > 2; p = p->next, gp = gp->next, ep = ep->next) {
            KI_Vec2* b = ringNext(lverts, p);
            KI_Vec2* c = ringNext(lverts, b);
            const double cr = (b->x - p->x) * (c->y - b->y) - (b->y - p->y) * (c->x - b->x);
            if (cr * cr < eps2) {
                // b follows p, or is the first vertex when p is the last.
                if (p->next)
                    cleanupAfter_(gp, ep);
                else
                    cleanupAfter_(nullptr, nullptr);
                lverts->erase(p->next ? p : nullptr);
                releaseLocal_(b);
                removed = true;  // the pass goes on from the vertex that now follows p
            }
        }
    }
}

void KI_Polygon::__validate_angDrag() {
    validate_area_inertia();
    validate_laxi();
    const double F = kite::Config::fluidAngularDragFriction;
    const double A = kite::Config::fluidAngularDrag;
    const double V = kite::Config::fluidVacuumDrag;
    const double mu = material->dynamicFriction;
    auto K = [](double a, double b) { return (a * a * a - b * b * b) / (3 * (a - b)); };
    double perimeter = 0, sum = 0;
    KI_Vec2* u = lverts->next;
    for (EdgeNode* n = edges.head; n && u; n = n->next, u = u->next) {
        KI_Edge* e = n->elt;
        KI_Vec2* w = ringNext(lverts, u);
        const double nx = e->lnormx, ny = e->lnormy, L = e->length, p = e->lprojection;
        auto tau = [nx, ny](double x, double y) { return ny * x - nx * y; };
        perimeter += L;
        sum += L * F * mu * p * p;
        const double t = -polyCross(nx, ny, u->x, u->y) / polyCross(nx, ny, w->x - u->x, w->y - u->y);
        if (t > 0) {
            const double s = t < 1 ? t : 1;
            const double px = u->x + s * (w->x - u->x), py = u->y + s * (w->y - u->y);
            sum += K(tau(px, py), tau(u->x, u->y)) * s * L * A;
        }
        if (t < 1) {
            const double s = t > 0 ? t : 0;
            const double px = u->x + s * (w->x - u->x), py = u->y + s * (w->y - u->y);
            sum += K(tau(w->x, w->y), tau(px, py)) * V * (1 - s) * L * A;
        }
    }
    angDrag = sum / (perimeter * inertia);
}

void KI_Polygon::__validate_sweepRadius() {
    validate_laxi();
    double best = 0;
    for (KI_Vec2* v = lverts->next; v; v = v->next) {
        const double d = v->x * v->x + v->y * v->y;
        if (d > best) best = d;
    }
    sweepRadius = std::sqrt(best);
    sweepCoef = sweepRadius;
}

void KI_Polygon::__translate(double dx, double dy) {
    for (KI_Vec2* v = lverts->next; v; v = v->next) {
        v->x += dx;
        v->y += dy;
    }
    invalidate_lverts();
}

void KI_Polygon::__transform(const geom::KI_Mat23& m) {
    for (KI_Vec2* v = lverts->next; v; v = v->next) {
        const double x = v->x, y = v->y;
        v->x = m.a * x + m.b * y + m.tx;
        v->y = m.c * x + m.d * y + m.ty;
    }
    invalidate_lverts();
}

int32_t KI_Polygon::distinctVertices() const {
    const double eps2 = kite::Config::epsilon * kite::Config::epsilon;
    int32_t n = 0;
    for (KI_Vec2* v = lverts->next; v; v = v->next) {
        bool seen = false;
        for (KI_Vec2* w = lverts->next; w != v && !seen; w = w->next) {
            const double dx = v->x - w->x, dy = v->y - w->y;
            seen = dx * dx + dy * dy < eps2;
        }
        if (!seen) ++n;
    }
    return n;
}

}  // namespace kite_impl::shape
