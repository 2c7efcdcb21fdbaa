#include "kite_impl/shape/KI_Shape.h"

#include <cmath>

#include "kite/geom/Vec2.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/geom/KI_AABB.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/space/KI_Space.h"

namespace kite_impl::shape {

KI_Shape::KI_Shape(int32_t shapeType) : type(shapeType) {
    ishape = this;
    aabb = geom::KI_AABB::get(0, 0, 0, 0);
    aabb->_immutable = true;
    aabb->_validate = util::KI_Hook<void()>::of<&KI_Shape::aabb_validate>(this);
}

KI_Shape::~KI_Shape() {
    geom::KI_AABB::free(aabb);
    if (wrap_localCOM && wrap_localCOM->ki_inner) wrap_localCOM->ki_inner->_validate = nullptr;
    phys::KI_Material::drop(material);
    dynamics::KI_InteractionFilter::drop(filter);
    phys::KI_FluidProperties::drop(fluidProperties);
}

void KI_Shape::toWorld(phys::KI_Body* b, double lx, double ly, double& x, double& y) {
    b->validate_axis();
    x = b->posx + b->axisy * lx - b->axisx * ly;
    y = b->posy + b->axisx * lx + b->axisy * ly;
}

void KI_Shape::addedToBody() {
    invalidate_worldCOM();
    invalidate_aabb();
}

void KI_Shape::addedToSpace() {
    __iaddedToSpace();
    material->shapes.add(this);
    filter->shapes.add(this);
    if (fluidProperties) fluidProperties->shapes.add(this);
}

void KI_Shape::removedFromSpace() {
    __iremovedFromSpace();
    material->shapes.remove(this);
    filter->shapes.remove(this);
    if (fluidProperties) fluidProperties->shapes.remove(this);
}

void KI_Shape::setMaterial(phys::KI_Material* m) {
    if (m == material) return;
    const bool listed = body && body->space;
    if (listed && material) material->shapes.remove(this);
    phys::KI_Material::hold(m);
    phys::KI_Material::drop(material);
    material = m;
    if (listed) m->shapes.add(this);
    wake();
    if (body) body->refreshArbiters();
}

void KI_Shape::setFilter(dynamics::KI_InteractionFilter* f) {
    if (f == filter) return;
    if (body && body->space) body->space->immutable_midstep("Shape::filter");
    const bool listed = body && body->space;
    if (listed && filter) filter->shapes.remove(this);
    dynamics::KI_InteractionFilter::hold(f);
    dynamics::KI_InteractionFilter::drop(filter);
    filter = f;
    if (listed) f->shapes.add(this);
    wake();
}

void KI_Shape::setFluidProperties(phys::KI_FluidProperties* f) {
    if (f == fluidProperties) return;
    const bool listed = body && body->space;
    if (listed && fluidProperties) fluidProperties->shapes.remove(this);
    phys::KI_FluidProperties::hold(f);
    phys::KI_FluidProperties::drop(fluidProperties);
    fluidProperties = f;
    if (listed && f) f->shapes.add(this);
    if (fluidEnabled) wake();
}

void KI_Shape::invalidate_area_inertia() {
    zip_area_inertia = true;
    if (!body) return;
    body->zip_localCOM = true;
    body->zip_worldCOM = true;
    body->invalidate_mass();
    body->invalidate_inertia();
}

void KI_Shape::invalidate_localCOM() {
    zip_localCOM = true;
    invalidate_area_inertia();
    if (type == 0) zip_sweepRadius = true;
    zip_angDrag = true;
    invalidate_worldCOM();
    if (body) {
        body->zip_localCOM = true;
        body->zip_worldCOM = true;
    }
}

void KI_Shape::invalidate_worldCOM() {
    zip_worldCOM = true;
    invalidate_aabb();
}

void KI_Shape::invalidate_aabb() {
    zip_aabb = true;
    if (body) body->zip_aabb = true;
}

void KI_Shape::invalidate_material(int32_t flags) {
    if (flags & phys::KI_Material::WAKE) wake();
    if ((flags & phys::KI_Material::ARBITERS) && body) body->refreshArbiters();
    if ((flags & phys::KI_Material::PROPS) && body) {
        body->zip_localCOM = true;
        body->zip_worldCOM = true;
        body->invalidate_mass();
        body->invalidate_inertia();
    }
    if (flags & phys::KI_Material::ANGDRAG) zip_angDrag = true;
    refmaterial.set(*material);
}

void KI_Shape::invalidate_fluidprops() {
    if (fluidEnabled) wake();
}

void KI_Shape::invalidate_filter() {
    if (body && body->space) body->space->immutable_midstep("Shape::filter");
    wake();
}

void KI_Shape::validate_area_inertia() {
    if (!zip_area_inertia) return;
    zip_area_inertia = false;
    if (type == 0)
        circle->__validate_area_inertia();
    else
        polygon->__validate_area_inertia();
}

void KI_Shape::validate_angDrag() {
    // NaN on either side counts as a change.
    if (!zip_angDrag && refmaterial.dynamicFriction == material->dynamicFriction) return;
    zip_angDrag = false;
    refmaterial.dynamicFriction = material->dynamicFriction;
    if (type == 0)
        circle->__validate_angDrag();
    else
        polygon->__validate_angDrag();
}

void KI_Shape::validate_sweepRadius() {
    if (!zip_sweepRadius) return;
    zip_sweepRadius = false;
    if (type == 0)
        circle->__validate_sweepRadius();
    else
        polygon->__validate_sweepRadius();
}

void KI_Shape::validate_localCOM() {
    if (zip_localCOM) {
        zip_localCOM = false;
        if (type == 1) polygon->validate_localCOM_();
    }
    if (wrap_localCOM && wrap_localCOM->ki_inner) {
        wrap_localCOM->ki_inner->x = localCOMx;
        wrap_localCOM->ki_inner->y = localCOMy;
    }
}

void KI_Shape::validate_worldCOM() {
    if (!zip_worldCOM || !body) return;
    zip_worldCOM = false;
    validate_localCOM();
    toWorld(body, localCOMx, localCOMy, worldCOMx, worldCOMy);
}

void KI_Shape::aabb_validate() {
    if (!zip_aabb || !body) return;
    zip_aabb = false;
    if (type == 1) {
        polygon->validate_gverts();
        geom::KI_Vec2* v = polygon->gverts->next;
        if (!v) return;
        aabb->minx = aabb->maxx = v->x;
        aabb->miny = aabb->maxy = v->y;
        for (v = v->next; v; v = v->next) {
            if (v->x < aabb->minx) aabb->minx = v->x;
            if (v->x > aabb->maxx) aabb->maxx = v->x;
            if (v->y < aabb->miny) aabb->miny = v->y;
            if (v->y > aabb->maxy) aabb->maxy = v->y;
        }
    } else {
        validate_worldCOM();
        const double r = circle->radius;
        aabb->minx = worldCOMx - r;
        aabb->miny = worldCOMy - r;
        aabb->maxx = worldCOMx + r;
        aabb->maxy = worldCOMy + r;
    }
}

}  // namespace kite_impl::shape
