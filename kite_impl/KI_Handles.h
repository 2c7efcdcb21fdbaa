// The handle class of each internal record that can be reached by name (kite_impl/util/KI_Handle.h):
// KI_HandleFor<R> is R's handle, derived from the handle of R's base record, so a member of the base
// record's class is a member of the derived one's. The classes are registered with their records'
// dotted names in the engine's reflection sources (KI_*Reflection.cpp), each with KITE_RECORD_CLASS or,
// for a family of records made from one template, registerRecordClass.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "kite_impl/util/KI_Handle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl {
namespace phys {
struct KI_Interactor;
struct KI_Body;
struct KI_Compound;
}  // namespace phys
namespace shape {
struct KI_Shape;
struct KI_Circle;
struct KI_Polygon;
}  // namespace shape
namespace dynamics {
struct KI_Arbiter;
struct KI_ColArbiter;
struct KI_FluidArbiter;
struct KI_SensorArbiter;
}  // namespace dynamics
namespace callbacks {
struct KI_Listener;
struct KI_BodyListener;
struct KI_ConstraintListener;
struct KI_InteractionListener;
}  // namespace callbacks
namespace space {
struct KI_Broadphase;
struct KI_DynAABBPhase;
struct KI_SweepPhase;
}  // namespace space

template <class R>
struct KI_HandleBaseOf {
    using type = util::KI_HandleBase;
};

template <class R>
using KI_HandleFor = util::KI_Handle<R, typename KI_HandleBaseOf<R>::type>;

#define KITE_HANDLE_BASE(Derived, Base)  \
    template <>                          \
    struct KI_HandleBaseOf<Derived> {    \
        using type = KI_HandleFor<Base>; \
    };
KITE_HANDLE_BASE(phys::KI_Body, phys::KI_Interactor)
KITE_HANDLE_BASE(phys::KI_Compound, phys::KI_Interactor)
KITE_HANDLE_BASE(shape::KI_Shape, phys::KI_Interactor)
KITE_HANDLE_BASE(shape::KI_Circle, shape::KI_Shape)
KITE_HANDLE_BASE(shape::KI_Polygon, shape::KI_Shape)
KITE_HANDLE_BASE(dynamics::KI_ColArbiter, dynamics::KI_Arbiter)
KITE_HANDLE_BASE(dynamics::KI_FluidArbiter, dynamics::KI_Arbiter)
KITE_HANDLE_BASE(dynamics::KI_SensorArbiter, dynamics::KI_Arbiter)
KITE_HANDLE_BASE(callbacks::KI_BodyListener, callbacks::KI_Listener)
KITE_HANDLE_BASE(callbacks::KI_ConstraintListener, callbacks::KI_Listener)
KITE_HANDLE_BASE(callbacks::KI_InteractionListener, callbacks::KI_Listener)
KITE_HANDLE_BASE(space::KI_DynAABBPhase, space::KI_Broadphase)
KITE_HANDLE_BASE(space::KI_SweepPhase, space::KI_Broadphase)
#undef KITE_HANDLE_BASE

// A handle on the record that `find` leads to, kept alive through `keeper`; null for no record.
template <class R, class F>
[[nodiscard]] runtime::Value handleValue(F find, runtime::Ref<runtime::Object> keeper) {
    if (!find()) return runtime::Value();
    return runtime::Value(runtime::make<KI_HandleFor<R>>(std::function<R*()>(std::move(find)), std::move(keeper)));
}

// The record behind a public object's field `member` (ki_inner and the like), as a handle that
// keeps the public object alive and reads the field again at each access.
template <class R, class P>
[[nodiscard]] runtime::Value innerHandle(P& pub, R* P::*member) {
    P* p = &pub;
    return handleValue<R>([p, member] { return p->*member; }, runtime::Ref<runtime::Object>(p));
}

namespace util {
// The record that the record of handle `h` links to through `member`, as a handle that follows
// the link again at each access and keeps `h`: for links to records the engine never frees.
template <class T, class H, class M>
[[nodiscard]] runtime::Value linkedHandle(H& h, M member) {
    return handleValue<T>(
        [s = runtime::Ref<H>(&h), member]() -> T* {
            auto* r = s->peek();
            return r ? r->*member : nullptr;
        },
        nullptr);
}
}  // namespace util

// Describes the handle class of record type R: the runtime's class builder, with the members that
// record classes share. Reads follow the record at each access (KI_Handle::rec).
template <class R>
class KI_RecordClass : public runtime::ClassBuilder<KI_HandleFor<R>> {
public:
    using H = KI_HandleFor<R>;
    explicit KI_RecordClass(runtime::ClassInfo& info) : runtime::ClassBuilder<H>(info) {}

    // Read by name only.
    template <class M, class C>
    KI_RecordClass& read(const char* name, M C::*member) {
        this->field(name, [member](H& h) { return runtime::toValue<std::remove_cv_t<M>>(h.rec().*member); });
        return *this;
    }
    // Read and written by name, on any record: a value the engine re-reads or recomputes.
    template <class M, class C>
    KI_RecordClass& readWrite(const char* name, M C::*member) {
        this->field(
            name, [member](H& h) { return runtime::toValue<std::remove_cv_t<M>>(h.rec().*member); },
            [member](H& h, const runtime::Value& v) { h.rec().*member = runtime::fromValue<M>(v); });
        return *this;
    }
    // Read by name; written only into a record made by name.
    template <class M, class C>
    KI_RecordClass& readWriteOwn(const char* name, M C::*member) {
        this->field(
            name, [member](H& h) { return runtime::toValue<std::remove_cv_t<M>>(h.rec().*member); },
            [member, name](H& h, const runtime::Value& v) {
                R& r = h.rec();
                h.ownOnly(name);
                r.*member = runtime::fromValue<M>(v);
            });
        return *this;
    }
    // Read by name: the record `member` links to, a record the engine never frees, followed again
    // at each access (util::linkedHandle).
    template <class T, class C>
    KI_RecordClass& link(const char* name, T* C::*member) {
        this->field(name, [member](H& h) { return util::linkedHandle<T>(h, member); });
        return *this;
    }
    // The static ki_pool, read by name: the head of the free list of these records, followed again at
    // each access, so that it leads only to records in the pool (along their pool link). Every record
    // enters its pool cleared (and one never used is as cleared as one given back): linked to nothing
    // that can go, its view reading as pooled. Never written by name: a head moved by name would hand
    // out a record still in use.
    template <class P>
    KI_RecordClass& poolHead(P** head) {
        this->staticField("ki_pool", [head] { return handleValue<P>([head] { return *head; }, nullptr); });
        return *this;
    }
};

// Registers the handle class of record type R under `dottedName`, on the handle class of R's base
// record (KI_HandleBaseOf), described by `describe` (called with a KI_RecordClass<R>&). Handles are
// not made by name unless the description adds a constructor.
template <class R, class F>
const runtime::ClassInfo& registerRecordClass(const char* dottedName, F&& describe) {
    using BaseHandle = typename KI_HandleBaseOf<R>::type;
    runtime::ClassInfo::BaseResolver base = nullptr;
    if constexpr (!std::is_same_v<BaseHandle, util::KI_HandleBase>) base = &BaseHandle::classInfo;
    auto* info = new runtime::ClassInfo(dottedName, base);  // lives for the whole program, like the class
    KI_RecordClass<R> builder(*info);
    info->setCreator(nullptr);
    info->setEmptyCreator(nullptr);
    describe(builder);
    KI_HandleFor<R>::classInfo_ = info;
    runtime::ClassInfo::registerClass(*info);
    return *info;
}

}  // namespace kite_impl

// In a source of the engine's by-name surface: registers the handle class of record type Record
// under `dottedName` (registerRecordClass), described by the block that follows through `c`, a
// kite_impl::KI_RecordClass<Record>&, in which R names the record type and H its handle class. A
// type whose name has a comma is named through an alias.
#define KITE_RECORD_CLASS(Record, dottedName) \
    KITE_RECORD_CLASS_AS(Record, dottedName, RUNTIME_CONCAT(kite_record_class_, __COUNTER__))
#define KITE_RECORD_CLASS_AS(Record, dottedName, id)                         \
    struct id {                                                              \
        using R = Record;                                                    \
        using H = ::kite_impl::KI_HandleFor<Record>;                         \
        static void describe(::kite_impl::KI_RecordClass<Record>& c);        \
    };                                                                       \
    [[maybe_unused]] const ::runtime::ClassInfo& RUNTIME_CONCAT(id, _info) = \
        ::kite_impl::registerRecordClass<Record>(dottedName, &id::describe); \
    void id::describe([[maybe_unused]] ::kite_impl::KI_RecordClass<Record>& c)
