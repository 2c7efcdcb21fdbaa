#include "kite_impl/space/KI_SweepPhase.h"

#include "kite/geom/RayResult.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/shape/Circle.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepData.h"

namespace kite_impl::space {

using geom::KI_AABB;
using phys::KI_Body;
using shape::KI_Shape;

KI_SweepPhase::KI_SweepPhase(KI_Space* owner) {
    space = owner;
    is_sweep = true;
    sweep = this;
}

KI_SweepPhase::~KI_SweepPhase() = default;

void KI_SweepPhase::__insert(KI_Shape* shape) {
    KI_SweepData* d = KI_SweepData::take();
    shape->sweep = d;
    d->shape = shape;
    d->aabb = shape->aabb;
    d->next = list;
    if (list) list->prev = d;
    list = d;
}

void KI_SweepPhase::__remove(KI_Shape* shape) {
    KI_SweepData* d = shape->sweep;
    if (d->prev)
        d->prev->next = d->next;
    else if (list == d)
        list = d->next;
    else
        outside = d->next;
    if (d->next) d->next->prev = d->prev;
    shape->sweep = nullptr;
    d->prev = nullptr;
    d->shape = nullptr;
    d->aabb = nullptr;
    d->next = KI_SweepData::ki_pool;
    KI_SweepData::ki_pool = d;
}

namespace {
void unlinkFrom(KI_SweepData*& head, KI_SweepData* d) {
    if (d->prev)
        d->prev->next = d->next;
    else
        head = d->next;
    if (d->next) d->next->prev = d->prev;
    d->prev = nullptr;
}
void pushFront(KI_SweepData*& head, KI_SweepData* d) {
    d->prev = nullptr;
    d->next = head;
    if (head) head->prev = d;
    head = d;
}
}  // namespace

// A NaN key would leave the order meaningless and break the sweep's early exits for every shape.
void KI_SweepPhase::sortOut_() {
    for (KI_SweepData* e = outside; e;) {
        KI_SweepData* n = e->next;
        if (admissible_(*e->aabb)) [[unlikely]] {
            unlinkFrom(outside, e);
            pushFront(list, e);
        }
        e = n;
    }
    for (KI_SweepData* e = list; e;) {
        KI_SweepData* n = e->next;
        if (!admissible_(*e->aabb)) [[unlikely]] {
            unlinkFrom(list, e);
            pushFront(outside, e);
            reportOutside_(e->shape);
        }
        e = n;
    }
}

// An entry equal to its predecessor moves in front of it, so equal keys trade places every sort.
void KI_SweepPhase::sort_() {
    sortOut_();
    if (!list) return;
    for (KI_SweepData* e = list->next; e;) {
        KI_SweepData* n = e->next;
        KI_SweepData* p = e->prev;
        const double key = e->aabb->minx;
        if (key > p->aabb->minx) {
            e = n;
            continue;
        }
        while (p->prev && p->prev->aabb->minx > key) p = p->prev;
        e->prev->next = n;
        if (n) n->prev = e->prev;
        e->prev = p->prev;
        e->next = p;
        if (p->prev)
            p->prev->next = e;
        else
            list = e;
        p->prev = e;
        e = n;
    }
}

void KI_SweepPhase::sync_broadphase() {
    space->validation();
    sort_();
}

void KI_SweepPhase::broadphase(KI_Space* world, bool discrete) { findPairs(handlerFor(world, discrete)); }

void KI_SweepPhase::findPairs(KI_PairHandler handOn) {
    sort_();
    for (KI_SweepData* a = list; a; a = a->next) {
        KI_Shape* s1 = a->shape;
        KI_Body* b1 = s1->body;
        const double maxx = a->aabb->maxx;
        for (KI_SweepData* b = a->next; b && b->aabb->minx <= maxx; b = b->next) {
            KI_Shape* s2 = b->shape;
            KI_Body* b2 = s2->body;
            if (b2 == b1) continue;
            if (b1->type == KI_Body::STATIC && b2->type == KI_Body::STATIC) continue;
            if (b1->component->sleeping && b2->component->sleeping) continue;
            if (!(s2->aabb->miny <= s1->aabb->maxy && s1->aabb->miny <= s2->aabb->maxy)) continue;
            const bool stat = !(b1->type == KI_Body::DYNAMIC && b2->type == KI_Body::DYNAMIC);
            (void)handOn(s1, s2, stat, nullptr);
        }
    }
}

void KI_SweepPhase::clear() {
    for (KI_SweepData** head : {&list, &outside}) {
        while (*head) {
            KI_Shape* s = (*head)->shape;
            s->removedFromSpace();
            __remove(s);
        }
    }
}

runtime::Ref<kite::phys::BodyList> KI_SweepPhase::bodiesInCircle(double x, double y, double radius, bool containment,
                                                                 dynamics::KI_InteractionFilter* filter,
                                                                 kite::phys::BodyList* output) {
    sync_broadphase();
    updateCircShape(x, y, radius);
    KI_Shape* C = circShape->ki_inner;
    const KI_AABB& Q = *C->aabb;
    runtime::Ref<kite::phys::BodyList> result = resultList_(output);
    if (!failed) failed = runtime::make<kite::phys::BodyList>();
    KI_SweepData* e = list;
    while (e && Q.minx > e->aabb->maxx) e = e->next;
    for (; e && e->aabb->minx <= Q.maxx; e = e->next) {
        const KI_AABB& b = *e->aabb;
        if (!(b.maxy >= Q.miny && Q.maxy >= b.miny && b.maxx >= Q.minx)) continue;
        if (!passes(filter, e->shape)) continue;
        circleCandidate_(e->shape, C, containment, *result, *failed);
    }
    failed->clear();
    return result;
}

runtime::Ref<kite::geom::RayResult> KI_SweepPhase::rayCast(geom::KI_Ray* ray, bool inner,
                                                           dynamics::KI_InteractionFilter* filter) {
    sync_broadphase();
    ray->validate_dir();
    KI_AABB* R = ray->rayAABB();
    runtime::Ref<kite::geom::RayResult> best;
    double bestDist = ray->maxdist;
    auto candidate = [&](KI_SweepData* e) {
        const KI_AABB& b = *e->aabb;
        if (!(b.maxy >= R->miny && R->maxy >= b.miny && b.maxx >= R->minx && R->maxx >= b.minx)) return;
        if (!passes(filter, e->shape)) return;
        const double t = ray->aabbsect(b);
        if (!(t >= 0 && t < bestDist)) return;
        rayCandidate_(ray, e->shape, inner, best, bestDist);
    };
    const double dirx = ray->dirx;
    if (dirx == 0) {
        for (KI_SweepData* e = list; e && !(e->aabb->minx > R->minx); e = e->next) candidate(e);
    } else if (dirx < 0) {
        KI_SweepData* last = nullptr;
        for (KI_SweepData* e = list; e && !(e->aabb->minx > R->maxx); e = e->next) last = e;
        for (KI_SweepData* e = last; e; e = e->prev) candidate(e);
    } else {
        for (KI_SweepData* e = list; e; e = e->next) {
            if (e->aabb->minx > R->maxx || !(e->aabb->minx < ray->originx + bestDist * dirx)) break;
            candidate(e);
        }
    }
    KI_AABB::free(R);
    return best;
}

}  // namespace kite_impl::space
