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

using util::KI_HandleFields;
using util::linkedHandle;
using util::registerHandleClass;

[[maybe_unused]] const runtime::ClassInfo& convexClass = registerHandleClass<KI_HandleFor<KI_Convex>>(
    "kite_impl.geom.KI_Convex", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Convex>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& geompolyClass = registerHandleClass<KI_HandleFor<KI_GeomPoly>>(
    "kite_impl.geom.KI_GeomPoly", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_GeomPoly>>& c) {
        using H = KI_HandleFor<KI_GeomPoly>;
        using R = KI_GeomPoly;
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::GeomPoly>(h.rec().outer)); });
        c.field("vertices", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::vertices); });
    });

[[maybe_unused]] const runtime::ClassInfo& geomvertClass = registerHandleClass<KI_HandleFor<KI_GeomVert>>(
    "kite_impl.geom.KI_GeomVert", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_GeomVert>>& c) {
        using H = KI_HandleFor<KI_GeomVert>;
        using R = KI_GeomVert;
        KI_HandleFields<H> f{c};
        f.readWrite("x", &R::x);
        f.readWrite("y", &R::y);
        c.field("prev", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::prev); });
        c.field("next", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::next); });
        f.readWrite("forced", &R::forced);
        c.staticField("ki_pool",
                      [] { return handleValue<kite_impl::geom::KI_GeomVert>([] { return R::ki_pool; }, nullptr); });
        c.field("wrap", [](H& h) { return runtime::Value(h.rec().wrap); });
    });

[[maybe_unused]] const runtime::ClassInfo& marchpairClass = registerHandleClass<KI_HandleFor<KI_MarchPair>>(
    "kite_impl.geom.KI_MarchPair", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_MarchPair>>& c) {
        using H = KI_HandleFor<KI_MarchPair>;
        using R = KI_MarchPair;
        KI_HandleFields<H> f{c};
        c.field("p1", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::p1); });
        f.read("key1", &R::key1);
        f.read("okey1", &R::okey1);
        c.field("p2", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::p2); });
        f.read("key2", &R::key2);
        f.read("okey2", &R::okey2);
        c.field("pr", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::pr); });
        f.read("keyr", &R::keyr);
        f.read("okeyr", &R::okeyr);
        c.field("pd", [](H& h) { return linkedHandle<kite_impl::geom::KI_GeomVert>(h, &R::pd); });
    });

[[maybe_unused]] const runtime::ClassInfo& marchspanClass = registerHandleClass<KI_HandleFor<KI_MarchSpan>>(
    "kite_impl.geom.KI_MarchSpan", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_MarchSpan>>& c) {
        using H = KI_HandleFor<KI_MarchSpan>;
        using R = KI_MarchSpan;
        KI_HandleFields<H> f{c};
        f.read("rank", &R::rank);
        f.read("out", &R::out);
    });

[[maybe_unused]] const runtime::ClassInfo& marchingsquaresClass = registerHandleClass<KI_HandleFor<KI_MarchingSquares>>(
    "kite_impl.geom.KI_MarchingSquares", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_MarchingSquares>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& mat23Class = registerHandleClass<KI_HandleFor<KI_Mat23>>(
    "kite_impl.geom.KI_Mat23", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Mat23>>& c) {
        using H = KI_HandleFor<KI_Mat23>;
        using R = KI_Mat23;
        KI_HandleFields<H> f{c};
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::Mat23>(h.rec().outer)); });
        f.readWrite("a", &R::a);
        f.readWrite("b", &R::b);
        f.readWrite("c", &R::c);
        f.readWrite("d", &R::d);
        f.readWrite("tx", &R::tx);
        f.readWrite("ty", &R::ty);
        c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
        c.staticMethod("get", 0, [](runtime::Args) { return runtime::Value(H::made(std::unique_ptr<R>(R::get()))); });
    });

[[maybe_unused]] const runtime::ClassInfo& matmnClass = registerHandleClass<KI_HandleFor<KI_MatMN>>(
    "kite_impl.geom.KI_MatMN", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_MatMN>>& c) {
        using H = KI_HandleFor<KI_MatMN>;
        using R = KI_MatMN;
        KI_HandleFields<H> f{c};
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::MatMN>(h.rec().outer)); });
        f.readWriteOwn("m", &R::m);
        f.readWriteOwn("n", &R::n);
        c.constructor([](runtime::Args a) {
            return H::made(std::make_unique<R>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1)));
        });
        f.readWriteOwn("x", &R::x);
    });

[[maybe_unused]] const runtime::ClassInfo& monotoneClass = registerHandleClass<KI_HandleFor<KI_Monotone>>(
    "kite_impl.geom.KI_Monotone", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Monotone>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& partitionpairClass = registerHandleClass<KI_HandleFor<KI_PartitionPair>>(
    "kite_impl.geom.KI_PartitionPair", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_PartitionPair>>& c) {
        using H = KI_HandleFor<KI_PartitionPair>;
        using R = KI_PartitionPair;
        KI_HandleFields<H> f{c};
        f.read("_inuse", &R::_inuse);
        f.read("modified", &R::modified);
        f.read("pushmod", &R::pushmod);
        f.read("length", &R::length);
        f.read("id", &R::id);
        f.read("di", &R::di);
    });

[[maybe_unused]] const runtime::ClassInfo& partitionvertexClass = registerHandleClass<KI_HandleFor<KI_PartitionVertex>>(
    "kite_impl.geom.KI_PartitionVertex", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_PartitionVertex>>& c) {
        using H = KI_HandleFor<KI_PartitionVertex>;
        using R = KI_PartitionVertex;
        KI_HandleFields<H> f{c};
        f.read("id", &R::id);
        f.read("mag", &R::mag);
        f.read("x", &R::x);
        f.read("y", &R::y);
        f.read("forced", &R::forced);
        f.read("type", &R::type);
        f.read("rightchain", &R::rightchain);
        c.staticField("nextId", &R::nextId);
    });

[[maybe_unused]] const runtime::ClassInfo& partitionedpolyClass = registerHandleClass<KI_HandleFor<KI_PartitionedPoly>>(
    "kite_impl.geom.KI_PartitionedPoly", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_PartitionedPoly>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& sweepdistanceClass = registerHandleClass<KI_HandleFor<KI_SweepDistance>>(
    "kite_impl.geom.KI_SweepDistance", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_SweepDistance>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& toieventClass = registerHandleClass<KI_HandleFor<KI_ToiEvent>>(
    "kite_impl.geom.KI_ToiEvent", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_ToiEvent>>& c) {
        using H = KI_HandleFor<KI_ToiEvent>;
        using R = KI_ToiEvent;
        KI_HandleFields<H> f{c};
        f.readWrite("toi", &R::toi);
        c.field("arbiter", [](H& h) { return linkedHandle<kite_impl::dynamics::KI_ColArbiter>(h, &R::arbiter); });
        f.readWrite("frozen1", &R::frozen1);
        f.readWrite("frozen2", &R::frozen2);
        f.readWrite("slipped", &R::slipped);
        f.readWrite("failed", &R::failed);
        f.readWrite("kinematic", &R::kinematic);
    });

[[maybe_unused]] const runtime::ClassInfo& triangularClass = registerHandleClass<KI_HandleFor<KI_Triangular>>(
    "kite_impl.geom.KI_Triangular", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Triangular>>& c) {});

[[maybe_unused]] const runtime::ClassInfo& vec2Class = registerHandleClass<KI_HandleFor<KI_Vec2>>(
    "kite_impl.geom.KI_Vec2", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Vec2>>& c) {
        using H = KI_HandleFor<KI_Vec2>;
        using R = KI_Vec2;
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
    });

[[maybe_unused]] const runtime::ClassInfo& vec3Class = registerHandleClass<KI_HandleFor<KI_Vec3>>(
    "kite_impl.geom.KI_Vec3", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Vec3>>& c) {
        using H = KI_HandleFor<KI_Vec3>;
        using R = KI_Vec3;
        KI_HandleFields<H> f{c};
        c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::geom::Vec3>(h.rec().outer)); });
        f.readWrite("x", &R::x);
        f.readWrite("y", &R::y);
        f.readWrite("z", &R::z);
        f.readWrite("immutable", &R::immutable);
        c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
    });

// Records reached by name only as the value of a public object's ki_inner: the system's own names.
[[maybe_unused]] const runtime::ClassInfo& aabbClass = registerHandleClass<KI_HandleFor<KI_AABB>>(
    "kite_impl.geom.KI_AABB", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_AABB>>&) {});
[[maybe_unused]] const runtime::ClassInfo& rayClass = registerHandleClass<KI_HandleFor<KI_Ray>>(
    "kite_impl.geom.KI_Ray", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Ray>>&) {});
[[maybe_unused]] const runtime::ClassInfo& convexRayResultClass = registerHandleClass<KI_HandleFor<KI_ConvexRayResult>>(
    "kite_impl.geom.KI_ConvexRayResult", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_ConvexRayResult>>&) {});

}  // namespace

}  // namespace kite_impl::geom
