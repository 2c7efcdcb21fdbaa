// Public material: elasticity, dynamic, static and rolling friction and density (shown times
// 1000 of what the record stores). Each change fans out to the shapes using it in a space.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_FluidProperties;
struct KI_Material;
}  // namespace kite_impl::phys

namespace kite::geom {
class Vec2;
}

namespace kite::phys {

class Material : public runtime::Object {
    RUNTIME_CLASS(Material);

public:
    explicit Material(double elasticity = 0, double dynamicFriction = 1, double staticFriction = 2, double density = 1,
                      double rollingFriction = 0.001);
    ~Material() override;

    [[nodiscard]] double get_elasticity() const;
    double set_elasticity(double v);
    [[nodiscard]] double get_dynamicFriction() const;
    double set_dynamicFriction(double v);
    [[nodiscard]] double get_staticFriction() const;
    double set_staticFriction(double v);
    [[nodiscard]] double get_density() const;
    double set_density(double v);
    [[nodiscard]] double get_rollingFriction() const;
    double set_rollingFriction(double v);

    // "{ elasticity: E dynamicFriction: D staticFriction: S density: R rollingFriction: F }".
    [[nodiscard]] std::string toString() const;

    // Takes `record` as this material's own, handing its current record back.
    void ki_adopt(kite_impl::phys::KI_Material* record);

    kite_impl::phys::KI_Material* ki_inner = nullptr;
};

class FluidProperties : public runtime::Object {
    RUNTIME_CLASS(FluidProperties);

public:
    explicit FluidProperties(double density = 1, double viscosity = 1);
    ~FluidProperties() override;

    [[nodiscard]] double get_density() const;
    double set_density(double v);
    [[nodiscard]] double get_viscosity() const;
    double set_viscosity(double v);
    // Null: nothing in the engine gives fluid properties a gravity of their own.
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_gravity() const;
    // "{ density: D viscosity: V gravity: G }", G the vector's text or "null".
    [[nodiscard]] std::string toString() const;

    kite_impl::phys::KI_FluidProperties* ki_inner = nullptr;
};

}  // namespace kite::phys
