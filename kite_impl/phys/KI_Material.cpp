#include "kite_impl/phys/KI_Material.h"

#include "kite/geom/Vec2.h"
#include "kite/phys/FluidProperties.h"
#include "kite/phys/Material.h"
#include "kite_impl/shape/KI_Shape.h"

namespace kite_impl::phys {

KI_Material* KI_Material::take() {
    KI_Material* m = ki_pool;
    if (!m) return new KI_Material();
    ki_pool = m->next;
    m->next = nullptr;
    return m;
}

void KI_Material::giveBack(KI_Material* m) {
    m->outer = nullptr;
    m->next = ki_pool;
    ki_pool = m;
}

void KI_Material::drop(KI_Material* m) {
    if (!m || --m->ki_refs > 0) return;
    // Back to what a new record holds: a shape given a record from the pool as its default material
    // must behave as one given a new record, whatever material the record served before.
    const KI_Material fresh;
    m->set(fresh);
    m->shapes.clear();
    giveBack(m);
}

void KI_Material::set(const KI_Material& m) {
    dynamicFriction = m.dynamicFriction;
    staticFriction = m.staticFriction;
    density = m.density;
    elasticity = m.elasticity;
    rollingFriction = m.rollingFriction;
}

void KI_Material::invalidate(int32_t flags) {
    for (auto* n = shapes.head; n; n = n->next) n->elt->invalidate_material(flags);
}

runtime::Ref<kite::phys::Material> KI_Material::wrapper() {
    if (outer) return runtime::Ref<kite::phys::Material>(outer);
    auto pub = runtime::make<kite::phys::Material>();
    pub->ki_adopt(this);
    return pub;
}

KI_FluidProperties* KI_FluidProperties::take() {
    KI_FluidProperties* f = ki_pool;
    if (!f) return new KI_FluidProperties();
    ki_pool = f->next;
    f->next = nullptr;
    return f;
}

void KI_FluidProperties::drop(KI_FluidProperties* f) {
    if (!f || --f->ki_refs > 0) return;
    delete f;
}

void KI_FluidProperties::invalidate() {
    for (auto* n = shapes.head; n; n = n->next) n->elt->invalidate_fluidprops();
}

}  // namespace kite_impl::phys
