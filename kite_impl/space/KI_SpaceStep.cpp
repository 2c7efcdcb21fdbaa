// The world step and the phases whose code belongs to the world record: validation of awake
// bodies, the constraint and arbiter pre-step walk, the contact sort, velocity and position
// integration with swept boxes, moved-shape invalidation and the static-sleep pass.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "kite/Config.h"
#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_CbSetManager.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/util/KI_WalkAhead.h"
#include "runtime/Exception.h"

namespace kite_impl::space {

using dynamics::KI_ColArbiter;
using phys::KI_Body;
using shape::KI_Shape;

namespace {

constexpr double kStepPi = 3.141592653589793;

struct StepBox {
    double minx, miny, maxx, maxy;
};

// Ends the step's mid-step state however the step leaves (a handler or joint may throw), so the
// world accepts changes and further steps again.
struct StepScope {
    KI_Space* space;
    ~StepScope() {
        space->midstep = false;
        space->continuous = false;
    }
};

// Ends the step as a whole, drain included, however it leaves.
struct SteppingScope {
    KI_Space* space;
    ~SteppingScope() { space->stepping = false; }
};

// Advances a body along its sweep to time t (in the step's time units).
inline void stepAdvance(KI_Body* b, double t) {
    const double delta = t - b->sweepTime;
    if (delta == 0) return;
    b->sweepTime = t;
    b->posx += b->velx * delta;
    b->posy += b->vely * delta;
    if (b->angvel == 0) return;
    const double dr = b->sweep_angvel * delta;
    b->rot += dr;
    if (dr * dr > 0.0001) {
        b->axisx = std::sin(b->rot);
        b->axisy = std::cos(b->rot);
    } else {
        const double d2 = dr * dr;
        const double p = 1 - d2 * 0.5;
        const double m = 1 - d2 * d2 * 0.125;
        const double ax = b->axisx, ay = b->axisy;
        b->axisx = (ay * dr + ax * p) * m;
        b->axisy = (ay * p - ax * dr) * m;
    }
}

// The box of a shape at its body's current pose, writing its world centre or vertices.
inline void stepSampleBox(KI_Shape* s, const KI_Body* b, StepBox& out) {
    const double sn = b->axisx, cs = b->axisy;
    if (s->type == 0) {
        s->worldCOMx = s->localCOMx * cs - s->localCOMy * sn + b->posx;
        s->worldCOMy = s->localCOMx * sn + s->localCOMy * cs + b->posy;
        const double r = s->circle->radius;
        out.minx = s->worldCOMx - r;
        out.miny = s->worldCOMy - r;
        out.maxx = s->worldCOMx + r;
        out.maxy = s->worldCOMy + r;
        return;
    }
    shape::KI_Polygon* p = s->polygon;
    p->settleSides();
    geom::KI_Vec2* g = p->gverts->next;
    bool first = true;
    int32_t i = 0;
    for (const geom::KI_Vec2* l = p->lverts->next; l && g; l = l->next, g = g->next, ++i) {
        g->x = l->x * cs - l->y * sn + b->posx;
        g->y = l->x * sn + l->y * cs + b->posy;
        p->sideVertex_(i, g->x, g->y);
        if (first) {
            out.minx = out.maxx = g->x;
            out.miny = out.maxy = g->y;
            first = false;
            continue;
        }
        if (g->x < out.minx) out.minx = g->x;
        if (g->x > out.maxx) out.maxx = g->x;
        if (g->y < out.miny) out.miny = g->y;
        if (g->y > out.maxy) out.maxy = g->y;
    }
}

inline void stepUnion(StepBox& a, const StepBox& b) {
    if (b.minx < a.minx) a.minx = b.minx;
    if (b.miny < a.miny) a.miny = b.miny;
    if (b.maxx > a.maxx) a.maxx = b.maxx;
    if (b.maxy > a.maxy) a.maxy = b.maxy;
}

// Marks the world data of a body's shapes stale after it moved or turned.
inline void stepInvalidateShapes(KI_Body* b) {
    for (auto* n = b->shapes.head; n; n = n->next) {
        KI_Shape* s = n->elt;
        if (s->type == 1) {
            s->polygon->invalidate_gverts();
            s->polygon->invalidate_gaxi();
        }
        s->invalidate_worldCOM();
    }
    b->zip_worldCOM = true;
}

// Validating a body chases body -> shape list node -> shape -> its polygon lines and boxes, each
// link a record far from the last. The chase for the bodies ahead is started early, one link per
// body of distance: the body's lines three bodies ahead, its first shape's node two ahead, the
// shape's lines one ahead, and what those name just before the body is validated. The
// validation does not change the list it walks.
struct StepAhead {
    static void far(const KI_Body* b) {
        __builtin_prefetch(&b->shapes);
        __builtin_prefetch(&b->posx);
        __builtin_prefetch(&b->worldCOMx);
        __builtin_prefetch(&b->pre_posx);
    }
    static void near(const KI_Body* b) {
        if (b->shapes.head) __builtin_prefetch(b->shapes.head);
    }
    static void last(const KI_Body* b) {
        if (!b->shapes.head) return;
        const KI_Shape* s = b->shapes.head->elt;
        __builtin_prefetch(&s->type);
        __builtin_prefetch(&s->sweepRadius);
        __builtin_prefetch(&s->aabb);
    }
    static void named(const KI_Body* b) {
        if (!b->shapes.head) return;
        const KI_Shape* s = b->shapes.head->elt;
        __builtin_prefetch(s->aabb);
        __builtin_prefetch(s->node);
        if (s->type == 1) {
            __builtin_prefetch(&s->polygon->gverts);
            __builtin_prefetch(&s->polygon->zip_gaxi);
        }
    }
};

// Keys is called with each node that stays in the list, in list order.
template <class T, class Keys>
void stepPrestepList(KI_Space* space, util::ZNPList_T<T>& list, double dt, Keys&& keys) {
    util::ZNPNode_T<T>* pre = nullptr;
    for (util::ZNPNode_T<T>* n = list.head; n;) {
        if constexpr (std::is_same_v<T, KI_ColArbiter>) {
            // A pipeline over the walk, each stage reading only what the one before asked for a
            // turn ago: the node four on; the lines the pre-step reads of the arbiter three on; the
            // bodies' fields and the first contact (its inner record on the two lines before it) of
            // the arbiter two on; the bodies' islands of the next one. A cleared arbiter's bodies
            // may have left the space and be gone: they are not touched.
            if (util::ZNPNode_T<T>* n1 = n->next) {
                if (util::ZNPNode_T<T>* n2 = n1->next) {
                    if (util::ZNPNode_T<T>* n3 = n2->next) {
                        __builtin_prefetch(n3->next);
                        const auto* a3 = reinterpret_cast<const char*>(n3->elt);
                        __builtin_prefetch(a3);
                        __builtin_prefetch(a3 + 6 * 64);
                        __builtin_prefetch(a3 + 7 * 64);
                    }
                    const T* a2 = n2->elt;
                    if (!a2->cleared) {
                        for (const KI_Body* b : {a2->b1, a2->b2}) {
                            __builtin_prefetch(&b->posx);
                            __builtin_prefetch(&b->sinertia);
                            __builtin_prefetch(&b->type);
                            __builtin_prefetch(&b->component);
                        }
                    }
                    if (const dynamics::KI_Contact* c = a2->contacts.next) dynamics::KI_Contact::prefetchPooled(c);
                }
                if (const T* a1 = n1->elt; !a1->cleared) {
                    __builtin_prefetch(a1->b1->component);
                    __builtin_prefetch(a1->b2->component);
                }
            }
        } else if (util::ZNPNode_T<T>* next = n->next) {
            // The next arbiter's record is asked for while this one is prepared.
            __builtin_prefetch(next->next);
            const T* a = next->elt;
            __builtin_prefetch(a);
            __builtin_prefetch(reinterpret_cast<const char*>(a) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(a) + 128);
        }
        if (space->presteparb(n->elt, dt, false)) {
            n = list.erase(pre);
        } else {
            keys(n);
            pre = n;
            n = n->next;
        }
    }
}

template <class T>
void stepPrestepList(KI_Space* space, util::ZNPList_T<T>& list, double dt) {
    stepPrestepList(space, list, dt, [](util::ZNPNode_T<T>*) {});
}

// The body after n in a walk of a body list, asked for by the fields a pass reads (they lie on
// several lines of the record), and the node after it.
template <auto... Fields>
inline void stepPrefetchBody(const util::ZNPNode_T<KI_Body>* n) {
    const util::ZNPNode_T<KI_Body>* next = n->next;
    if (!next) return;
    __builtin_prefetch(next->next);
    const KI_Body* b = next->elt;
    (__builtin_prefetch(&(b->*Fields)), ...);
}

template <class V>
inline void stepReserve(V& v, size_t n) {
    if (n > v.capacity()) v.reserve(std::max(2 * n, 2 * v.capacity()));
}

// The sort entry of an arbiter just prepared. Its key is its first contact's separation while
// active, else NaN, which no comparison prefers.
template <class Entry>
inline Entry stepSortEntry(util::ZNPNode_T<KI_ColArbiter>* n) {
    const KI_ColArbiter* a = n->elt;
    return {a->active ? a->oc1->dist : std::numeric_limits<double>::quiet_NaN(),
            reinterpret_cast<uintptr_t>(n) | static_cast<uintptr_t>(a->takesPart())};
}

}  // namespace

void KI_Space::step(double deltaTime, int32_t velocityIterations, int32_t positionIterations) {
    if (!(deltaTime > 0) || !std::isfinite(deltaTime))
        throw runtime::Exception("deltaTime must be a positive finite number");
    if (midstep || stepping) throw runtime::Exception("Space::step() cannot be called during a space step");
    stepping = true;
    SteppingScope whole{this};
    const double dt = deltaTime;
    time += dt;
    ++stamp;
    pre_dt = dt;
    midstep = true;
    {
        StepScope scope{this};
        validation();
        bphase->broadphase(this, true);
        prestep(dt);
        if (sortcontacts) sortContacts();
        updateVel(dt);
        warmStart();
        iterateVel(velocityIterations);
        updatePos(dt);
        continuous = true;
        continuousCollisions(dt);
        continuous = false;
        iteratePos(positionIterations);

        // A NaN on either side counts as motion. Marking only raises stale flags, so a body that
        // both moved and turned has its shapes marked once.
        for (auto* list : {&kinematics, &live}) {
            for (auto* n = list->head; n; n = n->next) {
                KI_Body* b = n->elt;
                const bool moved = !(b->posx == b->pre_posx) || !(b->posy == b->pre_posy);
                const bool turned = !(b->rot == b->pre_rot);
                if (turned) b->zip_axis = true;
                if (moved || turned) stepInvalidateShapes(b);
            }
        }

        util::ZNPNode_T<KI_Body>* pre = nullptr;
        for (auto* n = staticsleep.head; n;) {
            KI_Body* b = n->elt;
            if (b->type == KI_Body::KINEMATIC && (b->velx != 0 || b->vely != 0 || b->angvel != 0)) {
                pre = n;
                n = n->next;
            } else if (b->kinematicDelaySleep) {
                b->kinematicDelaySleep = false;
                pre = n;
                n = n->next;
            } else {
                b->component->sleeping = true;
                n = staticsleep.erase(pre);
            }
        }

        doForests(dt);
        sleepArbiters();
    }
    ongoingPass();
    drainCallbacks();
}

void KI_Space::validateBody_(KI_Body* b, bool isLive) {
    b->sweepRadius = 0;
    for (auto* n = b->shapes.head; n; n = n->next) {
        KI_Shape* s = n->elt;
        if (s->type == 1) {
            shape::KI_Polygon* p = s->polygon;
            if (p->zip_sanitation) {
                p->zip_sanitation = false;
                p->splice_collinear_real();
            }
            if (p->zip_gaxi && p->body) p->validate_gaxi();
        }
        s->validate_sweepRadius();
        if (s->sweepRadius > b->sweepRadius) b->sweepRadius = s->sweepRadius;
    }
    b->validate_mass();
    b->validate_inertia();
    if (b->shapes.head) {
        if (b->zip_aabb) b->aabb_validate();
        b->validate_worldCOM();
    }
    b->validate_gravMass();
    if (b->zip_axis) {
        b->zip_axis = false;
        b->axisx = std::sin(b->rot);
        b->axisy = std::cos(b->rot);
    }
    if (isLive) {
        if (b->component->woken && b->cbSet) bodyCbWake(b);
        b->component->woken = false;
    }
    for (auto* n = b->shapes.head; n; n = n->next) bphase->sync(n->elt);
}

void KI_Space::validation() {
    if (cbsets->cbsets->parent) cbsets->forEach([](callbacks::KI_CbSet* s) { s->validate(); });
    util::KI_WalkAhead<KI_Body, StepAhead> ahead(live.head);
    for (auto* n = live.head; n; n = n->next) {
        ahead.advance();
        StepAhead::named(n->elt);
        validateBody_(n->elt, true);
    }
    for (auto* n = kinematics.head; n; n = n->next) validateBody_(n->elt, false);
    for (auto* n = live_constraints.head; n; n = n->next) {
        constraint::KI_Constraint* c = n->elt;
        if (!c->active) continue;
        if (c->component->woken && c->cbSet) constraintCbWake(c);
        c->component->woken = false;
    }
}

// The list removal may drop the last reference to the joint, so it is held to the end here. Its
// own break hook may take it out of the space first; the rest of the removal is then done.
void KI_Space::breakConstraint_(constraint::KI_Constraint* c) {
    solvingFresh_ = false;
    runtime::Ref<kite::constraint::Constraint> keep(c->outer);
    breaking_ = c;
    try {
        c->broken();
    } catch (...) {
        breaking_ = nullptr;
        throw;
    }
    breaking_ = nullptr;
    if (c->space != this) {
        c->clearcache();
        return;
    }
    constraintCbBreak(c);
    if (c->removeOnBreak) {
        c->component->sleeping = true;
        midstep = false;
        if (c->compound)
            (void)c->compound->wrap_constraints->remove(c->outer);
        else
            (void)wrap_constraints->remove(c->outer);
        midstep = true;
        c->clearcache();
    } else {
        c->active = false;
        c->clearcache();
    }
}

void KI_Space::prestep(double dt) {
    util::ZNPNode_T<constraint::KI_Constraint>* pre = nullptr;
    for (auto* n = live_constraints.head; n;) {
        constraint::KI_Constraint* c = n->elt;
        if (!c->preStep(dt)) {
            pre = n;
            n = n->next;
            continue;
        }
        n = live_constraints.erase(pre);
        breakConstraint_(c);
    }
    solvingFresh_ = false;
    // The sort's keys and the solved arbiters are taken here, where each arbiter and its first
    // contact were just read, rather than by more walks of the lists: nothing between here and the
    // warm start changes them (a pre-step changes its own arbiter only).
    sortKeysFresh_ = false;
    sortFrom_.clear();
    statSolving_.clear();
    if (sortcontacts) {
        // Room for whole lists at once, with as much again to spare: a world still gaining
        // arbiters (a pour settling) would otherwise reallocate these buffers step after step.
        stepReserve(statSolving_, static_cast<size_t>(c_arbiters_true.length));
        stepReserve(sortFrom_, static_cast<size_t>(c_arbiters_false.length));
        stepPrestepList(this, c_arbiters_true, dt, [this](util::ZNPNode_T<KI_ColArbiter>* n) {
            if (n->elt->takesPart()) statSolving_.push_back(n->elt);
        });
        stepPrestepList(this, c_arbiters_false, dt, [this](util::ZNPNode_T<KI_ColArbiter>* n) {
            sortFrom_.push_back(stepSortEntry<SortEntry_>(n));
        });
        sortKeysFresh_ = true;
    } else {
        stepPrestepList(this, c_arbiters_true, dt);
        stepPrestepList(this, c_arbiters_false, dt);
    }
    stepPrestepList(this, f_arbiters, dt);
    stepPrestepList(this, s_arbiters, dt);
}

// Bottom-up merge sort of the list's nodes by their first contact's separation, deepest first;
// the left element wins unless both are active and the right one is at least as deep.
void KI_Space::sortContacts() {
    using Node = util::ZNPNode_T<KI_ColArbiter>;
    Node* list = c_arbiters_false.head;
    const bool keyed = sortKeysFresh_;
    sortKeysFresh_ = false;
    // Taken with the pre-step's entries: the solved arbiters of the sorted list in their new order,
    // then those of the static list, as a walk of both lists would gather them.
    const auto gather = [this, keyed] {
        if (!keyed) return;
        solving_.clear();
        const size_t need = sortFrom_.size() + statSolving_.size();
        if (need > solving_.capacity()) solving_.reserve(std::max(need, 2 * solving_.capacity()));
        for (const SortEntry_& e : sortFrom_)
            if (e.solved()) solving_.push_back(e.node()->elt);
        solving_.insert(solving_.end(), statSolving_.begin(), statSolving_.end());
        solvingFresh_ = true;
    };
    if (!list || !list->next) {
        gather();
        return;
    }
    // A bottom-up merge of runs of 1, 2, 4... from the front, exactly as a merge of the list's nodes
    // would run it, so the order comes out the same for every input, inactive arbiters included.
    if (!keyed) {
        sortFrom_.clear();
        for (Node* n = list; n; n = n->next) sortFrom_.push_back(stepSortEntry<SortEntry_>(n));
    }
    const size_t count = sortFrom_.size();
    stepReserve(sortTo_, count);
    sortTo_.resize(count);
    // The first round merges single entries: each pair comes out swapped when the right one is
    // at least as deep, with none of the general merge's bookkeeping. Which side goes next is a
    // coin toss for arbiters of nearly equal depth, so every choice below is made without a
    // branch: the merge does not pay a misprediction for every other element.
    {
        const SortEntry_* from = sortFrom_.data();
        SortEntry_* to = sortTo_.data();
        for (size_t p = 0; p + 1 < count; p += 2) {
            const size_t right = static_cast<size_t>(from[p + 1].key <= from[p].key);
            to[p + right] = from[p];
            to[p + 1 - right] = from[p + 1];
        }
        if (count % 2) to[count - 1] = from[count - 1];
    }
    sortFrom_.swap(sortTo_);
    for (size_t insize = 2; count > 2; insize *= 2) {
        const SortEntry_* from = sortFrom_.data();
        SortEntry_* out = sortTo_.data();
        size_t nmerges = 0;
        for (size_t p = 0; p < count; p += 2 * insize) {
            ++nmerges;
            const SortEntry_* i = from + p;
            const SortEntry_* const iend = from + std::min(p + insize, count);
            const SortEntry_* j = iend;
            const SortEntry_* const jend = from + std::min(p + 2 * insize, count);
            while (i < iend && j < jend) {
                const size_t right = static_cast<size_t>(j->key <= i->key);
                *out++ = i[(j - i) * static_cast<ptrdiff_t>(right)];
                j += right;
                i += right ^ 1;
            }
            while (i < iend) *out++ = *i++;
            while (j < jend) *out++ = *j++;
        }
        sortFrom_.swap(sortTo_);
        if (nmerges <= 1) break;
    }
    for (size_t k = 0; k + 1 < count; ++k) sortFrom_[k].node()->next = sortFrom_[k + 1].node();
    sortFrom_[count - 1].node()->next = nullptr;
    c_arbiters_false.head = sortFrom_[0].node();
    gather();
    c_arbiters_false.modified = true;
    c_arbiters_false.pushmod = true;
}

void KI_Space::updateVel(double dt) {
    const double linDamp = 1 - dt * global_lin_drag;
    const double angDamp = 1 - dt * global_ang_drag;
    for (auto* n = live.head; n; n = n->next) {
        stepPrefetchBody<&KI_Body::velx, &KI_Body::sinertia, &KI_Body::forcex, &KI_Body::gravMass, &KI_Body::worldCOMx>(
            n);
        KI_Body* b = n->elt;
        if (b->smass != 0) {
            const double k = dt * b->imass;
            b->velx = (b->gravMass * gravityx + b->forcex) * k + linDamp * b->velx;
            b->vely = (b->gravMass * gravityy + b->forcey) * k + linDamp * b->vely;
        }
        if (b->sinertia != 0) {
            const double tq = ((b->worldCOMx - b->posx) * gravityy - (b->worldCOMy - b->posy) * gravityx) * b->gravMass;
            b->angvel = (tq + b->torque) * dt * b->iinertia + angDamp * b->angvel;
        }
    }
}

void KI_Space::updatePos(double dt) {
    const double wmax = (kStepPi * 2) / dt;
    const double linS = kite::Config::staticCCDLinearThreshold;
    const double angS = kite::Config::staticCCDAngularThreshold;
    const double linB = kite::Config::bulletCCDLinearThreshold;
    const double angB = kite::Config::bulletCCDAngularThreshold;
    for (auto* list : {&live, &kinematics}) {
        for (auto* n = list->head; n; n = n->next) {
            stepPrefetchBody<&KI_Body::posx, &KI_Body::type, &KI_Body::sweepTime, &KI_Body::pre_posx,
                             &KI_Body::pre_rot>(n);
            KI_Body* b = n->elt;
            b->pre_posx = b->posx;
            b->pre_posy = b->posy;
            b->pre_rot = b->rot;
            b->sweepTime = 0;
            // The remainder of a smaller turn rate is the rate itself, bit for bit: no call.
            b->sweep_angvel = std::fabs(b->angvel) < wmax ? b->angvel : std::fmod(b->angvel, wmax);
            stepAdvance(b, dt);
            const double v2dt2 = (b->velx * b->velx + b->vely * b->vely) * dt * dt;
            const double w2dt2 = b->angvel * b->angvel * dt * dt;
            const bool swept = !b->disableCCD && (v2dt2 > (linS * b->sweepRadius) * (linS * b->sweepRadius) ||
                                                  w2dt2 > angS * angS || b->type == KI_Body::KINEMATIC);
            if (!swept) {
                b->sweepFrozen = true;
                b->bullet = false;
                continue;
            }
            const double a = std::fabs(b->sweep_angvel);
            StepBox sample{};
            for (auto* m = b->shapes.head; m; m = m->next) {
                KI_Shape* s = m->elt;
                const double theta = a * dt;
                StepBox running{s->aabb->minx, s->aabb->miny, s->aabb->maxx, s->aabb->maxy};
                int32_t count = static_cast<int32_t>(theta * s->sweepCoef * (1.0 / 120));
                if (count > 8) count = 8;
                stepAdvance(b, dt);
                stepSampleBox(s, b, sample);
                stepUnion(running, sample);
                for (int32_t i = 1; i < count; ++i) {
                    stepAdvance(b, i * (theta / count) * (1 / a));
                    stepSampleBox(s, b, sample);
                    stepUnion(running, sample);
                }
                s->aabb->minx = running.minx;
                s->aabb->miny = running.miny;
                s->aabb->maxx = running.maxx;
                s->aabb->maxy = running.maxy;
                bphase->sync(s);
            }
            b->sweepFrozen = false;
            if (b->type == KI_Body::DYNAMIC && b->bulletEnabled &&
                (v2dt2 > (linB * b->sweepRadius) * (linB * b->sweepRadius) || w2dt2 > angB * angB))
                b->bullet = true;
        }
    }
}

}  // namespace kite_impl::space
