// What circles and polygons have in common: the owning body, the shared material, filter and
// fluid properties, and every quantity derived from the geometry (area, inertia, drag, centres,
// sweep radius, box) cached behind a stale flag. Invalidation only raises flags and cascades to
// the body; validation recomputes on the next read.
#pragma once

#include <cstdint>

#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::shape {
class Shape;
}
namespace kite::geom {
class Vec2;
}
namespace kite_impl::geom {
struct KI_AABB;
}
namespace kite_impl::dynamics {
struct KI_InteractionFilter;
}
namespace kite_impl::space {
struct KI_AABBNode;
struct KI_AABBPair;
struct KI_SweepData;
}  // namespace kite_impl::space

namespace kite_impl::shape {

struct KI_Circle;
struct KI_Polygon;

struct KI_Shape : phys::KI_Interactor {
    kite::shape::Shape* outer = nullptr;
    double area = 0.0;
    bool zip_area_inertia = true;
    double inertia = 0.0;
    double angDrag = 0.0;
    bool zip_angDrag = true;
    double localCOMx = 0.0;
    double localCOMy = 0.0;
    bool zip_localCOM = true;
    runtime::Ref<kite::geom::Vec2> wrap_localCOM;
    double sweepCoef = 0.0;
    phys::KI_Material refmaterial;
    // Shared; the shape holds a count on each (see KI_Material).
    phys::KI_Material* material = nullptr;
    phys::KI_FluidProperties* fluidProperties = nullptr;
    space::KI_SweepData* sweep = nullptr;
    util::ZNPList_T<space::KI_AABBPair> pairs;
    // What every step reads for every shape and every candidate pair, side by side at the end,
    // where a polygon's own first fields (its world sides) follow: a pair test reads two lines
    // of each shape instead of five.
    double worldCOMx = 0.0;
    double worldCOMy = 0.0;
    double sweepRadius = 0.0;
    phys::KI_Body* body = nullptr;
    KI_Circle* circle = nullptr;
    KI_Polygon* polygon = nullptr;
    dynamics::KI_InteractionFilter* filter = nullptr;
    geom::KI_AABB* aabb = nullptr;
    space::KI_AABBNode* node = nullptr;
    int32_t type = 0;
    bool fluidEnabled = false;
    bool sensorEnabled = false;
    bool zip_aabb = false;
    bool zip_worldCOM = false;
    bool zip_sweepRadius = true;

    void addedToBody();
    void removedFromBody() {}
    void addedToSpace();
    void removedFromSpace();
    void setMaterial(phys::KI_Material* m);
    void setFilter(dynamics::KI_InteractionFilter* f);
    void setFluidProperties(phys::KI_FluidProperties* f);

    void invalidate_area_inertia();
    void invalidate_angDrag() { zip_angDrag = true; }
    void invalidate_localCOM();
    void invalidate_worldCOM();
    void invalidate_aabb();
    void invalidate_material(int32_t flags);
    void invalidate_fluidprops();
    void invalidate_filter();

    void validate_area_inertia();
    void validate_angDrag();
    void validate_sweepRadius();
    void validate_localCOM();
    void validate_worldCOM();
    void aabb_validate();

    // A local point seen in the world, through the body's pose (refreshing its sine and cosine).
    static void toWorld(phys::KI_Body* b, double lx, double ly, double& x, double& y);

protected:
    explicit KI_Shape(int32_t shapeType);
    ~KI_Shape();
};

}  // namespace kite_impl::shape
