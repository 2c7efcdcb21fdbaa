#include "kite_impl/callbacks/KI_Callback.h"

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/space/KI_CallbackSet.h"

namespace kite_impl::callbacks {

namespace {
// What a released record's arbiter view reads: a handler that kept the view finds no arbiter.
util::ZNPList_T<dynamics::KI_Arbiter> releasedArbiters_;
}  // namespace

KI_Callback::KI_Callback() = default;

// Objects a caller kept must not reach a record that is gone.
KI_Callback::~KI_Callback() {
    if (outer_body) outer_body->ki_inner = nullptr;
    if (outer_con) outer_con->ki_inner = nullptr;
    if (outer_int) outer_int->ki_inner = nullptr;
    if (wrap_arbiters) wrap_arbiters->ki_inner->detach();
}

void KI_Callback::push(KI_Callback* o) {
    if (prev)
        prev->next = o;
    else
        next = o;
    o->prev = prev;
    o->next = nullptr;
    prev = o;
    ++length;
}

KI_Callback* KI_Callback::pop() {
    KI_Callback* r = next;
    next = r->next;
    if (next)
        next->prev = nullptr;
    else
        prev = nullptr;
    --length;
    return r;
}

kite::callbacks::BodyCallback* KI_Callback::wrapper_body() {
    if (!outer_body) {
        outer_body = runtime::make<kite::callbacks::BodyCallback>();
        outer_body->ki_inner = this;
    }
    return outer_body.get();
}

kite::callbacks::ConstraintCallback* KI_Callback::wrapper_con() {
    if (!outer_con) {
        outer_con = runtime::make<kite::callbacks::ConstraintCallback>();
        outer_con->ki_inner = this;
    }
    return outer_con.get();
}

kite::callbacks::InteractionCallback* KI_Callback::wrapper_int() {
    if (!outer_int) {
        outer_int = runtime::make<kite::callbacks::InteractionCallback>();
        outer_int->ki_inner = this;
    }
    if (!wrap_arbiters)
        wrap_arbiters = util::KI_ArbiterList::get(&set->arbiters, true);
    else
        wrap_arbiters->ki_inner->inner = &set->arbiters;
    wrap_arbiters->ki_inner->zip_length = true;
    wrap_arbiters->ki_inner->at_ite = nullptr;
    return outer_int.get();
}

void KI_Callback::retainSubjects() {
    if (listener) listener->ki_retain();
    if (int1) int1->ki_retain();
    if (int2) int2->ki_retain();
    if (body) body->ki_retain();
    if (constraint) constraint->ki_retain();
}

void KI_Callback::release() {
    // Cleared before the references go: a subject that dies here must not find itself listed.
    KI_Listener* l = listener;
    phys::KI_Interactor* i1 = int1;
    phys::KI_Interactor* i2 = int2;
    phys::KI_Body* b = body;
    constraint::KI_Constraint* c = constraint;
    int2 = nullptr;
    int1 = nullptr;
    body = nullptr;
    constraint = nullptr;
    listener = nullptr;
    if (wrap_arbiters) {
        wrap_arbiters->ki_inner->inner = &releasedArbiters_;
        wrap_arbiters->ki_inner->zip_length = true;
        wrap_arbiters->ki_inner->at_ite = nullptr;
    }
    set = nullptr;
    next = ki_pool;
    ki_pool = this;
    if (i2) i2->ki_release();
    if (i1) i1->ki_release();
    if (b) b->ki_release();
    if (c) c->ki_release();
    if (l) l->ki_release();
}

}  // namespace kite_impl::callbacks
