// The handle class of each internal record that can be reached by name (kite_impl/util/KI_Handle.h):
// KI_HandleFor<R> is R's handle, derived from the handle of R's base record, so a member of the base
// record's class is a member of the derived one's. The classes are registered with their records'
// dotted names in the engine's reflection sources (KI_*Reflection.cpp).
#pragma once

#include "kite_impl/util/KI_Handle.h"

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

}  // namespace kite_impl
