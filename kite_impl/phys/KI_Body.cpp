#include "kite_impl/phys/KI_Body.h"

#include <cmath>
#include <limits>

#include "kite/Config.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Shape.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_AABBPair.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/util/KI_PubPool.h"
#include "kite_impl/util/KI_ShapeList.h"

namespace kite_impl::phys {

using geom::KI_Vec2;
using shape::KI_Shape;
constexpr double kBodyInf = std::numeric_limits<double>::infinity();

KI_Body::KI_Body() {
    ibody = this;
    shapes.ownElements();
    pre_posx = pre_posy = pre_rot = kBodyInf;
    aabb = geom::KI_AABB::get(0, 0, 0, 0);
    aabb->_immutable = true;
    aabb->_validate = util::KI_Hook<void()>::of<&KI_Body::aabb_validate>(this);
    wrap_shapes = util::KI_ShapeList::get(&shapes);
    auto& r = *wrap_shapes->ki_inner;
    r.adder = util::KI_Hook<bool(kite::shape::Shape*)>::of<&KI_Body::shapes_adder>(this);
    r.subber = util::KI_Hook<void(kite::shape::Shape*)>::of<&KI_Body::shapes_subber>(this);
    using Rec = util::KI_ShapeList;
    r._invalidate = util::KI_Hook<void(Rec*)>::of<&KI_Body::shapes_invalidate<Rec>>(this);
}

// A body goes only when nothing (no space, no compound) holds it: its shapes are let go, each
// keeping its own public object if someone still holds it.
KI_Body::~KI_Body() {
    if (wrap_shapes && wrap_shapes->ki_inner) wrap_shapes->ki_inner->detach();
    if (wrap_arbiters && wrap_arbiters->ki_inner) wrap_arbiters->ki_inner->detach();
    for (auto* n = shapes.head; n; n = n->next) n->elt->body = nullptr;
    shapes.clear();
    for (auto* w : {&wrap_pos, &wrap_vel, &wrap_localCOM, &wrap_worldCOM})
        if (*w && (*w)->ki_inner) {
            (*w)->ki_inner->_validate = nullptr;
            (*w)->ki_inner->_invalidate = nullptr;
        }
    geom::KI_AABB::free(aabb);
}

runtime::Ref<kite::phys::BodyType> KI_Body::types(int32_t code) {
    switch (code) {
        case STATIC: return kite::phys::BodyType::get_STATIC();
        case DYNAMIC: return kite::phys::BodyType::get_DYNAMIC();
        case KINEMATIC: return kite::phys::BodyType::get_KINEMATIC();
        default: return nullptr;
    }
}

runtime::Ref<kite::phys::Body> KI_Body::__static() {
    auto pub = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
    KI_Body* b = pub->ki_inner;
    b->world = true;
    b->wrap_shapes->ki_inner->immutable = true;
    b->gravMass = b->mass = b->cmass = b->imass = b->smass = 0;
    b->inertia = b->cinertia = b->iinertia = b->sinertia = 0;
    b->cbTypes.clear();
    return pub;
}

void KI_Body::sincos_() {
    axisx = std::sin(rot);
    axisy = std::cos(rot);
}

void KI_Body::setupVec_(runtime::Ref<kite::geom::Vec2>& wrap, double x, double y, bool isPos) {
    runtime::Ref<kite::geom::Vec2> v = util::KI_PubPool::take(util::KI_PubPool::poolVec2);
    if (!v) v = runtime::make<kite::geom::Vec2>(x, y);
    KI_Vec2* r = v->ki_inner;
    if (!r) {
        r = KI_Vec2::get(x, y, false);
        v->ki_inner = r;
        v->ki_ownsInner = true;
        r->outer = v.get();
    } else {
        r->validate();
        if (r->x != x || r->y != y) {
            r->x = x;
            r->y = y;
            r->invalidate();
        }
    }
    r->weak = false;
    r->_inuse = true;
    if (world) {
        r->_immutable = true;
    } else if (isPos) {
        r->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_Body::pos_invalidate>(this);
        r->_validate = util::KI_Hook<void()>::of<&KI_Body::pos_validate>(this);
    } else {
        r->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_Body::vel_invalidate>(this);
        r->_validate = util::KI_Hook<void()>::of<&KI_Body::vel_validate>(this);
    }
    wrap = v;
}

void KI_Body::setupPosition() { setupVec_(wrap_pos, posx, posy, true); }
void KI_Body::setupVelocity() { setupVec_(wrap_vel, velx, vely, false); }

void KI_Body::pos_invalidate(KI_Vec2* v) {
    immutable_midstep("Body::position");
    if (v->x == posx && v->y == posy) return;
    posx = v->x;
    posy = v->y;
    for (auto* n = shapes.head; n; n = n->next) {
        KI_Shape* s = n->elt;
        if (s->type == 1) {
            s->polygon->invalidate_gverts();
            s->polygon->invalidate_gaxi();
        }
        s->invalidate_worldCOM();
    }
    zip_worldCOM = true;
    wake();
}

void KI_Body::pos_validate() {
    wrap_pos->ki_inner->x = posx;
    wrap_pos->ki_inner->y = posy;
}

void KI_Body::vel_invalidate(KI_Vec2* v) {
    velx = v->x;
    vely = v->y;
    wake();
}

void KI_Body::vel_validate() {
    wrap_vel->ki_inner->x = velx;
    wrap_vel->ki_inner->y = vely;
}

bool KI_Body::shapes_adder(kite::shape::Shape* s) {
    KI_Shape* z = s->ki_inner;
    if (z->body == this) return false;
    if (space) space->immutable_midstep("Body::shapes");
    if (z->body && z->body->space) z->body->space->immutable_midstep("Body::shapes");
    // A polygon that cannot be simulated is refused before anything changes.
    if (space && z->type == 1) space->checkEnters(z);
    if (z->body) z->body->wrap_shapes->remove(s);
    z->body = this;
    z->addedToBody();
    if (space) {
        space->non_inlined_wake(this);
        space->bphaseInsert(z);
        z->addedToSpace();
    }
    if (z->type == 1) {
        z->polygon->invalidate_gaxi();
        z->polygon->invalidate_gverts();
    }
    // The step revalidates only awake bodies: a static body's new shape gets its world data now
    // (it joins the body's list after this hook), or contacts with it would read vertices and
    // edges that were never placed.
    if (space && type == STATIC) {
        if (z->type == 1) {
            if (z->polygon->zip_sanitation) {
                z->polygon->zip_sanitation = false;
                z->polygon->splice_collinear_real();
            }
            z->polygon->validate_gaxi();
        }
        z->aabb_validate();
    }
    return true;
}

void KI_Body::shapes_subber(kite::shape::Shape* s) {
    KI_Shape* z = s->ki_inner;
    if (space) space->removed_shape(z);
    z->body = nullptr;
    z->removedFromBody();
}

void KI_Body::addedToSpace() {
    component = space::KI_Component::take();
    component->isBody = true;
    component->body = this;
    __iaddedToSpace();
}

void KI_Body::removedFromSpace() {
    while (arbiters.head) {
        dynamics::KI_Arbiter* a = arbiters.pop_unsafe();
        a->cleared = true;
        if (a->b2 == this) a->b1->arbiters.remove(a);
        if (a->b1 == this) a->b2->arbiters.remove(a);
        if (a->pair) {
            a->pair->arb = nullptr;
            a->pair = nullptr;
        }
        a->active = false;
        space->f_arbiters.modified = true;
    }
    space::KI_Component::giveBack(component);
    component = nullptr;
    __iremovedFromSpace();
}

void KI_Body::refreshArbiters() {
    for (auto* n = arbiters.head; n; n = n->next) n->elt->invalidated = true;
}

bool KI_Body::atRest(double dt) {
    if (type != DYNAMIC) return component->sleeping;
    const double L = kite::Config::linearSleepThreshold;
    const double A = kite::Config::angularSleepThreshold;
    const double w = aabb->maxx - aabb->minx;
    const double h = aabb->maxy - aabb->miny;
    const double D = w * w + h * h;
    const double dx = posx - pre_posx;
    const double dy = posy - pre_posy;
    const double dr = rot - pre_rot;
    const bool moving = velx * velx + vely * vely > L * L || dx * dx + dy * dy > L * L * 0.25 * dt * dt ||
                        4 * angvel * angvel * D > A * A || dr * dr * D > A * A * dt * dt;
    if (moving) component->waket = space->stamp;
    return kite::Config::pastDelay(component->waket, kite::Config::sleepDelay, space->stamp);
}

// --- mass properties -----------------------------------------------------------------------

void KI_Body::invalidate_mass() {
    zip_mass = true;
    invalidate_gravMass();
}

void KI_Body::invalidate_gravMass() {
    if (gravMassMode != 1) zip_gravMass = true;
    if (gravMassMode != 2) zip_gravMassScale = true;
    wake();
}

void KI_Body::invalidate_inertia() {
    zip_inertia = true;
    wake();
}

void KI_Body::invalidate_type() {
    invalidate_mass();
    invalidate_inertia();
}

void KI_Body::invalidate_shapes() {
    zip_aabb = true;
    zip_localCOM = true;
    zip_worldCOM = true;
    invalidate_mass();
    invalidate_inertia();
}

void KI_Body::validate_mass() {
    if (!zip_mass) return;
    zip_mass = false;
    if (massMode == 0) {
        cmass = 0;
        for (auto* n = shapes.head; n; n = n->next) {
            KI_Shape* s = n->elt;
            s->refmaterial.density = s->material->density;
            s->validate_area_inertia();
            cmass += s->material->density * s->area;
        }
    }
    // A dynamic body without mass in a space would integrate to NaN velocities: it cannot move.
    if (type == DYNAMIC && !nomove && !(space && cmass == 0)) {
        mass = cmass;
        imass = smass = 1.0 / mass;
    } else {
        mass = kBodyInf;
        imass = smass = 0;
    }
}

void KI_Body::validate_inertia() {
    if (!zip_inertia) return;
    zip_inertia = false;
    if (inertiaMode == 0) {
        cinertia = 0;
        for (auto* n = shapes.head; n; n = n->next) {
            KI_Shape* s = n->elt;
            s->refmaterial.density = s->material->density;
            s->validate_area_inertia();
            cinertia += s->inertia * s->area * s->material->density;
        }
    }
    // Likewise a body that cannot be turned by any torque in a space does not turn.
    if (type == DYNAMIC && !norotate && !(space && cinertia == 0)) {
        inertia = cinertia;
        iinertia = sinertia = 1.0 / inertia;
    } else {
        inertia = kBodyInf;
        iinertia = sinertia = 0;
    }
}

void KI_Body::validate_gravMass() {
    if (!zip_gravMass) return;
    zip_gravMass = false;
    validate_mass();
    if (gravMassMode == 0)
        gravMass = cmass;
    else if (gravMassMode == 2)
        gravMass = gravMassScale * cmass;
}

void KI_Body::validate_localCOM() {
    if (!zip_localCOM) return;
    zip_localCOM = false;
    double total = 0, sx = 0, sy = 0;
    for (auto* n = shapes.head; n; n = n->next) {
        KI_Shape* s = n->elt;
        s->validate_localCOM();
        s->validate_area_inertia();
        const double m = s->material->density * s->area;
        total += m;
        sx += m * s->localCOMx;
        sy += m * s->localCOMy;
    }
    if (total != 0) {
        const double k = 1.0 / total;
        localCOMx = sx * k;
        localCOMy = sy * k;
    }
    if (wrap_localCOM && wrap_localCOM->ki_inner) {
        wrap_localCOM->ki_inner->x = localCOMx;
        wrap_localCOM->ki_inner->y = localCOMy;
    }
    if (zip_mass && massMode == 0) {
        cmass = total;
        zip_mass = false;
        if (type == DYNAMIC && !(space && total == 0)) {
            mass = total;
            imass = smass = 1.0 / total;
        } else {
            mass = kBodyInf;
            imass = smass = 0;
        }
    }
}

void KI_Body::validate_worldCOM() {
    if (!zip_worldCOM) return;
    zip_worldCOM = false;
    validate_localCOM();
    validate_axis();
    worldCOMx = localCOMx * axisy - localCOMy * axisx + posx;
    worldCOMy = localCOMx * axisx + localCOMy * axisy + posy;
    if (wrap_worldCOM && wrap_worldCOM->ki_inner) {
        wrap_worldCOM->ki_inner->x = worldCOMx;
        wrap_worldCOM->ki_inner->y = worldCOMy;
    }
}

void KI_Body::getworldCOM() {
    if (wrap_worldCOM) return;
    worldCOM_validate();
    wrap_worldCOM = kite::geom::Vec2::get(worldCOMx, worldCOMy);
    KI_Vec2* r = wrap_worldCOM->ki_inner;
    r->_inuse = true;
    r->_immutable = true;
    r->_validate = util::KI_Hook<void()>::of<&KI_Body::worldCOM_validate>(this);
}

// The step turns bodies without raising the stale flag, so a read recomputes from the pose.
void KI_Body::worldCOM_validate() {
    zip_worldCOM = true;
    validate_worldCOM();
}

void KI_Body::aabb_validate() {
    if (!zip_aabb) return;
    zip_aabb = false;
    aabb->minx = aabb->miny = kBodyInf;
    aabb->maxx = aabb->maxy = -kBodyInf;
    for (auto* n = shapes.head; n; n = n->next) {
        KI_Shape* s = n->elt;
        s->aabb_validate();
        const geom::KI_AABB& b = *s->aabb;
        if (b.minx < aabb->minx) aabb->minx = b.minx;
        if (b.miny < aabb->miny) aabb->miny = b.miny;
        if (b.maxx > aabb->maxx) aabb->maxx = b.maxx;
        if (b.maxy > aabb->maxy) aabb->maxy = b.maxy;
    }
}

}  // namespace kite_impl::phys
