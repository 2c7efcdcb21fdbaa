// The identifier counters, the engine's linked lists and nodes of every element type, the ordered
// set of callback sets and the tracer's arrays, as reached by name (kite_impl/util/KI_Handle.h).
#include "kite/geom/RayResult.h"
#include "kite_impl/KI_ID.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchPair.h"
#include "kite_impl/geom/KI_PartitionVertex.h"
#include "kite_impl/geom/KI_PartitionedPoly.h"
#include "kite_impl/geom/KI_ToiEvent.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_CallbackSet.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/util/KI_ListReflection.h"
#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPArray2_T.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace kite_impl::util {

namespace {

KITE_RECORD_CLASS(KI_ID, "kite_impl.KI_ID") {
    c.staticField("_Interactor", &KI_ID::_Interactor).staticField("_Constraint", &KI_ID::_Constraint);
    c.staticField("_CbType", &KI_ID::_CbType).staticField("_CbSet", &KI_ID::_CbSet);
    c.staticField("_Listener", &KI_ID::_Listener);
    c.staticMethod("Interactor", 0, [](runtime::Args) { return runtime::Value(KI_ID::Interactor()); });
    c.staticMethod("Constraint", 0, [](runtime::Args) { return runtime::Value(KI_ID::Constraint()); });
    c.staticMethod("CbType", 0, [](runtime::Args) { return runtime::Value(KI_ID::CbType()); });
    c.staticMethod("CbSet", 0, [](runtime::Args) { return runtime::Value(KI_ID::CbSet()); });
    c.staticMethod("Listener", 0, [](runtime::Args) { return runtime::Value(KI_ID::Listener()); });
}

// Reached by name only through the engine's lists: the system's own name.
KITE_RECORD_CLASS(constraint::KI_Constraint, "kite_impl.constraint.KI_Constraint") {}

// An ordered set made by name holds nothing the engine made: its order and its elements are
// callback sets, which only a space makes, so only its colour and emptiness are offered.
using CbSetSet = KI_Set_T<callbacks::KI_CbSet>;
KITE_RECORD_CLASS(CbSetSet, "kite_impl.util.KI_Set_KI_CbSet") {
    c.constructor([](runtime::Args) { return H::made(std::make_unique<R>()); });
    c.readWriteOwn("colour", &R::colour);
    c.method("empty", 0, [](H& h, runtime::Args) { return runtime::Value(h.rec().empty()); });
}

// The tracer's arrays are made by the tracer alone; by name their width and numbers are read.
template <class T>
void describeArray(KI_RecordClass<ZNPArray2_T<T>>& c) {
    using H = KI_HandleFor<ZNPArray2_T<T>>;
    c.readWriteOwn("width", &ZNPArray2_T<T>::width);
    if constexpr (std::is_arithmetic_v<T>) {
        c.readWriteOwn("list", &ZNPArray2_T<T>::list);
        c.method("resize", 3, [](H& h, runtime::Args a) {
            ZNPArray2_T<T>& array = h.rec();
            h.ownOnly("resize");
            const int32_t w = runtime::arg<int32_t>(a, 0);
            const int32_t ht = runtime::arg<int32_t>(a, 1);
            if (w < 0 || ht < 0) throw runtime::Exception("Invalid array size");
            runtime::limits::product({{w, "Array width"}, {ht, "Array height"}}, runtime::limits::MaxElements, "Array size");
            array.resize(w, ht, runtime::arg<T>(a, 2));
            return runtime::Value();
        });
    }
}
KITE_RECORD_CLASS(ZNPArray2_T<double>, "kite_impl.util.ZNPArray2_Float") { describeArray(c); }
using VertArray = ZNPArray2_T<geom::KI_GeomVert*>;
KITE_RECORD_CLASS(VertArray, "kite_impl.util.ZNPArray2_KI_GeomVert") { describeArray(c); }
using PairArray = ZNPArray2_T<geom::KI_MarchPair*>;
KITE_RECORD_CLASS(PairArray, "kite_impl.util.ZNPArray2_KI_MarchPair") { describeArray(c); }

[[maybe_unused]] const bool listClasses = [] {
    registerListClasses<kite::geom::ConvexResult>("kite_impl.util.ZNPList_ConvexResult",
                                                  "kite_impl.util.ZNPNode_ConvexResult", {"iterator_at"}, true);
    registerListClasses<kite_impl::space::KI_AABBNode>("kite_impl.util.ZNPList_KI_AABBNode",
                                                       "kite_impl.util.ZNPNode_KI_AABBNode",
                                                       {"add", "pop", "pop_unsafe", "clear"}, false);
    registerListClasses<kite_impl::space::KI_AABBPair>("kite_impl.util.ZNPList_KI_AABBPair",
                                                       "kite_impl.util.ZNPNode_KI_AABBPair",
                                                       {"pop", "pop_unsafe", "remove"}, true);
    registerListClasses<kite_impl::dynamics::KI_Arbiter>("kite_impl.util.ZNPList_KI_Arbiter",
                                                         "kite_impl.util.ZNPNode_KI_Arbiter",
                                                         {"pop", "pop_unsafe", "erase", "clear"}, true);
    registerListClasses<kite_impl::phys::KI_Body>(
        "kite_impl.util.ZNPList_KI_Body", "kite_impl.util.ZNPNode_KI_Body",
        {"add", "insert", "pop", "pop_unsafe", "remove", "erase", "clear", "has", "iterator_at"}, false);
    registerListClasses<kite_impl::callbacks::KI_BodyListener>(
        "kite_impl.util.ZNPList_KI_BodyListener", "kite_impl.util.ZNPNode_KI_BodyListener", {"clear", "remove"}, true);
    registerListClasses<kite_impl::space::KI_CallbackSet>("kite_impl.util.ZNPList_KI_CallbackSet",
                                                          "kite_impl.util.ZNPNode_KI_CallbackSet", {}, true);
    registerListClasses<kite_impl::callbacks::KI_CbSet>("kite_impl.util.ZNPList_KI_CbSet",
                                                        "kite_impl.util.ZNPNode_KI_CbSet",
                                                        {"add", "pop", "pop_unsafe", "remove"}, false);
    registerListClasses<kite_impl::callbacks::KI_CbSetPair>("kite_impl.util.ZNPList_KI_CbSetPair",
                                                            "kite_impl.util.ZNPNode_KI_CbSetPair",
                                                            {"add", "pop", "pop_unsafe", "remove"}, true);
    registerListClasses<kite_impl::callbacks::KI_CbType>(
        "kite_impl.util.ZNPList_KI_CbType", "kite_impl.util.ZNPNode_KI_CbType",
        {"insert", "pop", "pop_unsafe", "remove", "clear", "has", "iterator_at"}, true);
    registerListClasses<kite_impl::dynamics::KI_ColArbiter>("kite_impl.util.ZNPList_KI_ColArbiter",
                                                            "kite_impl.util.ZNPNode_KI_ColArbiter",
                                                            {"add", "pop", "pop_unsafe", "remove"}, true);
    registerListClasses<kite_impl::space::KI_Component>(
        "kite_impl.util.ZNPList_KI_Component", "kite_impl.util.ZNPNode_KI_Component", {"pop", "pop_unsafe"}, true);
    registerListClasses<kite_impl::phys::KI_Compound>("kite_impl.util.ZNPList_KI_Compound",
                                                      "kite_impl.util.ZNPNode_KI_Compound",
                                                      {"add", "pop", "pop_unsafe", "remove", "iterator_at"}, false);
    registerListClasses<kite_impl::constraint::KI_Constraint>(
        "kite_impl.util.ZNPList_KI_Constraint", "kite_impl.util.ZNPNode_KI_Constraint",
        {"add", "pop", "pop_unsafe", "remove", "erase", "clear", "iterator_at"}, true);
    registerListClasses<kite_impl::callbacks::KI_ConstraintListener>("kite_impl.util.ZNPList_KI_ConstraintListener",
                                                                     "kite_impl.util.ZNPNode_KI_ConstraintListener",
                                                                     {"remove", "clear"}, false);
    registerListClasses<kite_impl::shape::KI_Edge>(
        "kite_impl.util.ZNPList_KI_Edge", "kite_impl.util.ZNPNode_KI_Edge",
        {"add", "insert", "pop", "pop_unsafe", "erase", "reverse", "iterator_at"}, false);
    registerListClasses<kite_impl::dynamics::KI_FluidArbiter>("kite_impl.util.ZNPList_KI_FluidArbiter",
                                                              "kite_impl.util.ZNPNode_KI_FluidArbiter",
                                                              {"pop", "pop_unsafe"}, true);
    registerListClasses<kite_impl::geom::KI_GeomPoly>("kite_impl.util.ZNPList_KI_GeomPoly",
                                                      "kite_impl.util.ZNPNode_KI_GeomPoly",
                                                      {"add", "insert", "pop", "erase", "iterator_at"}, false);
    registerListClasses<kite_impl::geom::KI_GeomVert>(
        "kite_impl.util.ZNPList_KI_GeomVert", "kite_impl.util.ZNPNode_KI_GeomVert", {"add", "pop", "pop_unsafe"}, true);
    registerListClasses<kite_impl::dynamics::KI_InteractionGroup>("kite_impl.util.ZNPList_KI_InteractionGroup",
                                                                  "kite_impl.util.ZNPNode_KI_InteractionGroup",
                                                                  {"iterator_at"}, true);
    registerListClasses<kite_impl::callbacks::KI_InteractionListener>("kite_impl.util.ZNPList_KI_InteractionListener",
                                                                      "kite_impl.util.ZNPNode_KI_InteractionListener",
                                                                      {"add", "remove", "clear"}, true);
    registerListClasses<kite_impl::phys::KI_Interactor>(
        "kite_impl.util.ZNPList_KI_Interactor", "kite_impl.util.ZNPNode_KI_Interactor",
        {"add", "pop", "pop_unsafe", "remove", "clear", "iterator_at"}, false);
    registerListClasses<kite_impl::callbacks::KI_Listener>("kite_impl.util.ZNPList_KI_Listener",
                                                           "kite_impl.util.ZNPNode_KI_Listener",
                                                           {"pop", "pop_unsafe", "remove", "iterator_at"}, true);
    registerListClasses<kite_impl::geom::KI_PartitionVertex>(
        "kite_impl.util.ZNPList_KI_PartitionVertex", "kite_impl.util.ZNPNode_KI_PartitionVertex",
        {"add", "insert", "pop", "pop_unsafe", "remove", "erase", "reverse"}, false);
    registerListClasses<kite_impl::geom::KI_PartitionedPoly>("kite_impl.util.ZNPList_KI_PartitionedPoly",
                                                             "kite_impl.util.ZNPNode_KI_PartitionedPoly",
                                                             {"add", "erase", "pop", "pop_unsafe"}, true);
    registerListClasses<kite_impl::dynamics::KI_SensorArbiter>("kite_impl.util.ZNPList_KI_SensorArbiter",
                                                               "kite_impl.util.ZNPNode_KI_SensorArbiter",
                                                               {"pop", "pop_unsafe"}, false);
    registerListClasses<kite_impl::shape::KI_Shape>("kite_impl.util.ZNPList_KI_Shape",
                                                    "kite_impl.util.ZNPNode_KI_Shape",
                                                    {"add", "insert", "pop", "remove", "erase", "iterator_at"}, false);
    registerListClasses<kite_impl::geom::KI_ToiEvent>("kite_impl.util.ZNPList_KI_ToiEvent",
                                                      "kite_impl.util.ZNPNode_KI_ToiEvent",
                                                      {"add", "pop", "pop_unsafe", "erase"}, false);
    registerListClasses<kite_impl::geom::KI_Vec2>(
        "kite_impl.util.ZNPList_KI_Vec2", "kite_impl.util.ZNPNode_KI_Vec2",
        {"add", "insert", "pop", "pop_unsafe", "erase", "clear", "iterator_at"}, false);
    registerListClasses<kite::geom::RayResult>("kite_impl.util.ZNPList_RayResult", "kite_impl.util.ZNPNode_RayResult",
                                               {"iterator_at"}, true);
    return true;
}();

}  // namespace

}  // namespace kite_impl::util
