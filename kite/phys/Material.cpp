#include "kite/phys/Material.h"

#include "kite/geom/Vec2.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/phys/KI_Material.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::phys::Material, "kite.phys.Material", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::phys::Material& o) { return kite_impl::innerHandle(o, &kite::phys::Material::ki_inner); });
    using M = kite::phys::Material;
    c.constructor([](runtime::Args a) {
        return runtime::make<M>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 1.0), runtime::argOr(a, 2, 2.0),
                                runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.001));
    });
    c.method("toString", &M::toString);
}

RUNTIME_REGISTER_CLASS(kite::phys::FluidProperties, "kite.phys.FluidProperties", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::phys::FluidProperties& o) {
        return kite_impl::innerHandle(o, &kite::phys::FluidProperties::ki_inner);
    });
    using F = kite::phys::FluidProperties;
    c.constructor([](runtime::Args a) { return runtime::make<F>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 1.0)); });
    c.method("toString", &F::toString);
}

namespace kite::phys {

using kite_impl::phys::KI_FluidProperties;
using kite_impl::phys::KI_Material;

namespace {
constexpr int32_t kArbWake = KI_Material::ARBITERS | KI_Material::WAKE;

// Writes a coefficient that differs and tells the shapes with the flags of that coefficient.
void writeMaterial(KI_Material* m, double KI_Material::*field, double v, int32_t flags) {
    if (m->*field == v) return;
    m->*field = v;
    m->invalidate(flags);
}
}  // namespace

Material::Material(double elasticity, double dynamicFriction, double staticFriction, double density,
                   double rollingFriction) {
    ki_inner = KI_Material::take();
    KI_Material::hold(ki_inner);
    ki_inner->outer = this;
    set_elasticity(elasticity);
    set_dynamicFriction(dynamicFriction);
    set_staticFriction(staticFriction);
    set_density(density);
    set_rollingFriction(rollingFriction);
}

Material::~Material() {
    if (ki_inner && ki_inner->outer == this) ki_inner->outer = nullptr;
    if (ki_inner) KI_Material::drop(ki_inner);
}

void Material::ki_adopt(KI_Material* record) {
    KI_Material* own = ki_inner;
    own->outer = nullptr;
    KI_Material::hold(record);
    ki_inner = record;
    record->outer = this;
    KI_Material::drop(own);
}

double Material::get_elasticity() const { return ki_inner->elasticity; }
double Material::set_elasticity(double v) {
    writeMaterial(ki_inner, &KI_Material::elasticity, v, kArbWake);
    return v;
}
double Material::get_dynamicFriction() const { return ki_inner->dynamicFriction; }
double Material::set_dynamicFriction(double v) {
    writeMaterial(ki_inner, &KI_Material::dynamicFriction, v, KI_Material::ANGDRAG | kArbWake);
    return v;
}
double Material::get_staticFriction() const { return ki_inner->staticFriction; }
double Material::set_staticFriction(double v) {
    writeMaterial(ki_inner, &KI_Material::staticFriction, v, kArbWake);
    return v;
}
double Material::get_density() const { return ki_inner->density * 1000; }
double Material::set_density(double v) {
    if (ki_inner->density * 1000 != v) {
        ki_inner->density = v / 1000;
        ki_inner->invalidate(KI_Material::PROPS | KI_Material::WAKE);
    }
    return v;
}
double Material::get_rollingFriction() const { return ki_inner->rollingFriction; }
double Material::set_rollingFriction(double v) {
    writeMaterial(ki_inner, &KI_Material::rollingFriction, v, kArbWake);
    return v;
}

FluidProperties::FluidProperties(double density, double viscosity) {
    ki_inner = KI_FluidProperties::take();
    KI_FluidProperties::hold(ki_inner);
    ki_inner->outer = this;
    set_density(density);
    set_viscosity(viscosity);
}

FluidProperties::~FluidProperties() {
    if (ki_inner && ki_inner->outer == this) ki_inner->outer = nullptr;
    if (ki_inner) KI_FluidProperties::drop(ki_inner);
}

double FluidProperties::get_density() const { return ki_inner->density * 1000; }
double FluidProperties::set_density(double v) {
    if (ki_inner->density * 1000 != v) {
        ki_inner->density = v / 1000;
        ki_inner->invalidate();
    }
    return v;
}
double FluidProperties::get_viscosity() const { return ki_inner->viscosity; }
double FluidProperties::set_viscosity(double v) {
    if (ki_inner->viscosity != v) {
        ki_inner->viscosity = v;
        ki_inner->invalidate();
    }
    return v;
}

std::string Material::toString() const {
    using runtime::formatFloat;
    const KI_Material& m = *ki_inner;
    return "{ elasticity: " + formatFloat(m.elasticity) + " dynamicFriction: " + formatFloat(m.dynamicFriction) +
           " staticFriction: " + formatFloat(m.staticFriction) + " density: " + formatFloat(m.density * 1000) +
           " rollingFriction: " + formatFloat(m.rollingFriction) + " }";
}

runtime::Ref<kite::geom::Vec2> FluidProperties::get_gravity() const { return ki_inner->wrap_gravity; }

std::string FluidProperties::toString() const {
    using runtime::formatFloat;
    const KI_FluidProperties& f = *ki_inner;
    return "{ density: " + formatFloat(f.density * 1000) + " viscosity: " + formatFloat(f.viscosity) +
           " gravity: " + (f.wrap_gravity ? f.wrap_gravity->toString() : std::string("null")) + " }";
}

}  // namespace kite::phys
