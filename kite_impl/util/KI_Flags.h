// The single instances of the engine's enumeration values, one static per value, made on first
// request. Values carry no fields or codes: they are told apart by identity. The statics, `internal`
// among them, can also be read and written by name.
#pragma once

#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/ListenerType.h"
#include "kite/callbacks/PreFlag.h"
#include "kite/dynamics/ArbiterType.h"
#include "kite/geom/Winding.h"
#include "kite/phys/BodyType.h"
#include "kite/phys/GravMassMode.h"
#include "kite/phys/InertiaMode.h"
#include "kite/phys/MassMode.h"
#include "kite/shape/ShapeType.h"
#include "kite/shape/ValidationResult.h"
#include "kite/space/Broadphase.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

// Every value static in declared order, with the public class of its value: the declarations and
// the registration by name both expand from this one list.
#define KI_FLAGS_VALUES(X)                                                       \
    X(kite::space::Broadphase, Broadphase_DYNAMIC_AABB_TREE)                     \
    X(kite::space::Broadphase, Broadphase_SWEEP_AND_PRUNE)                       \
    X(kite::shape::ShapeType, ShapeType_CIRCLE)                                  \
    X(kite::shape::ShapeType, ShapeType_POLYGON)                                 \
    X(kite::shape::ValidationResult, ValidationResult_VALID)                     \
    X(kite::shape::ValidationResult, ValidationResult_DEGENERATE)                \
    X(kite::shape::ValidationResult, ValidationResult_CONCAVE)                   \
    X(kite::shape::ValidationResult, ValidationResult_SELF_INTERSECTING)         \
    X(kite::phys::BodyType, BodyType_STATIC)                                     \
    X(kite::phys::BodyType, BodyType_DYNAMIC)                                    \
    X(kite::phys::BodyType, BodyType_KINEMATIC)                                  \
    X(kite::phys::GravMassMode, GravMassMode_DEFAULT)                            \
    X(kite::phys::GravMassMode, GravMassMode_FIXED)                              \
    X(kite::phys::GravMassMode, GravMassMode_SCALED)                             \
    X(kite::phys::InertiaMode, InertiaMode_DEFAULT)                              \
    X(kite::phys::InertiaMode, InertiaMode_FIXED)                                \
    X(kite::phys::MassMode, MassMode_DEFAULT)                                    \
    X(kite::phys::MassMode, MassMode_FIXED)                                      \
    X(kite::geom::Winding, Winding_UNDEFINED)                                    \
    X(kite::geom::Winding, Winding_CLOCKWISE)                                    \
    X(kite::geom::Winding, Winding_ANTICLOCKWISE)                                \
    X(kite::dynamics::ArbiterType, ArbiterType_COLLISION)                        \
    X(kite::dynamics::ArbiterType, ArbiterType_SENSOR)                           \
    X(kite::dynamics::ArbiterType, ArbiterType_FLUID)                            \
    X(kite::callbacks::CbEvent, CbEvent_BEGIN)                                   \
    X(kite::callbacks::CbEvent, CbEvent_ONGOING)                                 \
    X(kite::callbacks::CbEvent, CbEvent_END)                                     \
    X(kite::callbacks::CbEvent, CbEvent_WAKE)                                    \
    X(kite::callbacks::CbEvent, CbEvent_SLEEP)                                   \
    X(kite::callbacks::CbEvent, CbEvent_BREAK)                                   \
    X(kite::callbacks::CbEvent, CbEvent_PRE)                                     \
    X(kite::callbacks::InteractionType, InteractionType_COLLISION)               \
    X(kite::callbacks::InteractionType, InteractionType_SENSOR)                  \
    X(kite::callbacks::InteractionType, InteractionType_FLUID)                   \
    X(kite::callbacks::InteractionType, InteractionType_ANY)                     \
    X(kite::callbacks::ListenerType, ListenerType_BODY)                          \
    X(kite::callbacks::ListenerType, ListenerType_CONSTRAINT)                    \
    X(kite::callbacks::ListenerType, ListenerType_INTERACTION)                   \
    X(kite::callbacks::ListenerType, ListenerType_PRE)                           \
    X(kite::callbacks::PreFlag, PreFlag_ACCEPT)                                  \
    X(kite::callbacks::PreFlag, PreFlag_IGNORE)                                  \
    X(kite::callbacks::PreFlag, PreFlag_ACCEPT_ONCE)                             \
    X(kite::callbacks::PreFlag, PreFlag_IGNORE_ONCE)

namespace kite_impl::util {

class KI_Flags : public runtime::Object {
    RUNTIME_CLASS(KI_Flags);

    // True only while obtain() constructs a value.
    static inline bool internal = false;
#define KI_FLAGS_DECLARE(Class, name) static inline runtime::Ref<Class> name;
    KI_FLAGS_VALUES(KI_FLAGS_DECLARE)
#undef KI_FLAGS_DECLARE

    // The value held in `slot`, made on the first request.
    template <class C>
    [[nodiscard]] static runtime::Ref<C> obtain(runtime::Ref<C>& slot) {
        if (!slot) {
            internal = true;
            slot = runtime::make<C>();
            internal = false;
        }
        return slot;
    }

private:
    // Never instantiated: the class is only the holder of its statics, also by name.
    KI_Flags() = default;
};

}  // namespace kite_impl::util
