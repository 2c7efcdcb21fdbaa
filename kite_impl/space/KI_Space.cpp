#include "kite_impl/space/KI_Space.h"

#include "kite/callbacks/Listener.h"
#include "kite/callbacks/ListenerList.h"
#include "kite/callbacks/PreCallback.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_SweepPhase.h"
#include "kite_impl/util/KI_BodyList.h"
#include "kite_impl/util/KI_CompoundList.h"
#include "kite_impl/util/KI_ConstraintList.h"
#include "kite_impl/util/KI_ListenerList.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/space/KI_Island.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/Exception.h"

namespace kite_impl::space {

using constraint::KI_Constraint;
using phys::KI_Body;
using phys::KI_Compound;

namespace {

// Pre-solve listeners are the interaction-kind records that hear the PRE event.
bool spaceHearsPre(const callbacks::KI_Listener* l) { return l->type >= 2 && l->event == 5; }

}  // namespace

KI_Space::KI_Space(kite::space::Broadphase* broadphase) : cbsets(std::make_unique<KI_CbSetManager>(this)) {
    build_(broadphase);
}

KI_Space::KI_Space(geom::KI_Vec2* gravity, kite::space::Broadphase* broadphase)
    : cbsets(std::make_unique<KI_CbSetManager>(this)) {
    if (gravity) {
        gravityx = gravity->x;
        gravityy = gravity->y;
    }
    build_(broadphase);
}

void KI_Space::build_(kite::space::Broadphase* broadphase) {
    if (broadphase && broadphase == kite::space::Broadphase::get_SWEEP_AND_PRUNE().get())
        bphase = std::make_unique<KI_SweepPhase>(this);
    else
        bphase = std::make_unique<KI_DynAABBPhase>(this);
    islands = new KI_Island();
    bodies.ownElements();
    compounds.ownElements();
    constraints.ownElements();
    __static = KI_Body::__static();
    __static->ki_inner->space = this;
    wrap_bodies = util::KI_BodyList::get(&bodies);
    wrap_bodies->ki_inner->adder = util::KI_Hook<bool(kite::phys::Body*)>::of<&KI_Space::bodies_adder>(this);
    wrap_bodies->ki_inner->subber = util::KI_Hook<void(kite::phys::Body*)>::of<&KI_Space::bodies_subber>(this);
    wrap_compounds = util::KI_CompoundList::get(&compounds);
    wrap_compounds->ki_inner->adder = util::KI_Hook<bool(kite::phys::Compound*)>::of<&KI_Space::compounds_adder>(this);
    wrap_compounds->ki_inner->subber = util::KI_Hook<void(kite::phys::Compound*)>::of<&KI_Space::compounds_subber>(this);
    wrap_constraints = util::KI_ConstraintList::get(&constraints);
    wrap_constraints->ki_inner->adder =
        util::KI_Hook<bool(kite::constraint::Constraint*)>::of<&KI_Space::constraints_adder>(this);
    wrap_constraints->ki_inner->subber =
        util::KI_Hook<void(kite::constraint::Constraint*)>::of<&KI_Space::constraints_subber>(this);
    wrap_livecon = util::KI_ConstraintList::get(&live_constraints, true);
    wrap_live = util::KI_BodyList::get(&live, true);
    callbacks = std::make_unique<callbacks::KI_Callback>();
    precbRecord_ = std::make_unique<callbacks::KI_Callback>();
    precb = runtime::make<kite::callbacks::PreCallback>();
    precb->ki_inner = precbRecord_.get();
    listeners.ownElements();
    entered_.ownElements();
    wrap_listeners = util::KI_ListenerList::get(&listeners);
    wrap_listeners->ki_inner->adder =
        util::KI_Hook<bool(kite::callbacks::Listener*)>::of<&KI_Space::listeners_adder>(this);
    wrap_listeners->ki_inner->subber =
        util::KI_Hook<void(kite::callbacks::Listener*)>::of<&KI_Space::listeners_subber>(this);
}

// Everything leaves first, so members that outlive the space are free records again; arbiters,
// contacts and islands go back to their pools.
KI_Space::~KI_Space() {
    while (entered_.head) {
        callbacks::KI_Listener* l = entered_.pop_unsafe();
        listenerLeaves_(l);
        l->ki_release();
    }
    clear();
    // Events a throwing handler left queued let go of what they hold.
    while (!callbacks->empty()) callbacks->pop()->release();
    precb->ki_inner = nullptr;
    __static->ki_inner->space = nullptr;
    for (auto* r : {wrap_bodies->ki_inner, wrap_live->ki_inner}) r->detach();
    wrap_compounds->ki_inner->detach();
    for (auto* r : {wrap_constraints->ki_inner, wrap_livecon->ki_inner}) r->detach();
    wrap_listeners->ki_inner->detach();
    if (wrap_gravity && wrap_gravity->ki_inner) {
        wrap_gravity->ki_inner->_validate = nullptr;
        wrap_gravity->ki_inner->_invalidate = nullptr;
    }
    delete islands;
}

void KI_Space::immutable_midstep(const char* what) const {
    if (midstep) throw runtime::Exception(std::string(what) + " cannot be changed during a space step");
}

bool KI_Space::bodies_adder(kite::phys::Body* b) {
    immutable_midstep("Space::bodies");
    KI_Body* z = b->ki_inner;
    if (z->space == this && !z->compound) return false;
    checkBodyEnters(z);
    runtime::Ref<kite::phys::Body> keep(b);
    // One owner at a time: a body added to the space directly leaves its compound.
    if (z->compound)
        z->compound->wrap_bodies->remove(b);
    else if (z->space)
        z->space->wrap_bodies->remove(b);
    bodyEnters_(z);
    return true;
}

void KI_Space::bodies_subber(kite::phys::Body* b) {
    immutable_midstep("Space::bodies");
    bodyLeaves_(b->ki_inner);
}

bool KI_Space::compounds_adder(kite::phys::Compound* c) {
    immutable_midstep("Space::compounds");
    KI_Compound* z = c->ki_inner;
    if (z->space == this && !z->compound) return false;
    checkCompoundEnters(z);
    runtime::Ref<kite::phys::Compound> keep(c);
    if (z->compound)
        z->compound->wrap_compounds->remove(c);
    else if (z->space)
        z->space->wrap_compounds->remove(c);
    compoundEnters_(z);
    return true;
}

void KI_Space::compounds_subber(kite::phys::Compound* c) {
    immutable_midstep("Space::compounds");
    compoundLeaves_(c->ki_inner);
}

bool KI_Space::constraints_adder(kite::constraint::Constraint* k) {
    immutable_midstep("Space::constraints");
    KI_Constraint* z = k->ki_inner;
    if (z->space == this && !z->compound) return false;
    checkConstraintEnters(z);
    runtime::Ref<kite::constraint::Constraint> keep(k);
    if (z->compound)
        z->compound->wrap_constraints->remove(k);
    else if (z->space)
        z->space->wrap_constraints->remove(k);
    constraintEnters_(z);
    return true;
}

void KI_Space::constraints_subber(kite::constraint::Constraint* k) {
    if (k->ki_inner != breaking_) immutable_midstep("Space::constraints");
    constraintLeaves_(k->ki_inner);
}

bool KI_Space::listeners_adder(kite::callbacks::Listener* l) {
    immutable_midstep("Space::listeners");
    callbacks::KI_Listener* z = l->ki_inner;
    if (z->space == this) return false;
    runtime::Ref<kite::callbacks::Listener> keep(l);
    // Through the other space's record, which also lets go of one entered there directly.
    if (z->space) z->space->remListener(z);
    listenerEnters_(z);
    return true;
}

void KI_Space::listeners_subber(kite::callbacks::Listener* l) {
    immutable_midstep("Space::listeners");
    listenerLeaves_(l->ki_inner);
}

void KI_Space::addListener(callbacks::KI_Listener* l) {
    if (l->space == this) return;
    runtime::Ref<kite::callbacks::Listener> keep(l->outer);  // leaving the other space must not free it
    if (l->space) l->space->remListener(l);
    entered_.add(l);
    listenerEnters_(l);
}

void KI_Space::remListener(callbacks::KI_Listener* l) {
    if (l->space != this) return;
    runtime::Ref<kite::callbacks::Listener> keep(l->outer);  // the unlinking below may drop the last hold
    listenerLeaves_(l);
    entered_.remove(l);
    listeners.remove(l);
}

void KI_Space::listenerEnters_(callbacks::KI_Listener* l) {
    l->space = this;
    l->addedToSpace();
    if (spaceHearsPre(l)) ++preListenerCount_;
}

void KI_Space::listenerLeaves_(callbacks::KI_Listener* l) {
    l->removedFromSpace();
    l->space = nullptr;
    if (spaceHearsPre(l)) --preListenerCount_;
}

void KI_Space::checkEnters(shape::KI_Shape* s) {
    if (s->type == 1 && s->polygon->distinctVertices() < 3)
        throw runtime::Exception("A polygon needs at least 3 distinct vertices to enter a space");
}

void KI_Space::checkBodyEnters(KI_Body* b) {
    for (auto* n = b->shapes.head; n; n = n->next) checkEnters(n->elt);
}

void KI_Space::checkConstraintEnters(KI_Constraint* k) {
    if (!k->bodiesPresent_()) throw runtime::Exception("A joint with a missing body cannot enter a space");
}

void KI_Space::checkCompoundEnters(KI_Compound* c) {
    for (auto* n = c->bodies.head; n; n = n->next) checkBodyEnters(n->elt);
    for (auto* n = c->constraints.head; n; n = n->next) checkConstraintEnters(n->elt);
    for (auto* n = c->compounds.head; n; n = n->next) checkCompoundEnters(n->elt);
}

void KI_Space::addBody(KI_Body* body, int32_t flag) {
    if (!body->compound) {
        if (body->space == this) return;
        runtime::Ref<kite::phys::Body> keep(body->outer);  // leaving the other space must not free it
        if (body->space) body->space->remBody(body);
        bodies.add(body);
    }
    bodyEnters_(body, flag);
}

// A compound lets go of its member before it calls this, so the member's interactions end as
// those of a body of no compound: the unlink then finds nothing of ours.
void KI_Space::remBody(KI_Body* body, int32_t flag) {
    if (body->space != this) return;
    bodyLeaves_(body, flag);
    if (!body->compound) bodies.remove(body);
}

void KI_Space::bodyEnters_(KI_Body* body, int32_t flag) {
    body->space = this;
    body->addedToSpace();
    body->component->sleeping = true;
    non_inlined_wake(body, true);
    for (auto* n = body->shapes.head; n; n = n->next) {
        bphaseInsert(n->elt);
        n->elt->addedToSpace();
    }
    if (body->type == KI_Body::STATIC)
        static_validation(body);
    else if (flag != 3 && body->type != KI_Body::DYNAMIC)
        kinematics.add(body);
}

void KI_Space::bodyLeaves_(KI_Body* body, int32_t flag) {
    if (body->type == KI_Body::DYNAMIC) {
        non_inlined_wake(body, true);
        live.remove(body);
    } else if (body->type == KI_Body::STATIC) {
        non_inlined_wake(body, true);
        staticsleep.remove(body);
    } else {
        if (flag != 3) kinematics.remove(body);
        non_inlined_wake(body, true);
        staticsleep.remove(body);
    }
    for (auto* n = body->shapes.head; n; n = n->next) removed_shape(n->elt, true);
    body->removedFromSpace();
    body->space = nullptr;
}

void KI_Space::addCompound(KI_Compound* c) {
    if (!c->compound) {
        if (c->space == this) return;
        runtime::Ref<kite::phys::Compound> keep(c->outer);
        if (c->space) c->space->remCompound(c);
        compounds.add(c);
    }
    compoundEnters_(c);
}

void KI_Space::remCompound(KI_Compound* c) {
    if (c->space != this) return;
    compoundLeaves_(c);
    if (!c->compound) compounds.remove(c);
}

// Members are the compound's own: they enter and leave without a hold of the space.
void KI_Space::compoundEnters_(KI_Compound* c) {
    c->space = this;
    c->addedToSpace();
    for (auto* n = c->bodies.head; n; n = n->next) bodyEnters_(n->elt);
    for (auto* n = c->constraints.head; n; n = n->next) constraintEnters_(n->elt);
    for (auto* n = c->compounds.head; n; n = n->next) compoundEnters_(n->elt);
}

void KI_Space::compoundLeaves_(KI_Compound* c) {
    for (auto* n = c->bodies.head; n; n = n->next) bodyLeaves_(n->elt);
    for (auto* n = c->constraints.head; n; n = n->next) constraintLeaves_(n->elt);
    for (auto* n = c->compounds.head; n; n = n->next) compoundLeaves_(n->elt);
    c->removedFromSpace();
    c->space = nullptr;
}

void KI_Space::addConstraint(KI_Constraint* k) {
    if (!k->compound) {
        if (k->space == this) return;
        runtime::Ref<kite::constraint::Constraint> keep(k->outer);
        if (k->space) k->space->remConstraint(k);
        constraints.add(k);
    }
    constraintEnters_(k);
}

void KI_Space::remConstraint(KI_Constraint* k) {
    if (k->space != this) return;
    constraintLeaves_(k);
    if (!k->compound) constraints.remove(k);
}

void KI_Space::constraintEnters_(KI_Constraint* k) {
    k->space = this;
    k->addedToSpace();
    if (k->active) {
        k->component->sleeping = true;
        (void)wake_constraint(k, true);
    }
}

void KI_Space::constraintLeaves_(KI_Constraint* k) {
    if (k->active) {
        (void)wake_constraint(k, true);
        live_constraints.remove(k);
    }
    k->removedFromSpace();
    k->space = nullptr;
}

void KI_Space::static_validation(KI_Body* body) {
    if (body->shapes.head && body->zip_aabb) body->aabb_validate();
    body->validate_mass();
    body->validate_inertia();
    for (auto* n = body->shapes.head; n; n = n->next) {
        if (n->elt->type != 1) continue;
        shape::KI_Polygon* p = n->elt->polygon;
        if (p->zip_sanitation) {
            p->zip_sanitation = false;
            p->splice_collinear_real();
        }
        if (p->zip_gaxi && p->body) p->validate_gaxi();
    }
    body->sweepFrozen = true;
}

void KI_Space::transmitType(KI_Body* body, int32_t type) {
    immutable_midstep("Body::type");
    non_inlined_wake(body, false);
    if (body->type == KI_Body::DYNAMIC) {
        live.remove(body);
    } else if (body->type == KI_Body::KINEMATIC) {
        kinematics.remove(body);
        staticsleep.remove(body);
    } else {
        staticsleep.remove(body);
    }
    body->type = type;
    if (type == KI_Body::KINEMATIC) kinematics.add(body);
    if (type == KI_Body::STATIC) static_validation(body);
    body->component->sleeping = true;
    non_inlined_wake(body, true);
}

void KI_Space::getgravity() {
    runtime::Ref<kite::geom::Vec2> v = util::KI_PubPool::take(util::KI_PubPool::poolVec2);
    if (!v) v = runtime::make<kite::geom::Vec2>(gravityx, gravityy);
    geom::KI_Vec2* r = v->ki_inner;
    if (!r) {
        r = geom::KI_Vec2::get(gravityx, gravityy, false);
        v->ki_inner = r;
        v->ki_ownsInner = true;
        r->outer = v.get();
    } else if (r->x != gravityx || r->y != gravityy) {
        r->x = gravityx;
        r->y = gravityy;
        r->invalidate();
    }
    r->weak = false;
    r->_inuse = true;
    r->_invalidate = util::KI_Hook<void(geom::KI_Vec2*)>::of<&KI_Space::gravity_invalidate>(this);
    r->_validate = util::KI_Hook<void()>::of<&KI_Space::gravity_validate>(this);
    wrap_gravity = v;
}

void KI_Space::gravity_validate() {
    wrap_gravity->ki_inner->x = gravityx;
    wrap_gravity->ki_inner->y = gravityy;
}

void KI_Space::gravity_invalidate(geom::KI_Vec2* v) {
    gravityx = v->x;
    gravityy = v->y;
    for (auto* n = bodies.head; n; n = n->next) non_inlined_wake(n->elt, false);
    util::ZNPList_T<KI_Compound> stack;
    for (auto* n = compounds.head; n; n = n->next) stack.add(n->elt);
    while (stack.head) {
        KI_Compound* c = stack.pop_unsafe();
        for (auto* n = c->bodies.head; n; n = n->next) non_inlined_wake(n->elt, false);
        for (auto* n = c->compounds.head; n; n = n->next) stack.add(n->elt);
    }
}

runtime::Ref<kite::phys::BodyList> KI_Space::bodiesInCircle(kite::geom::Vec2* position, double radius,
                                                            bool containment,
                                                            kite::dynamics::InteractionFilter* filter,
                                                            kite::phys::BodyList* output) {
    geom::KI_Vec2* p = position->ki_inner;
    p->validate();
    return bphase->bodiesInCircle(p->x, p->y, radius, containment, filter ? filter->ki_inner : nullptr, output);
}

runtime::Ref<kite::geom::RayResult> KI_Space::rayCast(geom::KI_Ray* ray, bool inner,
                                                      kite::dynamics::InteractionFilter* filter) {
    return bphase->rayCast(ray, inner, filter ? filter->ki_inner : nullptr);
}

void KI_Space::freshInteractorType(phys::KI_Interactor*, phys::KI_Interactor*) {}
void KI_Space::nullInteractorType(phys::KI_Interactor*, phys::KI_Interactor*) {}
void KI_Space::bphaseInsert(shape::KI_Shape* s) { bphase->insert(s); }

}  // namespace kite_impl::space
