// The records behind the public typed lists as reached by name (kite_impl/util/KI_ListReflection.h).
// A record made by name comes with its public list, which its handle keeps; it is the caller's own.
// The owner's hooks are plain functions bound to their owners and are not offered by name. The
// elements' classes are complete here: a list made by name keeps what is put into it.
#include "kite_impl/util/KI_ListRecordReflection.h"

#include "kite/callbacks/CbType.h"
#include "kite/callbacks/CbTypeList.h"
#include "kite/callbacks/Listener.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/dynamics/ContactList.h"
#include "kite/dynamics/InteractionGroup.h"
#include "kite/dynamics/InteractionGroupList.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/RayResultList.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite/phys/Interactor.h"
#include "kite/phys/InteractorList.h"
#include "kite/shape/Edge.h"
#include "kite/shape/EdgeList.h"
#include "kite/shape/Shape.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"

namespace kite_impl::util {

namespace {

// The record of the contact lists, a list of its own kind over a chain of contact records.
using ContactListRecord = kite::dynamics::ContactList::Record;
KITE_RECORD_CLASS(ContactListRecord, "kite_impl.util.KI_ContactList") {
    using kite_impl::dynamics::KI_Contact;
    auto contact = [](KI_Contact*(R::*member)) {
        return [member](H& h) { return handleValue<KI_Contact>([e = h.rec().*member] { return e; }, nullptr); };
    };
    c.field("outer", [](H& h) { return runtime::Value(runtime::Ref<kite::dynamics::ContactList>(h.rec().outer)); });
    c.field("inner", contact(&R::inner));
    c.readWriteOwn("_invalidated", &R::_invalidated);
    c.readWriteOwn("reverse_flag", &R::reverse_flag);
    c.readWriteOwn("at_index", &R::at_index);
    c.field("at_ite", contact(&R::at_ite));
    c.field("push_ite", contact(&R::push_ite));
    c.readWriteOwn("zip_length", &R::zip_length);
    c.readWriteOwn("user_length", &R::user_length);
    c.staticField("internal", &R::internal);
    c.method("valmod", 0, [](H& h, runtime::Args) {
        h.rec().valmod();
        return runtime::Value();
    });
    c.method("validate", 0, [](H& h, runtime::Args) {
        h.rec().validate();
        return runtime::Value();
    });
}

[[maybe_unused]] const bool listRecordClasses = [] {
    registerListRecordClass<kite::dynamics::ArbiterListTraits>(
        "kite_impl.util.KI_ArbiterList",
        {"new", "outer", "inner", "immutable", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite",
         "zip_length", "user_length", "internal", "get", "valmod", "validate"});
    registerListRecordClass<kite::phys::BodyListTraits>(
        "kite_impl.util.KI_BodyList",
        {"outer", "inner", "immutable", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite", "push_ite",
         "zip_length", "user_length", "internal", "get", "valmod", "modify_test", "validate", "invalidate"});
    registerListRecordClass<kite::callbacks::CbTypeListTraits>(
        "kite_impl.util.KI_CbTypeList",
        {"new", "outer", "inner", "immutable", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite",
         "zip_length", "user_length", "internal", "get", "valmod", "validate"});
    registerListRecordClass<kite::phys::CompoundListTraits>(
        "kite_impl.util.KI_CompoundList",
        {"new", "outer", "inner", "immutable", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite",
         "push_ite", "zip_length", "user_length", "internal", "get", "valmod", "validate", "invalidate",
         "modify_test"});
    registerListRecordClass<kite::constraint::ConstraintListTraits>(
        "kite_impl.util.KI_ConstraintList",
        {"new", "outer", "inner", "immutable", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite",
         "push_ite", "zip_length", "user_length", "internal", "get", "valmod", "validate", "invalidate",
         "modify_test"});
    registerListRecordClass<kite::geom::ConvexResultListTraits>(
        "kite_impl.util.KI_ConvexResultList",
        {"outer", "inner", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "validate"});
    registerListRecordClass<kite::shape::EdgeListTraits>(
        "kite_impl.util.KI_EdgeList", {"new", "outer", "inner", "_invalidated", "reverse_flag", "at_index", "at_ite",
                                       "push_ite", "zip_length", "user_length", "internal", "valmod", "validate"});
    registerListRecordClass<kite::geom::GeomPolyListTraits>(
        "kite_impl.util.KI_GeomPolyList",
        {"outer", "inner", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "modify_test", "validate", "invalidate"});
    registerListRecordClass<kite::dynamics::InteractionGroupListTraits>(
        "kite_impl.util.KI_InteractionGroupList",
        {"new", "outer", "inner", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "validate"});
    registerListRecordClass<kite::phys::InteractorListTraits>(
        "kite_impl.util.KI_InteractorList",
        {"outer", "inner", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "validate"});
    registerListRecordClass<kite::callbacks::ListenerListTraits>(
        "kite_impl.util.KI_ListenerList",
        {"new", "outer", "inner", "immutable", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite",
         "push_ite", "zip_length", "user_length", "internal", "get", "valmod", "validate", "invalidate",
         "modify_test"});
    registerListRecordClass<kite::geom::RayResultListTraits>(
        "kite_impl.util.KI_RayResultList",
        {"new", "outer", "inner", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "validate"});
    registerListRecordClass<kite::shape::ShapeListTraits>(
        "kite_impl.util.KI_ShapeList",
        {"outer", "inner", "immutable", "_invalidated", "dontremove", "reverse_flag", "at_index", "at_ite", "push_ite",
         "zip_length", "user_length", "internal", "get", "valmod", "modify_test", "validate", "invalidate"});
    registerListRecordClass<kite::geom::Vec2ListTraits>(
        "kite_impl.util.KI_Vec2List",
        {"outer", "inner", "immutable", "_invalidated", "reverse_flag", "at_index", "at_ite", "push_ite", "zip_length",
         "user_length", "internal", "valmod", "modify_test", "validate", "invalidate"});
    return true;
}();

}  // namespace

}  // namespace kite_impl::util
