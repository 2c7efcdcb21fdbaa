#include "kite/geom/GeomPoly.h"

#include "kite/geom/GeomPolyList.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_Monotone.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::geom::GeomPoly, "kite.geom.GeomPoly", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::geom::GeomPoly& o) { return kite_impl::innerHandle(o, &kite::geom::GeomPoly::ki_inner); });
    using G = kite::geom::GeomPoly;
    // The pool's own link, kept alive by the pool: read by name, never written.
    c.field("ki_pool", [](G& g) { return runtime::Value(g.ki_pool); });
    // The vertices as an array of vectors, a vector list or another polygon; null gives an empty one,
    // and anything else is refused.
    static const auto build = [](runtime::Args a, bool pooled) -> runtime::Ref<G> {
        const runtime::Value v = a.empty() ? runtime::Value() : a[0];
        if (auto list = v.as<kite::geom::Vec2List>()) return pooled ? G::get(list.get()) : runtime::make<G>(list.get());
        if (auto poly = v.as<G>()) return pooled ? G::get(poly.get()) : runtime::make<G>(poly.get());
        if (v.asArray()) {
            auto vertices = runtime::fromValue<G::Vec2Array>(v);
            return pooled ? G::get(vertices) : runtime::make<G>(vertices);
        }
        if (!v.isNull()) throw runtime::Exception("Invalid Cast");
        return pooled ? G::get() : runtime::make<G>();
    };
    c.constructor([](runtime::Args a) { return build(a, false); });
    c.staticMethod("get", 1, [](runtime::Args a) { return runtime::Value(build(a, true)); });
    c.method("clear", 0, [](G& g, runtime::Args) { return runtime::Value(runtime::Ref<G>(g.clear())); });
    c.method("dispose", &G::dispose).method("isConvex", &G::isConvex);
    c.method("skipForward", 1, [](G& g, runtime::Args a) {
        return runtime::Value(runtime::Ref<G>(g.skipForward(runtime::arg<int32_t>(a, 0))));
    });
    // A null output list gives a new one.
    c.method("convexDecomposition", 2, [](G& g, runtime::Args a) {
        return runtime::Value(g.convexDecomposition(runtime::argOr<bool>(a, 0, false),
                                                    runtime::argOr<kite::geom::GeomPolyList*>(a, 1, nullptr)));
    });
    c.method("triangularDecomposition", 2, [](G& g, runtime::Args a) {
        return runtime::Value(g.triangularDecomposition(runtime::argOr<bool>(a, 0, false),
                                                        runtime::argOr<kite::geom::GeomPolyList*>(a, 1, nullptr)));
    });
    c.method("toString", &G::toString);
}

namespace kite::geom {

using kite_impl::geom::KI_GeomPoly;
using kite_impl::geom::KI_GeomVert;
using kite_impl::geom::KI_PartitionedPoly;
using kite_impl::util::KI_PubPool;

GeomPoly::GeomPoly() : record_(std::make_unique<KI_GeomPoly>(this)) { ki_inner = record_.get(); }

GeomPoly::GeomPoly(Vec2Array& vertices) : GeomPoly() { fill_(vertices); }
GeomPoly::GeomPoly(Vec2List* vertices) : GeomPoly() { fill_(vertices); }
GeomPoly::GeomPoly(GeomPoly* vertices) : GeomPoly() { fill_(vertices); }

// The ring is this polygon's own: its vertices go back to their pool with it.
GeomPoly::~GeomPoly() {
    while (KI_GeomVert* q = ki_inner ? ki_inner->vertices : nullptr) {
        KI_GeomVert::unlink(ki_inner->vertices, q);
        KI_GeomVert::free(q);
    }
}

namespace {
runtime::Ref<GeomPoly> takeGeomPoly() {
    runtime::Ref<GeomPoly> p = KI_PubPool::take(KI_PubPool::poolGeomPoly);
    return p ? p : runtime::make<GeomPoly>();
}
}  // namespace

runtime::Ref<GeomPoly> GeomPoly::get(std::nullptr_t) { return takeGeomPoly(); }

runtime::Ref<GeomPoly> GeomPoly::get(Vec2Array& vertices) {
    auto p = takeGeomPoly();
    p->fill_(vertices);
    return p;
}

runtime::Ref<GeomPoly> GeomPoly::get(Vec2List* vertices) {
    auto p = takeGeomPoly();
    p->fill_(vertices);
    return p;
}

runtime::Ref<GeomPoly> GeomPoly::get(GeomPoly* vertices) {
    auto p = takeGeomPoly();
    p->fill_(vertices);
    return p;
}

KI_GeomPoly* GeomPoly::live_() {
    if (ki_pooled) throw runtime::Exception("GeomPoly used after it was disposed");
    return ki_inner;
}

// Each new vertex goes after the head and becomes the head; one step forward at the end makes the
// first vertex appended the head again, so the ring reads in input order.
void GeomPoly::append_(double x, double y) {
    KI_GeomVert* v = KI_GeomVert::get(x, y);
    KI_GeomVert*& head = ki_inner->vertices;
    if (!head) {
        v->prev = v;
        v->next = v;
    } else {
        v->prev = head;
        v->next = head->next;
        head->next->prev = v;
        head->next = v;
    }
    head = v;
}

void GeomPoly::finishFill_() {
    if (ki_inner->vertices) ki_inner->vertices = ki_inner->vertices->next;
}

void GeomPoly::fill_(Vec2Array& vertices) {
    (void)live_();
    for (const auto& v : vertices) {
        const double x = v->get_x();
        append_(x, v->get_y());
    }
    finishFill_();
    for (size_t i = 0; i < vertices.size();) {
        if (vertices[i]->isWeak()) {
            vertices[i]->dispose();
            vertices.erase(vertices.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void GeomPoly::fill_(Vec2List* vertices) {
    (void)live_();
    auto it = vertices->iterator();
    while (it->hasNext()) {
        auto v = it->next();
        const double x = v->get_x();
        append_(x, v->get_y());
    }
    finishFill_();
    disposeWeakListed(vertices);
}

void GeomPoly::fill_(GeomPoly* vertices) {
    (void)live_();
    KI_GeomVert* start = vertices->live_()->vertices;
    if (KI_GeomVert* v = start) {
        // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
        do {
            append_(v->x, v->y);
            v = v->next;
        } while (v != start);
    }
    finishFill_();
}

GeomPoly* GeomPoly::clear() {
    KI_GeomPoly* r = live_();
    while (KI_GeomVert* q = r->vertices) {
        KI_GeomVert::unlink(r->vertices, q);
        KI_GeomVert::free(q);
    }
    return this;
}

void GeomPoly::dispose() {
    clear();
    KI_PubPool::give(KI_PubPool::poolGeomPoly, this);
}

bool GeomPoly::isConvex() {
    KI_GeomVert* head = live_()->vertices;
    if (!head || head->prev == head->next) return true;
    bool positive = false;
    bool negative = false;
    KI_GeomVert* u = head;
    // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
    do {
        const KI_GeomVert* p = u->prev;
        const KI_GeomVert* n = u->next;
        const double turn = (u->y - p->y) * (n->x - u->x) - (u->x - p->x) * (n->y - u->y);
        if (turn > 0)
            positive = true;
        else if (turn < 0)
            negative = true;
        if (positive && negative) return false;
        u = u->next;
    } while (u != head);
    return true;
}

GeomPoly* GeomPoly::skipForward(int32_t times) {
    KI_GeomVert*& head = live_()->vertices;
    if (!head) return this;
    // A count by name may go round the ring any number of times: once the walk is back where it
    // began, only what is left past the last whole round is walked.
    KI_GeomVert* const start = head;
    const bool forward = times > 0;
    int64_t left = forward ? int64_t{times} : -int64_t{times};
    for (int64_t walked = 1; left > 0; ++walked) {
        head = forward ? head->next : head->prev;
        --left;
        if (head == start) left %= walked;
    }
    return this;
}

runtime::Ref<GeomPolyList> GeomPoly::convexDecomposition(bool delaunay, GeomPolyList* output) {
    return decompose_(delaunay, output, true);
}

runtime::Ref<GeomPolyList> GeomPoly::triangularDecomposition(bool delaunay, GeomPolyList* output) {
    return decompose_(delaunay, output, false);
}

runtime::Ref<GeomPolyList> GeomPoly::decompose_(bool delaunay, GeomPolyList* output, bool merge) {
    using kite_impl::geom::KI_Convex;
    using kite_impl::geom::KI_Monotone;
    KI_GeomPoly* r = live_();
    if (!KI_Monotone::sharedPPoly) KI_Monotone::sharedPPoly = new KI_PartitionedPoly(nullptr);
    KI_PartitionedPoly* pp = KI_Monotone::decompose(r->vertices, KI_Monotone::sharedPPoly);
    if (!KI_PartitionedPoly::sharedPPList) KI_PartitionedPoly::sharedPPList = new KI_PartitionedPoly::PolyList();
    pp->extract_partitions(KI_PartitionedPoly::sharedPPList);
    runtime::Ref<GeomPolyList> ret = output ? runtime::Ref<GeomPolyList>(output) : runtime::make<GeomPolyList>();
    while (KI_PartitionedPoly::sharedPPList->head) {
        KI_Convex::cut_piece(KI_PartitionedPoly::sharedPPList->pop_unsafe(), delaunay, merge);
        while (KI_PartitionedPoly::sharedGVList->head) {
            KI_GeomVert* ring = KI_PartitionedPoly::sharedGVList->pop_unsafe();
            auto piece = get();
            piece->ki_inner->vertices = ring;
            if (ret->ki_inner->reverse_flag)
                (void)ret->push(piece.get());
            else
                (void)ret->unshift(piece.get());
        }
    }
    return ret;
}

std::string GeomPoly::toString() {
    KI_GeomVert* head = live_()->vertices;
    std::string s = "GeomPoly[";
    if (KI_GeomVert* v = head) {
        // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
        do {
            if (v != head) s += ",";
            // Appended piece by piece: GCC 12's -O3 string-overflow check misreads the "{" + ... chain.
            s += '{';
            s += runtime::formatFloat(v->x);
            s += ',';
            s += runtime::formatFloat(v->y);
            s += '}';
            v = v->next;
        } while (v != head);
    }
    return s + "]";
}

}  // namespace kite::geom
