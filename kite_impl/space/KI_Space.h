// The internal record of one physics world: its members and the lists of bodies by state, the
// public member lists with their hooks, and one world step (`step`) with its phases in a fixed
// order: validation, broad and narrow phase, pre-step, velocity integration, warm start and
// velocity iterations, position integration, continuous collision, position iterations, moved-
// shape invalidation, static sleep, islands and arbiter sleep. The phases live in source files
// named after them (KI_SpaceStep, KI_SpaceNarrow, KI_SpaceSolver, KI_SpaceContinuous,
// KI_SpaceIslands, KI_SpaceClear).
//
// Ownership: the space keeps its top-level bodies, compounds and joints alive (owning lists);
// the lists by state (live, kinematics, staticsleep) only point into them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
struct KI_ColArbiter;
struct KI_FluidArbiter;
struct KI_SensorArbiter;
}  // namespace kite_impl::dynamics
namespace kite_impl::geom {
struct KI_ToiEvent;
struct KI_Vec2;
struct KI_Ray;
}  // namespace kite_impl::geom
namespace kite::geom {
class Vec2;
class RayResult;
}  // namespace kite::geom
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::space {
class Broadphase;
class Space;
}  // namespace kite::space
namespace kite::callbacks {
class Listener;
class ListenerList;
class PreCallback;
}  // namespace kite::callbacks
namespace kite_impl::callbacks {
struct KI_Callback;
struct KI_CbSet;
struct KI_Listener;
struct KI_InteractionListener;
}  // namespace kite_impl::callbacks

namespace kite_impl::space {

struct KI_CbSetManager;
struct KI_Broadphase;
struct KI_CallbackSet;
struct KI_Island;
struct KI_Component;

struct KI_Space {
    kite::space::Space* outer = nullptr;
    double gravityx = 0.0;
    double gravityy = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_gravity;
    double global_lin_drag = 0.015;
    double global_ang_drag = 0.015;
    int32_t stamp = 0;
    bool midstep = false;
    // True for the whole of step, its ongoing pass and callback drain included: a handler may
    // change the world there, but not step it again.
    bool stepping = false;
    double time = 0.0;
    bool sortcontacts = true;
    util::ZNPList_T<dynamics::KI_ColArbiter> c_arbiters_true;
    util::ZNPList_T<dynamics::KI_ColArbiter> c_arbiters_false;
    util::ZNPList_T<dynamics::KI_SensorArbiter> s_arbiters;
    KI_Island* islands = nullptr;
    util::ZNPList_T<KI_CallbackSet> callbackset_list;
    util::ZNPList_T<geom::KI_ToiEvent> toiEvents;
    util::ZNPList_T<callbacks::KI_InteractionListener> prelisteners;
    // Pre-solve listeners in the space: with none, every pair is accepted without walking the
    // interactors' callback sets.
    int32_t preListenerCount_ = 0;
    util::ZNPList_T<phys::KI_Interactor> mrca1;
    util::ZNPList_T<phys::KI_Interactor> mrca2;
    // True while the continuous-collision pass runs: the broad phase then uses the shapes' boxes as
    // they are.
    bool continuous = false;
    double pre_dt = 0.0;
    std::unique_ptr<KI_CbSetManager> cbsets;
    util::ZNPList_T<dynamics::KI_FluidArbiter> f_arbiters;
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
    // The listeners added through the view, kept alive while they are here; removing through the
    // view and clear() take them out again.
    util::ZNPList_T<callbacks::KI_Listener> listeners;
    // The listeners entered through addListener: held here, out of the view's list, which shows
    // none of them; remListener and the space's end let them go.
    util::ZNPList_T<callbacks::KI_Listener> entered_;
    runtime::Ref<kite::callbacks::ListenerList> wrap_listeners;
    // Head of the queue of events waiting for the end of the step.
    std::unique_ptr<callbacks::KI_Callback> callbacks;
    // The one object every pre-listener handler receives, over a record of its own.
    runtime::Ref<kite::callbacks::PreCallback> precb;
    std::unique_ptr<KI_Broadphase> bphase;

    // The sweep-and-prune phase for SWEEP_AND_PRUNE, else the tree phase.
    explicit KI_Space(kite::space::Broadphase* broadphase = nullptr);
    // Gravity from the vector record (none: 0, 0).
    KI_Space(geom::KI_Vec2* gravity, kite::space::Broadphase* broadphase);
    ~KI_Space();

    // One world step. A time step that is not a positive finite number is refused (it would
    // poison every later step), as is a step started from inside a step.
    void step(double deltaTime, int32_t velocityIterations, int32_t positionIterations);
    void prestep(double dt);
    void updateVel(double dt);
    void updatePos(double dt);
    void sortContacts();
    [[nodiscard]] bool presteparb(dynamics::KI_Arbiter* arb, double dt, bool continuous_pass = false);
    void warmStart();
    void iterateVel(int32_t times);
    void iteratePos(int32_t times);
    void continuousCollisions(double dt);
    void doForests(double dt);
    void sleepArbiters();
    void wakeIsland(KI_Island* island);
    void clear();
    void MRCA_chains(shape::KI_Shape* s1, shape::KI_Shape* s2);
    // Pre-interaction decision: sets the arbiter's immState; true when a consulted listener is
    // not pure.
    [[nodiscard]] bool evalPreListeners(dynamics::KI_Arbiter* arb, int32_t kind, bool continuous_pass);

    // Callback call sites of the step: where body, constraint and interaction events are queued.
    void bodyCbWake(phys::KI_Body* b);
    void bodyCbSleep(phys::KI_Body* b);
    void constraintCbWake(constraint::KI_Constraint* k);
    void constraintCbSleep(constraint::KI_Constraint* k);
    void constraintCbBreak(constraint::KI_Constraint* k);
    // A pooled record appended to the queue for the listener; the caller sets event and subjects.
    callbacks::KI_Callback* push_callback(callbacks::KI_Listener* l);
    // An interaction event of a pair, its interactors in the order the listener's options accept.
    void push_callback(callbacks::KI_InteractionListener* l, int32_t event, KI_CallbackSet* cs);
    // Pairs of callback sets that gained their first, or lost their last, interaction listener.
    void freshListenerType(callbacks::KI_CbSet* cb1, callbacks::KI_CbSet* cb2);
    void nullListenerType(callbacks::KI_CbSet* cb1, callbacks::KI_CbSet* cb2);
    // The end of a step, no longer mid-step: ONGOING events, then every queued event delivered.
    void ongoingPass();
    void drainCallbacks();
    void add_callbackset(KI_CallbackSet* cs);
    void remove_callbackset(KI_CallbackSet* cs);

    // Refuses a change of `what` while a step runs.
    void immutable_midstep(const char* what) const;

    void getgravity();
    void gravity_invalidate(geom::KI_Vec2* v);
    void gravity_validate();
    [[nodiscard]] runtime::Ref<kite::phys::BodyList> bodiesInCircle(kite::geom::Vec2* position, double radius,
                                                                    bool containment,
                                                                    kite::dynamics::InteractionFilter* filter,
                                                                    kite::phys::BodyList* output);
    [[nodiscard]] runtime::Ref<kite::geom::RayResult> rayCast(geom::KI_Ray* ray, bool inner,
                                                              kite::dynamics::InteractionFilter* filter);
    KI_Space(const KI_Space&) = delete;
    KI_Space& operator=(const KI_Space&) = delete;

    bool bodies_adder(kite::phys::Body* b);
    void bodies_subber(kite::phys::Body* b);
    bool compounds_adder(kite::phys::Compound* c);
    void compounds_subber(kite::phys::Compound* c);
    bool constraints_adder(kite::constraint::Constraint* k);
    void constraints_subber(kite::constraint::Constraint* k);
    bool listeners_adder(kite::callbacks::Listener* l);
    void listeners_subber(kite::callbacks::Listener* l);
    // A listener entered here is held in `entered_`, not shown by the public list; it leaves
    // another space first. remListener unlinks it last, which may free it.
    void addListener(callbacks::KI_Listener* l);
    void remListener(callbacks::KI_Listener* l);

    // A body, compound or joint of no compound is held as addListener holds a listener (in
    // `bodies`, `compounds`, `constraints`); it leaves another space first, and the removal
    // unlinks it last, which may free it. A compound's member is held by its compound, which
    // calls these for it.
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
    // A joint that lacks one of its bodies would read it in the solver: it is refused likewise.
    void checkConstraintEnters(constraint::KI_Constraint* k);

private:
    void build_(kite::space::Broadphase* broadphase);
    void validateBody_(phys::KI_Body* b, bool isLive);
    void interactionEvents_(dynamics::KI_Arbiter* arb, bool beginPath);
    void askPreListeners_(dynamics::KI_Arbiter* arb, KI_CallbackSet* cs, phys::KI_Interactor* i1);
    void retire_(dynamics::KI_Arbiter* arb);
    void fluidPreStep_(dynamics::KI_FluidArbiter* fa, double dt);
    void relist_(dynamics::KI_Arbiter* arb);
    void breakConstraint_(constraint::KI_Constraint* c);
    // What entering and leaving do besides the hold, which a public list's own link takes.
    void listenerEnters_(callbacks::KI_Listener* l);
    void listenerLeaves_(callbacks::KI_Listener* l);
    void constraintEnters_(constraint::KI_Constraint* k);
    void constraintLeaves_(constraint::KI_Constraint* k);
    void bodyEnters_(phys::KI_Body* body, int32_t flag = -1);
    void bodyLeaves_(phys::KI_Body* body, int32_t flag = -1);
    void compoundEnters_(phys::KI_Compound* c);
    void compoundLeaves_(phys::KI_Compound* c);
    void dissolveIsland_(KI_Component* c);
    void listenerTypeWalk_(callbacks::KI_CbSet* cb1, callbacks::KI_CbSet* cb2, bool fresh);

    // Work list of freshListenerType and nullListenerType.
    util::ZNPList_T<phys::KI_Interactor> listenerWork_;
    std::unique_ptr<callbacks::KI_Callback> precbRecord_;
    // The joint whose break is being carried out: it alone may leave the space mid-step, from its
    // own break hook.
    constraint::KI_Constraint* breaking_ = nullptr;

    // The contact sort merges copies of each arbiter's sort key side by side instead of chasing
    // node, arbiter and contact pointers at every comparison; the buffers keep their capacity.
    // The pre-step walk of the sorted list writes the keys (an inactive arbiter's key is NaN,
    // which compares as "keep the order" both ways, as an inactive arbiter must).
    // The node carries in its lowest bit whether the arbiter takes part in the solve, so the
    // sorted entries also give the solved list without reading the arbiters again.
    struct SortEntry_ {
        double key;
        uintptr_t tagged;
        [[nodiscard]] util::ZNPNode_T<dynamics::KI_ColArbiter>* node() const {
            return reinterpret_cast<util::ZNPNode_T<dynamics::KI_ColArbiter>*>(tagged & ~uintptr_t{1});
        }
        [[nodiscard]] bool solved() const { return (tagged & 1) != 0; }
    };
    std::vector<SortEntry_> sortFrom_;
    std::vector<SortEntry_> sortTo_;
    bool sortKeysFresh_ = false;
    // The arbiters an iteration pass solves, in list order, gathered once per pass instead of
    // chasing the list nodes at every iteration; the buffer keeps its capacity. Fresh while
    // nothing can have changed the lists or a taking-part flag since the gather. With the sort,
    // the pre-step and the sort gather it; statSolving_ holds the static list's part meanwhile.
    std::vector<dynamics::KI_ColArbiter*> solving_;
    std::vector<dynamics::KI_ColArbiter*> statSolving_;
    bool solvingFresh_ = false;
    void gatherSolving_();
};

}  // namespace kite_impl::space
