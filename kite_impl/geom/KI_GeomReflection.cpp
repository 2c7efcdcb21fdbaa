// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite/geom/GeomPoly.h"
#include "kite/geom/Mat23.h"
#include "kite/geom/MatMN.h"
#include "kite/geom/Vec3.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Convex.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchPair.h"
#include "kite_impl/geom/KI_MarchSpan.h"
#include "kite_impl/geom/KI_MarchingSquares.h"
#include "kite_impl/geom/KI_Mat23.h"
#include "kite_impl/geom/KI_MatMN.h"
#include "kite_impl/geom/KI_Monotone.h"
#include "kite_impl/geom/KI_PartitionPair.h"
#include "kite_impl/geom/KI_PartitionVertex.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/geom/KI_SweepDistance.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Triangular.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/geom/KI_Vec3.h"
#include "runtime/ClassInfo.h"

namespace kite_impl::geom {

namespace {

KITE_RECORD_CLASS(KI_Convex, "kite_impl.geom.KI_Convex") {}

KITE_RECORD_CLASS(KI_GeomPoly, "kite_impl.geom.KI_GeomPoly") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::GeomPoly>(h.rec().outer)); });
    c.link("vertices", &R::vertices);
}

KITE_RECORD_CLASS(KI_GeomVert, "kite_impl.geom.KI_GeomVert") {
    c.readWrite("x", &R::x);
    c.readWrite("y", &R::y);
    c.link("prev", &R::prev);
    c.link("next", &R::next);
    c.readWrite("forced", &R::forced);
    c.poolHead(&R::ki_pool);
    c.field("wrap", [](H& h) { return runtime::Value(h.rec().wrap); });
}

KITE_RECORD_CLASS(KI_MarchPair, "kite_impl.geom.KI_MarchPair") {
    c.link("p1", &R::p1);
    c.read("key1", &R::key1);
    c.read("okey1", &R::okey1);
    c.link("p2", &R::p2);
    c.read("key2", &R::key2);
    c.read("okey2", &R::okey2);
    c.link("pr", &R::pr);
    c.read("keyr", &R::keyr);
    c.read("okeyr", &R::okeyr);
    c.link("pd", &R::pd);
}

KITE_RECORD_CLASS(KI_MarchSpan, "kite_impl.geom.KI_MarchSpan") {
    c.read("rank", &R::rank);
    c.read("out", &R::out);
}

KITE_RECORD_CLASS(KI_MarchingSquares, "kite_impl.geom.KI_MarchingSquares") {}

KITE_RECORD_CLASS(KI_Mat23, "kite_impl.geom.KI_Mat23") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::Mat23>(h.rec().outer)); });
    c.readWrite("a", &R::a);
    c.readWrite("b", &R::b);
    c.readWrite("c", &R::c);
    c.readWrite("d", &R::d);
    c.readWrite("tx", &R::tx);
    c.readWrite("ty", &R::ty);
    c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
    c.staticMethod("get", 0, [](runtime::Args) { return runtime::Value(H::made(std::unique_ptr<R>(R::get()))); });
}

KITE_RECORD_CLASS(KI_MatMN, "kite_impl.geom.KI_MatMN") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::MatMN>(h.rec().outer)); });
    c.readWriteOwn("m", &R::m);
    c.readWriteOwn("n", &R::n);
    c.constructor([](runtime::Args a) {
        return H::made(std::make_unique<R>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1)));
    });
    c.readWriteOwn("x", &R::x);
}

KITE_RECORD_CLASS(KI_Monotone, "kite_impl.geom.KI_Monotone") {}

KITE_RECORD_CLASS(KI_PartitionPair, "kite_impl.geom.KI_PartitionPair") {
    c.read("_inuse", &R::_inuse);
    c.read("modified", &R::modified);
    c.read("pushmod", &R::pushmod);
    c.read("length", &R::length);
    c.read("id", &R::id);
    c.read("di", &R::di);
}

KITE_RECORD_CLASS(KI_PartitionVertex, "kite_impl.geom.KI_PartitionVertex") {
    c.read("id", &R::id);
    c.read("mag", &R::mag);
    c.read("x", &R::x);
    c.read("y", &R::y);
    c.read("forced", &R::forced);
    c.read("type", &R::type);
    c.read("rightchain", &R::rightchain);
    c.staticField("nextId", &R::nextId);
}

KITE_RECORD_CLASS(KI_PartitionedPoly, "kite_impl.geom.KI_PartitionedPoly") {}

KITE_RECORD_CLASS(KI_SweepDistance, "kite_impl.geom.KI_SweepDistance") {}

// An event keeps its three vectors for its whole life, in and out of the pool, and frees them with
// itself: they are read by name, never replaced.
KITE_RECORD_CLASS(KI_ToiEvent, "kite_impl.geom.KI_ToiEvent") {
    c.readWrite("toi", &R::toi);
    c.link("arbiter", &R::arbiter);
    c.readWrite("frozen1", &R::frozen1);
    c.readWrite("frozen2", &R::frozen2);
    c.link("c1", &R::c1);
    c.link("c2", &R::c2);
    c.link("axis", &R::axis);
    c.readWrite("slipped", &R::slipped);
    c.readWrite("failed", &R::failed);
    c.readWrite("kinematic", &R::kinematic);
    c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
}

KITE_RECORD_CLASS(KI_Triangular, "kite_impl.geom.KI_Triangular") {}

KITE_RECORD_CLASS(KI_Vec2, "kite_impl.geom.KI_Vec2") {
    c.method("toString", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().toString()); });
    c.method("iterator_at", 1, [](H& h, runtime::Args a) {
        const int32_t i = runtime::arg<int32_t>(a, 0);
        return handleValue<R>(
            [s = runtime::Ref<H>(&h), i] {
                R* r = s->peek();
                return r ? r->iterator_at(i) : nullptr;
            },
            nullptr);
    });
}

KITE_RECORD_CLASS(KI_Vec3, "kite_impl.geom.KI_Vec3") {
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::Vec3>(h.rec().outer)); });
    c.readWrite("x", &R::x);
    c.readWrite("y", &R::y);
    c.readWrite("z", &R::z);
    c.readWrite("immutable", &R::immutable);
    c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
}

// Records reached by name only as the value of a public object's ki_inner: the system's own names.
KITE_RECORD_CLASS(KI_AABB, "kite_impl.geom.KI_AABB") {}
KITE_RECORD_CLASS(KI_Ray, "kite_impl.geom.KI_Ray") {}
KITE_RECORD_CLASS(KI_ConvexRayResult, "kite_impl.geom.KI_ConvexRayResult") {}

}  // namespace

}  // namespace kite_impl::geom
