// Islands and sleeping: the union-find forest over components rebuilt by every step, the sleep
// test's verdict per island, the arbiters of sleeping bodies leaving the lists, and the wake
// operations that bring a body, joint, compound or whole island back.
#include <type_traits>

#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Island.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/util/KI_WalkAhead.h"

namespace kite_impl::space {

using dynamics::KI_Arbiter;
using phys::KI_Body;

namespace {

// The island walks chase list node -> arbiter or body -> component, each a record far from the
// last: the stages of their lookahead.
struct IslandAhead {
    // An arbiter: its record, then its bodies' lines, then their components.
    static void far(const KI_Arbiter* a) {
        __builtin_prefetch(a);
        __builtin_prefetch(&a->b2);
    }
    static void near(const KI_Arbiter* a) {
        __builtin_prefetch(&a->b1->component);
        __builtin_prefetch(&a->b2->component);
    }
    static void last(const KI_Arbiter* a) {
        __builtin_prefetch(a->b1->component);
        __builtin_prefetch(a->b2->component);
    }
    // A body: its lines, then its component and box.
    static void far(const KI_Body* b) {
        __builtin_prefetch(&b->component);
        __builtin_prefetch(&b->posx);
        __builtin_prefetch(&b->pre_posx);
    }
    static void near(const KI_Body* b) {
        __builtin_prefetch(b->component);
        __builtin_prefetch(b->aabb);
    }
    static void last(const KI_Body*) {}
};

inline void islandReset(KI_Component* c) {
    c->sleeping = false;
    c->island = nullptr;
    c->parent = c;
    c->rank = 0;
}

}  // namespace

void KI_Space::doForests(double dt) {
    auto joinArbiter = [this](KI_Arbiter* a) {
        if (!a->cleared && a->up_stamp == stamp && (a->immState & 1) && a->b1->type == KI_Body::DYNAMIC &&
            a->b2->type == KI_Body::DYNAMIC)
            KI_Component::join(a->b1->component, a->b2->component);
    };
    util::KI_WalkAhead<dynamics::KI_ColArbiter, IslandAhead> joinAhead(c_arbiters_false.head);
    for (auto* n = c_arbiters_false.head; n; n = n->next) {
        joinAhead.advance();
        joinArbiter(n->elt);
    }
    for (auto* n = f_arbiters.head; n; n = n->next) joinArbiter(n->elt);
    for (auto* n = live_constraints.head; n; n = n->next) n->elt->forest();

    auto islandOf = [this](KI_Component* c) {
        KI_Component* r = KI_Component::find(c);
        if (!r->island) {
            KI_Island* i = KI_Island::take();
            i->waket = 0;
            islands->push(i);
            i->sleep = true;
            r->island = i;
        }
        return r->island;
    };
    util::KI_WalkAhead<KI_Body, IslandAhead> liveAhead(live.head);
    while (live.head) {
        liveAhead.advance();
        KI_Body* b = live.pop_unsafe();
        KI_Component* c = b->component;
        KI_Island* i = islandOf(c);
        c->island = i;
        i->comps.add(c);
        const bool rest = b->atRest(dt);
        i->sleep = i->sleep && rest;
        if (c->waket > i->waket) i->waket = c->waket;
    }
    while (live_constraints.head) {
        constraint::KI_Constraint* k = live_constraints.pop_unsafe();
        KI_Component* c = k->component;
        // A joint with no dynamic body joins nothing: it takes an island of its own.
        KI_Island* i = islandOf(c);
        c->island = i;
        i->comps.add(c);
        if (c->waket > i->waket) i->waket = c->waket;
    }
    while (islands->next) {
        KI_Island* i = islands->pop();
        if (i->sleep) {
            for (auto* n = i->comps.head; n; n = n->next) {
                KI_Component* c = n->elt;
                if (c->isBody) {
                    KI_Body* b = c->body;
                    b->velx = b->vely = 0;
                    b->angvel = 0;
                    c->sleeping = true;
                    for (auto* m = b->shapes.head; m; m = m->next) bphase->sync(m->elt);
                    bodyCbSleep(b);
                } else {
                    constraintCbSleep(c->constraint);
                    c->sleeping = true;
                }
            }
            continue;
        }
        while (i->comps.head) {
            KI_Component* c = i->comps.pop_unsafe();
            c->waket = i->waket;
            if (c->isBody)
                live.add(c->body);
            else
                live_constraints.add(c->constraint);
            islandReset(c);
        }
        KI_Island::giveBack(i);
    }
}

void KI_Space::sleepArbiters() {
    auto walk = [this](auto& list) {
        using Node = std::remove_reference_t<decltype(*list.head)>;
        Node* pre = nullptr;
        for (Node* n = list.head; n;) {
            KI_Arbiter* a = n->elt;
            if (a->b1->component->sleeping && a->b2->component->sleeping) {
                a->sleep_stamp = stamp;
                a->sleeping = true;
                n = list.erase(pre);
            } else {
                pre = n;
                n = n->next;
            }
        }
    };
    walk(c_arbiters_true);
    walk(c_arbiters_false);
    walk(f_arbiters);
    walk(s_arbiters);
}

void KI_Space::non_inlined_wake(KI_Body* body, bool silent) {
    if (body->world) return;
    body->component->waket = stamp + (midstep ? 0 : 1);
    if (body->type == KI_Body::KINEMATIC) body->kinematicDelaySleep = true;
    if (body->component->sleeping) really_wake(body, silent);
}

void KI_Space::really_wake(KI_Body* body, bool silent) {
    KI_Component* comp = body->component;
    if (comp->island) {
        wakeIsland(comp->island);
        return;
    }
    const int32_t waket = stamp + (midstep ? 0 : 1);
    comp->sleeping = false;
    if (body->type == KI_Body::DYNAMIC)
        live.add(body);
    else
        staticsleep.add(body);
    for (auto* n = body->constraints.head; n; n = n->next)
        if (n->elt->space == this) (void)wake_constraint(n->elt, false);
    for (auto* n = body->arbiters.head; n; n = n->next) {
        KI_Arbiter* a = n->elt;
        if (a->sleeping) {
            a->sleeping = false;
            a->up_stamp += waket - a->sleep_stamp;
            relist_(a);
        }
        if (a->type != KI_Arbiter::SENS && !a->cleared && a->up_stamp >= stamp && (a->immState & 1)) {
            for (KI_Body* o : {a->b1, a->b2}) {
                if (o->type != KI_Body::DYNAMIC || o->world || !o->component->sleeping) continue;
                o->component->waket = waket;
                if (o->component->sleeping) really_wake(o, false);
            }
        }
    }
    if (!silent) {
        if (body->type == KI_Body::DYNAMIC) bodyCbWake(body);
        if (!bphase->is_sweep && body->type != KI_Body::STATIC)
            for (auto* n = body->shapes.head; n; n = n->next)
                if (n->elt->node) bphase->sync(n->elt);
    }
}

void KI_Space::wakeIsland(KI_Island* island) {
    const int32_t waket = stamp + (midstep ? 0 : 1);
    while (island->comps.head) {
        KI_Component* c = island->comps.pop_unsafe();
        c->waket = waket;
        if (c->isBody) {
            KI_Body* b = c->body;
            live.add(b);
            for (auto* n = b->arbiters.head; n; n = n->next) {
                KI_Arbiter* a = n->elt;
                if (!a->sleeping) continue;
                a->sleeping = false;
                a->up_stamp += stamp - a->sleep_stamp;
                relist_(a);
            }
            bodyCbWake(b);
            islandReset(c);
            if (b->type != KI_Body::STATIC)
                for (auto* n = b->shapes.head; n; n = n->next)
                    if (n->elt->node) bphase->sync(n->elt);
        } else {
            live_constraints.add(c->constraint);
            constraintCbWake(c->constraint);
            islandReset(c);
        }
    }
    KI_Island::giveBack(island);
}

void KI_Space::wakeCompound(phys::KI_Compound* c) {
    for (auto* n = c->bodies.head; n; n = n->next) non_inlined_wake(n->elt, false);
    for (auto* n = c->constraints.head; n; n = n->next) (void)wake_constraint(n->elt, false);
    for (auto* n = c->compounds.head; n; n = n->next) wakeCompound(n->elt);
}

bool KI_Space::wake_constraint(constraint::KI_Constraint* k, bool silent) {
    if (!k->active) return false;
    KI_Component* c = k->component;
    c->waket = stamp + (midstep ? 0 : 1);
    if (!c->sleeping) return false;
    if (c->island) {
        wakeIsland(c->island);
        return true;
    }
    c->sleeping = false;
    live_constraints.add(k);
    k->wake_connected();
    if (!silent) constraintCbWake(k);
    return true;
}

}  // namespace kite_impl::space
