// The joint record as far as compounds, callback types and callback sets use it: identity, the
// owning compound and space, activity, its sleeping record and its callback types and set. The
// joints' solvers build on it.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite::constraint {
class Constraint;
}
namespace kite_impl::callbacks {
struct KI_CbSet;
struct KI_CbType;
}  // namespace kite_impl::callbacks
namespace kite_impl::phys {
struct KI_Compound;
}
namespace kite_impl::space {
struct KI_Component;
struct KI_Space;
}  // namespace kite_impl::space

namespace kite_impl::constraint {

struct KI_Constraint {
    kite::constraint::Constraint* outer = nullptr;
    int32_t id = 0;
    phys::KI_Compound* compound = nullptr;
    space::KI_Space* space = nullptr;
    bool active = true;
    space::KI_Component* component = nullptr;
    util::ZNPList_T<callbacks::KI_CbType> cbTypes;
    callbacks::KI_CbSet* cbSet = nullptr;

    KI_Constraint();
    virtual ~KI_Constraint() = default;
    KI_Constraint(const KI_Constraint&) = delete;
    KI_Constraint& operator=(const KI_Constraint&) = delete;

    void addedToSpace();
    void removedFromSpace();
    void alloc_cbSet();
    void dealloc_cbSet();
    void insert_cbtype(callbacks::KI_CbType* type);
    // The joint's own wake work (its solvers' state); nothing in the base.
    virtual void wake() {}

    // The world step's seams: each joint kind solves itself through these. A base constraint has
    // nothing to solve, never breaks and joins no body in the island pass. The three that can
    // break report it by returning true; the world then carries out the break.
    bool stiff = true;
    bool __velocity = false;
    bool removeOnBreak = true;
    bool ignore = false;
    virtual bool preStep(double /*dt*/) { return false; }
    virtual void warmStart() {}
    virtual bool applyImpulseVel() { return false; }
    virtual bool applyImpulsePos() { return false; }
    // Joins this constraint's component with those of its dynamic bodies.
    virtual void forest() {}
    // Wakes the joint's dynamic bodies.
    virtual void wake_connected() {}
    virtual void broken() {}
    virtual void clearcache() {}
    // True when the joint ties the bodies of ids id1 and id2 (either order).
    [[nodiscard]] virtual bool pair_exists(int32_t /*id1*/, int32_t /*id2*/) const { return false; }

    void ki_retain();
    void ki_release();
};

}  // namespace kite_impl::constraint
