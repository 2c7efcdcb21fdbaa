// The world's record as far as bodies, shapes, compounds and joints meet it: the step stamp,
// the callback-set manager, the lists of bodies by state, the public member lists with their
// hooks, entering and leaving, and waking. The world step's own phases build on this record.
//
// Ownership: the space keeps its top-level bodies, compounds and joints alive (owning lists);
// the lists by state (live, kinematics, staticsleep) only point into them.
#pragma once

#include <cstdint>
#include <memory>

#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::phys {
class Body;
class BodyList;
class Compound;
class CompoundList;
}  // namespace kite::phys
namespace kite::constraint {
class Constraint;
class ConstraintList;
}  // namespace kite::constraint
namespace kite_impl::phys {
struct KI_Body;
struct KI_Compound;
struct KI_Interactor;
}  // namespace kite_impl::phys
namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::constraint {
struct KI_Constraint;
}
namespace kite_impl::dynamics {
struct KI_Arbiter;
}
namespace kite::space {
class Broadphase;
class Space;
}
namespace kite::geom {
class Vec2;
}
namespace kite_impl::geom {
struct KI_Vec2;
}
namespace kite::callbacks {
class Listener;
class ListenerList;
}  // namespace kite::callbacks
namespace kite_impl::callbacks {
struct KI_Listener;
}

namespace kite_impl::space {

struct KI_CbSetManager;
struct KI_Broadphase;

struct KI_Space {
    kite::space::Space* outer = nullptr;
    double gravityx = 0.0;
    double gravityy = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_gravity;
    int32_t stamp = 0;
    bool midstep = false;
    // True while the continuous-collision pass runs: the broad phase then uses the shapes' boxes as
    // they are.
    bool continuous = false;
    double pre_dt = 0.0;
    std::unique_ptr<KI_CbSetManager> cbsets;
    util::ZNPList_T<dynamics::KI_Arbiter> f_arbiters;
    util::ZNPList_T<phys::KI_Body> bodies;
    util::ZNPList_T<phys::KI_Compound> compounds;
    util::ZNPList_T<constraint::KI_Constraint> constraints;
    util::ZNPList_T<phys::KI_Body> live;
    util::ZNPList_T<phys::KI_Body> kinematics;
    util::ZNPList_T<phys::KI_Body> staticsleep;
    util::ZNPList_T<constraint::KI_Constraint> live_constraints;
    runtime::Ref<kite::phys::BodyList> wrap_bodies;
    runtime::Ref<kite::phys::CompoundList> wrap_compounds;
    runtime::Ref<kite::constraint::ConstraintList> wrap_constraints;
    runtime::Ref<kite::constraint::ConstraintList> wrap_livecon;
    runtime::Ref<kite::phys::BodyList> wrap_live;
    runtime::Ref<kite::phys::Body> __static;
    // Listeners enter and leave through their own steps, which never link them here: the view
    // reads an empty list, and removing through it finds nothing.
    util::ZNPList_T<callbacks::KI_Listener> listeners;
    runtime::Ref<kite::callbacks::ListenerList> wrap_listeners;
    std::unique_ptr<KI_Broadphase> bphase;

    // The sweep-and-prune phase for SWEEP_AND_PRUNE, else the tree phase.
    explicit KI_Space(kite::space::Broadphase* broadphase = nullptr);
    ~KI_Space();
    KI_Space(const KI_Space&) = delete;
    KI_Space& operator=(const KI_Space&) = delete;

    // The public gravity view, made once: reads show the gravity, writes set it and wake every body.
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> getgravity();
    void gravity_invalidate(geom::KI_Vec2* v);
    void gravity_validate();

    bool bodies_adder(kite::phys::Body* b);
    void bodies_subber(kite::phys::Body* b);
    bool compounds_adder(kite::phys::Compound* c);
    void compounds_subber(kite::phys::Compound* c);
    bool constraints_adder(kite::constraint::Constraint* k);
    void constraints_subber(kite::constraint::Constraint* k);
    bool listeners_adder(kite::callbacks::Listener* l);
    void listeners_subber(kite::callbacks::Listener* l);
    void addListener(callbacks::KI_Listener* l);
    void remListener(callbacks::KI_Listener* l);

    void addBody(phys::KI_Body* body, int32_t flag = -1);
    void remBody(phys::KI_Body* body, int32_t flag = -1);
    void addCompound(phys::KI_Compound* c);
    void remCompound(phys::KI_Compound* c);
    void addConstraint(constraint::KI_Constraint* k);
    void remConstraint(constraint::KI_Constraint* k);
    void removed_shape(shape::KI_Shape* s, bool deleting = false);
    void static_validation(phys::KI_Body* body);
    void transmitType(phys::KI_Body* body, int32_t type);

    void non_inlined_wake(phys::KI_Body* body, bool flag = false);
    void really_wake(phys::KI_Body* body, bool flag);
    void wakeCompound(phys::KI_Compound* c);
    bool wake_constraint(constraint::KI_Constraint* k, bool flag = false);

    // Interactions in progress follow an interactor's new callback set, and are detached from
    // the set it gives up. The arbiters these walk are made by the world step.
    void freshInteractorType(phys::KI_Interactor* i, phys::KI_Interactor* i2);
    void nullInteractorType(phys::KI_Interactor* i, phys::KI_Interactor* i2);
    void bphaseInsert(shape::KI_Shape* s);

    // What the broad phase asks of the step: bringing awake bodies up to date, and examining one
    // candidate pair in the discrete or the continuous pass.
    void validation();
    dynamics::KI_Arbiter* narrowPhase(shape::KI_Shape* s1, shape::KI_Shape* s2, bool stat,
                                      dynamics::KI_Arbiter* in_arb, bool continuous_pass);
    dynamics::KI_Arbiter* continuousEvent(shape::KI_Shape* s1, shape::KI_Shape* s2, bool stat,
                                          dynamics::KI_Arbiter* in_arb);

    // A polygon that cannot be simulated (fewer than three distinct vertices) is refused before
    // it, its body or its compound changes the space.
    void checkEnters(shape::KI_Shape* s);
    void checkBodyEnters(phys::KI_Body* b);
    void checkCompoundEnters(phys::KI_Compound* c);

private:
    void __fileAwake(phys::KI_Body* body);
    void __unfile(phys::KI_Body* body, int32_t flag);
};

}  // namespace kite_impl::space
