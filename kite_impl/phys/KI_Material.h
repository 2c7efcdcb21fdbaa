// Coefficients many shapes share: elasticity, dynamic, static and rolling friction and density
// (stored divided by 1000). A change fans out to the shapes listed while their bodies are in a
// space, with flags saying what it touches.
//
// Ownership: shapes and the public Material each hold a count (ki_refs); the last one to let go
// returns the record to the pool, reset to the record's own defaults, so a shape's default material
// taken from the pool never inherits another material's coefficients.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::phys {
class FluidProperties;
class Material;
}  // namespace kite::phys
namespace kite::geom {
class Vec2;
}
namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::phys {

struct KI_Material {
    KITE_RECYCLED_MEMORY
    KI_Material* next = nullptr;
    kite::phys::Material* outer = nullptr;
    util::ZNPList_T<shape::KI_Shape> shapes;
    double dynamicFriction = 1.0;
    double staticFriction = 2.0;
    double density = 0.001;
    double elasticity = 0.0;
    double rollingFriction = 0.01;
    int32_t ki_refs = 0;

    static constexpr int32_t WAKE = 1;
    static constexpr int32_t PROPS = 2;
    static constexpr int32_t ANGDRAG = 4;
    static constexpr int32_t ARBITERS = 8;

    static inline KI_Material* ki_pool = nullptr;

    [[nodiscard]] static KI_Material* take();
    static void giveBack(KI_Material* m);
    static void hold(KI_Material* m) {
        if (m) ++m->ki_refs;
    }
    static void drop(KI_Material* m);

    void set(const KI_Material& m);
    void invalidate(int32_t flags);
    [[nodiscard]] runtime::Ref<kite::phys::Material> wrapper();
};

struct KI_FluidProperties {
    KI_FluidProperties* next = nullptr;
    kite::phys::FluidProperties* outer = nullptr;
    util::ZNPList_T<shape::KI_Shape> shapes;
    double viscosity = 1.0;
    double density = 1.0;
    double gravityx = 0.0;
    double gravityy = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_gravity;
    int32_t ki_refs = 0;

    static inline KI_FluidProperties* ki_pool = nullptr;

    [[nodiscard]] static KI_FluidProperties* take();
    static void hold(KI_FluidProperties* f) {
        if (f) ++f->ki_refs;
    }
    // Fluid records never go back to their pool: the last holder deletes it.
    static void drop(KI_FluidProperties* f);
    void invalidate();
};

}  // namespace kite_impl::phys
