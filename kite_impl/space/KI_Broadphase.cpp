#include "kite_impl/space/KI_Broadphase.h"

#include <cmath>
#include <string>

#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Circle.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Collide.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "kite_impl/geom/KI_Ray.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_AABBNode.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/space/KI_SweepPhase.h"
#include "wren/utils/Log.h"

namespace kite_impl::space {

using geom::KI_AABB;
using kite::phys::BodyList;
using shape::KI_Shape;

KI_Broadphase::~KI_Broadphase() = default;

void KI_Broadphase::broadphase(KI_Space*, bool) {}

runtime::Ref<BodyList> KI_Broadphase::bodiesInCircle(double, double, double, bool, dynamics::KI_InteractionFilter*,
                                                     BodyList*) {
    return nullptr;
}

runtime::Ref<kite::geom::RayResult> KI_Broadphase::rayCast(geom::KI_Ray*, bool, dynamics::KI_InteractionFilter*) {
    return nullptr;
}

void KI_Broadphase::insert(KI_Shape* shape) {
    if (is_sweep)
        sweep->__insert(shape);
    else
        dynab->__insert(shape);
}

void KI_Broadphase::remove(KI_Shape* shape) {
    if (is_sweep)
        sweep->__remove(shape);
    else
        dynab->__remove(shape);
}

void KI_Broadphase::sync(KI_Shape* shape) {
    if (is_sweep) {
        if (!space->continuous) shape->aabb_validate();
        return;
    }
    KI_AABBNode* node = shape->node;
    if (node->synced) return;
    if (!space->continuous) shape->aabb_validate();
    phys::KI_Body* b = shape->body;
    const bool dyn = b->type != phys::KI_Body::STATIC && !b->component->sleeping;
    const KI_AABB& s = *shape->aabb;
    const KI_AABB& f = *node->aabb;
    if (node->dyn == dyn && s.minx >= f.minx && s.miny >= f.miny && f.maxx >= s.maxx && f.maxy >= s.maxy) return;
    node->synced = true;
    node->snext = dynab->syncs;
    dynab->syncs = node;
}

// The circle is placed directly rather than scaled by new over old radius: after a query of
// radius 0 that ratio would be infinite and every later query would find nothing.
void KI_Broadphase::updateCircShape(double x, double y, double r) {
    if (!circShape) {
        circBody_ = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC(), nullptr);
        auto centre = runtime::make<kite::geom::Vec2>(x, y);
        circShape = runtime::make<kite::shape::Circle>(r, centre.get());
        (void)circBody_->get_shapes()->push(circShape.get());
    } else {
        shape::KI_Circle* c = circShape->ki_inner_zn;
        c->radius = r;
        c->localCOMx = x;
        c->localCOMy = y;
        c->invalidate_radius();
        c->invalidate_localCOM();
    }
    circShape->ki_inner->aabb_validate();
}

KI_PairHandler KI_Broadphase::handlerFor(KI_Space* space, bool discrete) {
    KI_PairHandler h;
    h.obj = space;
    if (discrete)
        h.fn = [](void* o, KI_Shape* s1, KI_Shape* s2, bool stat, dynamics::KI_Arbiter* arb) {
            return static_cast<KI_Space*>(o)->narrowPhase(s1, s2, stat, arb, false);
        };
    else
        h.fn = [](void* o, KI_Shape* s1, KI_Shape* s2, bool stat, dynamics::KI_Arbiter* arb) {
            return static_cast<KI_Space*>(o)->continuousEvent(s1, s2, stat, arb);
        };
    return h;
}

bool KI_Broadphase::admissible_(const KI_AABB& box) {
    // 2^1020: two such values still add, and a perimeter of spans between them still fits.
    constexpr double reach = 0x1p1020;
    return std::abs(box.minx) <= reach && std::abs(box.miny) <= reach && std::abs(box.maxx) <= reach &&
           std::abs(box.maxy) <= reach;
}

void KI_Broadphase::reportOutside_(const KI_Shape* s) {
    std::string who = s->outer ? s->outer->toString() : std::string("A shape");
    if (s->body && s->body->outer) who += " of " + s->body->outer->toString();
    wren::utils::Log::warn(runtime::Value(who + " stays out of the broad phase while its box is not finite: " +
                                          s->aabb->toString()),
                           wren::utils::PosInfos("kite_impl.space.KI_Broadphase", "sync"));
}

bool KI_Broadphase::passes(const dynamics::KI_InteractionFilter* filter, const KI_Shape* s) {
    return !filter || ((filter->collisionGroup & s->filter->collisionMask) != 0 &&
                       (filter->collisionMask & s->filter->collisionGroup) != 0);
}

runtime::Ref<BodyList> KI_Broadphase::resultList_(BodyList* output) {
    if (output) return runtime::Ref<BodyList>(output);
    return runtime::make<BodyList>();
}

void KI_Broadphase::circleCandidate_(KI_Shape* s, KI_Shape* C, bool containment, BodyList& result,
                                      BodyList& failed) {
    kite::phys::Body* B = s->body->outer;
    if (!containment) {
        if (!result.has(B) && geom::KI_Collide::testCollide_safe(s, C)) (void)result.push(B);
        return;
    }
    if (failed.has(B)) return;
    const bool inside = geom::KI_Collide::containTest(C, s);
    if (result.has(B)) {
        if (!inside) {
            (void)result.remove(B);
            (void)failed.push(B);
        }
    } else if (inside) {
        (void)result.push(B);
    } else {
        (void)failed.push(B);
    }
}

void KI_Broadphase::rayCandidate_(geom::KI_Ray* ray, KI_Shape* s, bool inner,
                                   runtime::Ref<kite::geom::RayResult>& best, double& bestDist) {
    runtime::Ref<kite::geom::RayResult> hit =
        s->type == 0 ? ray->circlesect(s->circle, inner, bestDist) : ray->polysect(s->polygon, inner, bestDist);
    if (!hit) return;
    bestDist = hit->ki_inner->toiDistance;
    if (best) best->ki_inner->free();
    best = std::move(hit);
}

}  // namespace kite_impl::space
