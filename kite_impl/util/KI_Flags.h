// The single instances of the engine's enumeration values, one static per value, made on first
// request. Values carry no fields or codes: they are told apart by identity.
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
#include "runtime/Ref.h"

namespace kite_impl::util {

struct KI_Flags {
    // True only while obtain() constructs a value.
    static inline bool internal = false;
    static inline runtime::Ref<kite::space::Broadphase> Broadphase_DYNAMIC_AABB_TREE;
    static inline runtime::Ref<kite::space::Broadphase> Broadphase_SWEEP_AND_PRUNE;
    static inline runtime::Ref<kite::shape::ShapeType> ShapeType_CIRCLE;
    static inline runtime::Ref<kite::shape::ShapeType> ShapeType_POLYGON;
    static inline runtime::Ref<kite::shape::ValidationResult> ValidationResult_VALID;
    static inline runtime::Ref<kite::shape::ValidationResult> ValidationResult_DEGENERATE;
    static inline runtime::Ref<kite::shape::ValidationResult> ValidationResult_CONCAVE;
    static inline runtime::Ref<kite::shape::ValidationResult> ValidationResult_SELF_INTERSECTING;
    static inline runtime::Ref<kite::phys::BodyType> BodyType_STATIC;
    static inline runtime::Ref<kite::phys::BodyType> BodyType_DYNAMIC;
    static inline runtime::Ref<kite::phys::BodyType> BodyType_KINEMATIC;
    static inline runtime::Ref<kite::phys::GravMassMode> GravMassMode_DEFAULT;
    static inline runtime::Ref<kite::phys::GravMassMode> GravMassMode_FIXED;
    static inline runtime::Ref<kite::phys::GravMassMode> GravMassMode_SCALED;
    static inline runtime::Ref<kite::phys::InertiaMode> InertiaMode_DEFAULT;
    static inline runtime::Ref<kite::phys::InertiaMode> InertiaMode_FIXED;
    static inline runtime::Ref<kite::phys::MassMode> MassMode_DEFAULT;
    static inline runtime::Ref<kite::phys::MassMode> MassMode_FIXED;
    static inline runtime::Ref<kite::geom::Winding> Winding_UNDEFINED;
    static inline runtime::Ref<kite::geom::Winding> Winding_CLOCKWISE;
    static inline runtime::Ref<kite::geom::Winding> Winding_ANTICLOCKWISE;
    static inline runtime::Ref<kite::dynamics::ArbiterType> ArbiterType_COLLISION;
    static inline runtime::Ref<kite::dynamics::ArbiterType> ArbiterType_SENSOR;
    static inline runtime::Ref<kite::dynamics::ArbiterType> ArbiterType_FLUID;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_BEGIN;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_ONGOING;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_END;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_WAKE;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_SLEEP;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_BREAK;
    static inline runtime::Ref<kite::callbacks::CbEvent> CbEvent_PRE;
    static inline runtime::Ref<kite::callbacks::InteractionType> InteractionType_COLLISION;
    static inline runtime::Ref<kite::callbacks::InteractionType> InteractionType_SENSOR;
    static inline runtime::Ref<kite::callbacks::InteractionType> InteractionType_FLUID;
    static inline runtime::Ref<kite::callbacks::InteractionType> InteractionType_ANY;
    static inline runtime::Ref<kite::callbacks::ListenerType> ListenerType_BODY;
    static inline runtime::Ref<kite::callbacks::ListenerType> ListenerType_CONSTRAINT;
    static inline runtime::Ref<kite::callbacks::ListenerType> ListenerType_INTERACTION;
    static inline runtime::Ref<kite::callbacks::ListenerType> ListenerType_PRE;
    static inline runtime::Ref<kite::callbacks::PreFlag> PreFlag_ACCEPT;
    static inline runtime::Ref<kite::callbacks::PreFlag> PreFlag_IGNORE;
    static inline runtime::Ref<kite::callbacks::PreFlag> PreFlag_ACCEPT_ONCE;
    static inline runtime::Ref<kite::callbacks::PreFlag> PreFlag_IGNORE_ONCE;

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
};

}  // namespace kite_impl::util
